#include "KorWinMain.h"

#include "KorCrashReport.h"

#include <afxwin.h>

namespace {

// Both are set by KorRunWinMain on the main thread before the program runs.
DWORD g_winMainThreadId = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

// The exception frame of WinMain: only the thread that runs it is reported.
LONG WINAPI WinMainExceptionFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    if (GetCurrentThreadId() == g_winMainThreadId && KorCrashFilter(pExceptionInfo) == EXCEPTION_EXECUTE_HANDLER) {
        // The frame handles the exception: WinMain ends with 0, without
        // running anything more of the damaged program.
        TerminateProcess(GetCurrentProcess(), 0);
    }
    return g_previousFilter != nullptr ? g_previousFilter(pExceptionInfo) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int KorRunWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    g_winMainThreadId = GetCurrentThreadId();
    g_previousFilter = SetUnhandledExceptionFilter(WinMainExceptionFilter);

    int result = AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
    SetUnhandledExceptionFilter(g_previousFilter);
    return result;
}
