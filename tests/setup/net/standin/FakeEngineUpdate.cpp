// Stand-in for the engine update program. Its exit code is the number after
// the last '-' of its file name ("update-3010.exe" ends with 3010; 0 without
// one). It appends its command line to the file named by
// BRAVIK_TEST_UPDATE_LOG when that is set.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char log[MAX_PATH];
    DWORD logLength = GetEnvironmentVariableA("BRAVIK_TEST_UPDATE_LOG", log, MAX_PATH);
    if (logLength > 0 && logLength < MAX_PATH) {
        if (FILE* file = std::fopen(log, "ab")) {
            std::fprintf(file, "%s\n", GetCommandLineA());
            std::fclose(file);
        }
    }
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = std::strrchr(path, '\\');
    const char* dash = std::strrchr(name ? name : path, '-');
    return dash ? std::atoi(dash + 1) : 0;
}
