#include "KorProcessPath.h"

#include "KORFileTool.h"

namespace {
char g_processPath[MAX_PATH] = "";
}

CString KorGetCurrentProcessPath()
{
    if (g_processPath[0] == 0)
        lstrcpynA(g_processPath, KorGetModulePath(nullptr), MAX_PATH);
    return CString(g_processPath);
}

CString KorGetModulePath(HMODULE hModule)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(hModule, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CString();
    return CKORFileTool::GetLongPath(path);
}
