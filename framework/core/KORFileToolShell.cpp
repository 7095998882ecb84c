// Special folders and folder browsing.
#include "KORFileTool.h"

#include "KorAppHelpers.h"
#include "KorShortcut.h"
#include "KorTrace.h"

#include <shlobj.h>

namespace {

// Matches the ANSI export of shfolder.dll, which is bound at run time so that the program still
// starts where the DLL is missing.
typedef HRESULT(WINAPI* SHGetFolderPathFn)(HWND, int, HANDLE, DWORD, LPSTR);

// Prefers a copy that is already loaded, else loads the one in the system directory by full path.
// The module is never freed, so the returned pointer stays valid.
SHGetFolderPathFn LoadShGetFolderPath()
{
    HMODULE shfolder = GetModuleHandleA("shfolder.dll");
    if (shfolder == nullptr) {
        char system[MAX_PATH] = "";
        GetSystemDirectoryA(system, MAX_PATH);
        shfolder = LoadLibraryA(CString(system) + "\\shfolder.dll");
    }
    if (shfolder == nullptr)
        return nullptr;
    return reinterpret_cast<SHGetFolderPathFn>(GetProcAddress(shfolder, "SHGetFolderPathA"));
}

struct FolderFallback
{
    int folder;
    int base;
    UINT nameId;
};

// The user's folders fall back to the personal documents folder and the common ones to the common
// documents, so a folder never crosses from one group to the other.
const FolderFallback kFallbacks[] = {
    {CSIDL_MYMUSIC, CSIDL_PERSONAL, 30308},
    {CSIDL_MYVIDEO, CSIDL_PERSONAL, 30272},
    {CSIDL_MYPICTURES, CSIDL_PERSONAL, 30273},
    {CSIDL_COMMON_MUSIC, CSIDL_COMMON_DOCUMENTS, 30276},
    {CSIDL_COMMON_PICTURES, CSIDL_COMMON_DOCUMENTS, 30275},
    {CSIDL_COMMON_VIDEO, CSIDL_COMMON_DOCUMENTS, 30274},
};

struct BrowseStart
{
    LPCSTR folder;
};

// The data argument is the lParam of BROWSEINFO: a BrowseStart on the stack of BrowseForFolder,
// which stays alive because the dialog is modal.
int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM lParam, LPARAM data)
{
    if (message == BFFM_INITIALIZED) {
        LPCSTR start = reinterpret_cast<BrowseStart*>(data)->folder;
        // TRUE tells the dialog that the selection is a path string and not an item id list.
        if (start != nullptr && *start)
            SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start));
    } else if (message == BFFM_SELCHANGED) {
        char path[MAX_PATH] = "";
        // Virtual folders have no file system path, so the status text then stays as it was.
        if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            SendMessageA(hWnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

}  // namespace

// The buffer must hold MAX_PATH characters. The system is asked first; a folder it can't give is
// built from the table as base folder plus localized name.
HRESULT CKORFileTool::GetSpecialFolderPath(int csidl, LPSTR path)
{
    SHGetFolderPathFn getFolderPath = LoadShGetFolderPath();
    if (getFolderPath == nullptr)
        return E_FAIL;
    path[0] = 0;
    // Success with an empty path counts as failure and leads to the fallback.
    if (SUCCEEDED(getFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0] != 0)
        return S_OK;

    // For CSIDL_MYMUSIC | CSIDL_FLAG_CREATE, 0x800D, flags is 0x8000 and folder 0x0D. The table
    // holds bare ids, so the flags must come off before the search and go back on for the base.
    const int flags = csidl & CSIDL_FLAG_MASK;
    const int folder = csidl & ~CSIDL_FLAG_MASK;
    for (const FolderFallback& fallback : kFallbacks) {
        if (fallback.folder != folder)
            continue;
        path[0] = 0;
        HRESULT hr = getFolderPath(nullptr, fallback.base | flags, nullptr, SHGFP_TYPE_CURRENT, path);
        if (FAILED(hr))
            return TraceHResult("KORFileTool", __LINE__, hr);
        if (path[0] == 0)
            return TraceHResult("KORFileTool", __LINE__, E_FAIL);
        CString full(path);
        // A base at a drive root already ends in a backslash.
        if (full.Right(1) != "\\")
            full += '\\';
        full += LoadModuleString(fallback.nameId);
        if (flags & CSIDL_FLAG_CREATE)
            KorCreateDirectoryChain(full);
        lstrcpynA(path, full, MAX_PATH);
        return S_OK;
    }
    return E_INVALIDARG;
}

BOOL CKORFileTool::BrowseForFolder(LPCSTR title, LPCSTR startFolder, CString& path, HWND owner, UINT flags)
{
    BrowseStart start = {startFolder};
    char display[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner != nullptr ? owner : GetDesktopWindow();
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = flags;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&start);
    // Cleared before the dialog, so a cancelled choice returns FALSE with an empty path.
    path.Empty();
    LPITEMIDLIST items = SHBrowseForFolderA(&info);
    if (items == nullptr)
        return FALSE;
    char chosen[MAX_PATH] = "";
    if (SHGetPathFromIDListA(items, chosen))
        path = KorResolveShortcut(chosen);
    // The dialog's item list belongs to the caller and comes from the COM task allocator.
    CoTaskMemFree(items);
    return !path.IsEmpty();
}
