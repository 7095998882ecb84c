#include "KorAppHelpers.h"

#include "KORFileTool.h"
#include "KorProcessPath.h"

#include <cstdarg>

CString LoadModuleString(UINT nID)
{
    // The module is found from a code address, so a resource library set for
    // other resources is not consulted.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&LoadModuleString), &module);
    CString text;
    text.LoadString(module, nID);
    return text;
}

CString FormatModuleString(UINT nID, ...)
{
    va_list args;
    va_start(args, nID);
    CString text;
    text.FormatV(LoadModuleString(nID), args);
    va_end(args);
    return text;
}

bool FileExists(LPCSTR path)
{
    return path != nullptr && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

CString GetExeFolder()
{
    return GetPathFolder(KorGetCurrentProcessPath());
}

CString GetPathFolder(LPCSTR path)
{
    return CKORFileTool::GetFileNamePart(path, 3);
}
