/*
 * Converts between paths and shell item lists, and creates and frees the records that list rows
 * carry. Item lists returned by the manager are new allocations that the caller hands back through
 * FreeItem. A record owns its two item lists and one reference to its parent folder, which
 * BCGFreeItemInfo gives up together.
 */
#include "BCGShellManager.h"

#include "ShellItemInfo.h"

#include <vector>

namespace {
// The text in the program's code page; FALSE when a character has no equal there.
BOOL WideToAnsi(LPCWSTR lpszWide, CString& strAnsi)
{
    BOOL bUsedDefault = FALSE;
    // The first pass measures the text, terminator included, and notes whether a character would
    // be lost. The flag keeps Windows from quietly using a similar letter, which would yield the
    // path of another file.
    const int nLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, lpszWide, -1, nullptr, 0, nullptr,
                                            &bUsedDefault);
    if (nLength <= 0 || bUsedDefault)
        return FALSE;
    std::vector<char> buffer(static_cast<size_t>(nLength));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, lpszWide, -1, buffer.data(), nLength, nullptr, nullptr);
    strAnsi = buffer.data();
    return TRUE;
}
}  // namespace

HRESULT CBCGShellManager::ItemFromPath(LPCSTR lpszPath, LPITEMIDLIST& pidl)
{
    pidl = nullptr;
    if (lpszPath == nullptr || *lpszPath == '\0')
        return E_INVALIDARG;
    const int nLength = MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, nullptr, 0);
    // The length includes the terminator. If the conversion fails, one zero character remains, so
    // the parser still gets a terminated string.
    std::vector<WCHAR> wide(static_cast<size_t>(nLength > 0 ? nLength : 1));
    MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, wide.data(), nLength);
    LPSHELLFOLDER pDesktop = nullptr;
    HRESULT hr = SHGetDesktopFolder(&pDesktop);
    if (FAILED(hr))
        return hr;
    hr = pDesktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr);
    pDesktop->Release();
    return hr;
}

LPITEMIDLIST CBCGShellManager::CopyItem(LPCITEMIDLIST pidlSource)
{
    return pidlSource != nullptr ? ILClone(pidlSource) : nullptr;
}

LPITEMIDLIST CBCGShellManager::ConcatenateItem(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2)
{
    return ILCombine(pidl1, pidl2);
}

int CBCGShellManager::GetParentItem(LPCITEMIDLIST lpidl, LPITEMIDLIST& lpidlParent)
{
    lpidlParent = nullptr;
    // An empty or null list has no parent and gives 0 with a null result. A list of one entry also
    // gives 0, but with an empty list that must be freed. A list of three entries gives 2.
    if (GetItemCount(lpidl) == 0)
        return 0;
    lpidlParent = ILClone(lpidl);
    ILRemoveLastID(lpidlParent);
    return static_cast<int>(GetItemCount(lpidlParent));
}

UINT CBCGShellManager::GetItemCount(LPCITEMIDLIST pidl)
{
    UINT nCount = 0;
    // An item list ends with an entry whose size is 0, so an empty list counts 0, as does a null
    // pointer.
    for (LPCITEMIDLIST p = pidl; p != nullptr && p->mkid.cb != 0; p = ILGetNext(p))
        ++nCount;
    return nCount;
}

void CBCGShellManager::FreeItem(LPITEMIDLIST pidl)
{
    ILFree(pidl);
}

BOOL CBCGShellManager::GetItemPath(LPCITEMIDLIST pidl, CString& strPath)
{
    strPath.Empty();
    WCHAR wide[MAX_PATH] = {};
    if (pidl == nullptr || !SHGetPathFromIDListW(pidl, wide))
        return FALSE;
    if (WideToAnsi(wide, strPath))
        return TRUE;
    WCHAR shortPath[MAX_PATH] = {};
    // The short form of the path often fits the code page when the long one does not. It can be
    // had just for files that exist.
    const DWORD nLength = GetShortPathNameW(wide, shortPath, MAX_PATH);
    // A result of 0 means failure, and one of MAX_PATH or more is the size that would have been
    // needed, with no usable path in the buffer.
    return nLength > 0 && nLength < MAX_PATH && WideToAnsi(shortPath, strPath);
}

LPBCGCBITEMINFO BCGCreateItemInfo(LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlRel)
{
    auto* pItem = new BCGCBITEMINFO;
    pItem->pParentFolder = pParentFolder;
    pItem->pidlRel = pidlRel;
    // Without a parent list the relative list is cloned rather than shared, because
    // BCGFreeItemInfo frees both fields.
    pItem->pidlFQ = pidlParent != nullptr ? ILCombine(pidlParent, pidlRel) : ILClone(pidlRel);
    if (pParentFolder != nullptr)
        pParentFolder->AddRef();
    return pItem;
}

void BCGFreeItemInfo(LPBCGCBITEMINFO pItem)
{
    if (pItem == nullptr)
        return;
    ILFree(pItem->pidlFQ);
    ILFree(pItem->pidlRel);
    if (pItem->pParentFolder != nullptr)
        pItem->pParentFolder->Release();
    delete pItem;
}

HRESULT BCGBindToItemFolder(const BCGCBITEMINFO& item, LPSHELLFOLDER& pFolder)
{
    // Cleared first, so that a failed call does not leave an old pointer for the caller to
    // release.
    pFolder = nullptr;
    if (item.pParentFolder == nullptr)
        return SHGetDesktopFolder(&pFolder);
    return item.pParentFolder->BindToObject(item.pidlRel, nullptr, IID_IShellFolder,
                                            reinterpret_cast<void**>(&pFolder));
}

HIMAGELIST BCGGetSystemSmallIcons()
{
    SHFILEINFOA info = {};
    // With SHGFI_SYSICONINDEX the return value is the image list itself, so the icon data in info
    // is not used. The system owns the handle and callers must not destroy it.
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}
