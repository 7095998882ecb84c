// setup's entry point.
#include "Messages.h"
#include "SetupRun.h"

#include <windows.h>

#include <new>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    try {
        SetupRun run(instance, commandLine);
        return static_cast<int>(run.Run());
    } catch (const std::bad_alloc&) {
        // Unwinding has already destroyed run with its progress member, so there is no window of
        // it left to pass.
        ShowOutOfMemory(nullptr);
        return ERROR_OUTOFMEMORY;
    }
}
