/*
 * Loads the file as a shell link through COM and returns the target path stored in it; each
 * failing COM step leaves the original path as the result.
 */
#include "KorShortcut.h"

#include <shlobj.h>

CString KorResolveShortcut(LPCSTR path)
{
    if (path == nullptr || *path == 0 || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return CString();
    CString result(path);
    // S_FALSE (already initialised) counts as success and needs its CoUninitialize too; a failure,
    // such as another apartment model, must not be balanced.
    bool initialised = SUCCEEDED(CoInitialize(nullptr));
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
            char target[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
                target[0] != 0)
                result = target;
            file->Release();
        }
        link->Release();
    }
    if (initialised)
        CoUninitialize();
    return result;
}
