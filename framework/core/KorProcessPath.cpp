#include "KorProcessPath.h"

#include "KORFileTool.h"

#include <mutex>

namespace {
// Filled once, by the first caller of any thread (the trace's defaults before WinMain).
std::once_flag g_processPathOnce;
char g_processPath[MAX_PATH] = "";
}  // namespace

CString KorGetCurrentProcessPath()
{
    std::call_once(g_processPathOnce, [] { lstrcpynA(g_processPath, KorGetModulePath(nullptr), MAX_PATH); });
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
