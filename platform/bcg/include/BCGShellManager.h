// The pack's shell manager: item id lists from paths and back, and the
// record of a shell item that the shell list and tree keep per entry.
#pragma once

#include <afxwin.h>

#include <shlobj.h>

// A shell item: its folder (null for the desktop), its id list from the
// desktop and its id list relative to the folder. The list and the tree own
// both lists and hold a reference on the folder.
struct BCGCBITEMINFO
{
    LPSHELLFOLDER pParentFolder;
    LPITEMIDLIST pidlFQ;
    LPITEMIDLIST pidlRel;
};
typedef BCGCBITEMINFO* LPBCGCBITEMINFO;

class CBCGShellManager
{
public:
    CBCGShellManager() = default;
    virtual ~CBCGShellManager() = default;
    CBCGShellManager(const CBCGShellManager&) = delete;
    CBCGShellManager& operator=(const CBCGShellManager&) = delete;

    // The id list of a path, from the desktop; the caller frees it.
    HRESULT ItemFromPath(LPCSTR lpszPath, LPITEMIDLIST& pidl);
    LPITEMIDLIST CopyItem(LPCITEMIDLIST pidlSource);
    LPITEMIDLIST ConcatenateItem(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2);
    // The parent's id list (the caller frees it) and its number of ids; 0
    // and no list for the desktop.
    int GetParentItem(LPCITEMIDLIST lpidl, LPITEMIDLIST& lpidlParent);
    UINT GetItemCount(LPCITEMIDLIST pidl);
    void FreeItem(LPITEMIDLIST pidl);
    // The item's file-system path in the program's code page; a path that
    // the code page cannot hold comes in its short form, never with "?".
    BOOL GetItemPath(LPCITEMIDLIST pidl, CString& strPath);
};

// Hands each child of the folder that the enumeration flags take to fn as a
// relative id list that fn then owns.
template <typename Fn>
HRESULT BCGForEachChild(LPSHELLFOLDER pFolder, SHCONTF nFlags, Fn&& fn)
{
    LPENUMIDLIST pEnum = nullptr;
    const HRESULT hr = pFolder->EnumObjects(nullptr, nFlags, &pEnum);
    if (FAILED(hr) || pEnum == nullptr)
        return FAILED(hr) ? hr : S_FALSE;
    LPITEMIDLIST pidl = nullptr;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pidl, &nFetched) == S_OK && nFetched == 1)
        fn(pidl);
    pEnum->Release();
    return S_OK;
}
