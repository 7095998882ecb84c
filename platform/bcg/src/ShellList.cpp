/*
 * Shows the contents of a shell folder as rows of a list control. DisplayFolder binds the folder,
 * keeps it in m_psfCurFolder and m_pidlCurFQ, and fills the list through EnumObjects and
 * InsertShellItem. Each row's lParam holds a record that the row owns and that OnDeleteItem frees.
 * After a change of folder the related tree and the parent window are told, with m_bNoNotify
 * keeping list and tree from calling each other in circles.
 */
#include "BCGShellList.h"

#include "BCGCBProInc.h"
#include "BCGShellTree.h"
#include "ShellItemInfo.h"

#include <shlwapi.h>

IMPLEMENT_DYNAMIC(CBCGShellList, CBCGListCtrl)

UINT BCGM_CHANGE_CURRENT_FOLDER = ::RegisterWindowMessageA("BCGM_CHANGE_CURRENT_FOLDER");

BEGIN_MESSAGE_MAP(CBCGShellList, CBCGListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, &CBCGShellList::OnDeleteItem)
END_MESSAGE_MAP()

// The rows' records go with the window, while this class still handles its messages.
CBCGShellList::~CBCGShellList()
{
    DestroyWindow();
    ReleaseCurrFolder();
}

void CBCGShellList::PreSubclassWindow()
{
    CBCGListCtrl::PreSubclassWindow();
    // A window that is still being created is set up in OnCreate.
    if (GetHeaderCtrl().m_hWnd != nullptr)
        InitList();
}

int CBCGShellList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitList();
    return 0;
}

void CBCGShellList::InitList()
{
    // The image list belongs to the system. Without this style the control would destroy it
    // together with the window.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    ListView_SetImageList(m_hWnd, BCGGetSystemSmallIcons(), LVSIL_SMALL);
    OnSetColumns();
}

void CBCGShellList::OnDestroy()
{
    // The rows are deleted while the window still exists, so that LVN_DELETEITEM arrives and frees
    // their records.
    DeleteAllItems();
    CBCGListCtrl::OnDestroy();
}

void CBCGShellList::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    BCGFreeItemInfo(reinterpret_cast<LPBCGCBITEMINFO>(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->lParam));
    *pResult = 0;
}

void CBCGShellList::SetRelatedTree(CBCGShellTree* pTree)
{
    m_pRelatedTree = pTree;
    if (pTree != nullptr)
        pTree->SetRelatedList(this);
}

HRESULT CBCGShellList::DisplayFolder(LPCSTR lpszPath)
{
    if (g_pShellManager == nullptr)
        return E_FAIL;
    BCGCBITEMINFO info = {};
    HRESULT hr = g_pShellManager->ItemFromPath(lpszPath, info.pidlFQ);
    if (FAILED(hr))
        return hr;
    hr = SHGetDesktopFolder(&info.pParentFolder);
    if (SUCCEEDED(hr)) {
        // Seen from the desktop, the full list is also the relative one, so both fields share a
        // single allocation. It is freed once below, and this record must not go to
        // BCGFreeItemInfo, which would free it twice.
        info.pidlRel = info.pidlFQ;
        hr = DisplayFolder(&info);
        info.pParentFolder->Release();
    }
    g_pShellManager->FreeItem(info.pidlFQ);
    return hr;
}

// A null record means a refresh: the current folder is kept and read again, and neither the tree
// nor the parent is told. With no current folder the refresh empties the list and returns E_FAIL.
HRESULT CBCGShellList::DisplayFolder(LPBCGCBITEMINFO lpItemInfo)
{
    HRESULT hr = E_FAIL;
    if (lpItemInfo != nullptr) {
        ReleaseCurrFolder();
        // The folder is bound before the rows are deleted, because the record may belong to one of
        // those rows. After DeleteAllItems the pointer is merely compared with null.
        hr = LockCurrentFolder(lpItemInfo);
        if (FAILED(hr))
            return hr;
    }
    DeleteAllItems();
    if (m_psfCurFolder != nullptr) {
        CWaitCursor wait;
        // Painting is off while the rows are added and sorted, so the list is redrawn once instead
        // of for every row.
        SetRedraw(FALSE);
        hr = EnumObjects(m_psfCurFolder, m_pidlCurFQ);
        Sort(BCGShellList_ColumnName);
        SetRedraw(TRUE);
        RedrawWindow();
    }
    if (SUCCEEDED(hr) && lpItemInfo != nullptr) {
        if (m_pRelatedTree != nullptr && !m_bNoNotify) {
            // While the flag is set, a DisplayFolder call that comes back from the tree does not
            // go to the tree again.
            m_bNoNotify = TRUE;
            m_pRelatedTree->SelectPath(m_pidlCurFQ);
            m_bNoNotify = FALSE;
        }
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(BCGM_CHANGE_CURRENT_FOLDER);
    }
    return hr;
}

HRESULT CBCGShellList::LockCurrentFolder(LPBCGCBITEMINFO pItemInfo)
{
    // The members are overwritten without being released, so ReleaseCurrFolder has to run first.
    // The item list is cloned because the caller keeps its record.
    HRESULT hr = BCGBindToItemFolder(*pItemInfo, m_psfCurFolder);
    if (SUCCEEDED(hr))
        m_pidlCurFQ = ILClone(pItemInfo->pidlFQ);
    return hr;
}

void CBCGShellList::ReleaseCurrFolder()
{
    if (m_psfCurFolder != nullptr) {
        m_psfCurFolder->Release();
        m_psfCurFolder = nullptr;
    }
    ILFree(m_pidlCurFQ);
    m_pidlCurFQ = nullptr;
}

BOOL CBCGShellList::GetCurrentFolder(CString& strPath) const
{
    strPath.Empty();
    // The result is FALSE, with an empty path, when no folder is shown or the folder has no place
    // in the file system, as with virtual folders.
    return m_pidlCurFQ != nullptr && g_pShellManager != nullptr && g_pShellManager->GetItemPath(m_pidlCurFQ, strPath);
}

BOOL CBCGShellList::GetItemPath(CString& strPath, int iItem) const
{
    strPath.Empty();
    LPBCGCBITEMINFO pItem = GetItemInfo(iItem);
    return pItem != nullptr && g_pShellManager != nullptr && g_pShellManager->GetItemPath(pItem->pidlFQ, strPath);
}

HRESULT CBCGShellList::EnumObjects(LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent)
{
    return BCGForEachChild(pParentFolder, m_nTypes,
                           [&](LPITEMIDLIST pidl) { InsertShellItem(pParentFolder, pidlParent, pidl); });
}

int CBCGShellList::InsertShellItem(LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlRel)
{
    // From here the record owns pidlRel. It has to exist before the insertion, as the icon and the
    // texts are looked up through it.
    LPBCGCBITEMINFO pItem = BCGCreateItemInfo(pParentFolder, pidlParent, pidlRel);
    LVITEMA item = {};
    item.mask = LVIF_PARAM | LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = GetItemCount();
    item.lParam = reinterpret_cast<LPARAM>(pItem);
    item.pszText = const_cast<LPSTR>("");
    item.iImage = OnGetItemIcon(item.iItem, pItem);
    // The value goes in as the mask of wanted attributes and comes back as those the item has. It
    // is cleared on failure, or the mask itself would mark the row as both shared and ghosted.
    SFGAOF attributes = SFGAO_DISPLAYATTRMASK;
    LPCITEMIDLIST pidlChild = pidlRel;
    if (FAILED(pParentFolder->GetAttributesOf(1, &pidlChild, &attributes)))
        attributes = 0;
    if ((attributes & SFGAO_SHARE) != 0) {
        item.stateMask |= LVIS_OVERLAYMASK;
        item.state |= INDEXTOOVERLAYMASK(1);
    }
    if ((attributes & SFGAO_GHOSTED) != 0) {
        item.stateMask |= LVIS_CUT;
        item.state |= LVIS_CUT;
    }
    const int iItem = InsertItem(&item);
    if (iItem < 0) {
        // A row that was not inserted gets no LVN_DELETEITEM, so its record is freed here.
        BCGFreeItemInfo(pItem);
        return -1;
    }
    // The header decides how many texts are asked for, including column 0, which was inserted
    // empty.
    const int nColumns = GetHeaderCtrl().GetItemCount();
    for (int iColumn = 0; iColumn < nColumns; ++iColumn)
        SetItemText(iItem, iColumn, OnGetItemText(iItem, iColumn, pItem));
    return iItem;
}

void CBCGShellList::OnSetColumns()
{
}

CString CBCGShellList::OnGetItemText(int /*iItem*/, int iColumn, LPBCGCBITEMINFO pItem)
{
    if (iColumn == BCGShellList_ColumnName) {
        STRRET name = {};
        char text[MAX_PATH] = {};
        // The name may come back as a pointer, a buffer or an offset into the item list.
        // StrRetToBufA handles these forms and frees the pointer. If the lookup fails, the text
        // stays empty.
        if (SUCCEEDED(pItem->pParentFolder->GetDisplayNameOf(pItem->pidlRel, SHGDN_INFOLDER, &name)))
            StrRetToBufA(&name, pItem->pidlRel, text, sizeof(text));
        return text;
    }
    if (iColumn == BCGShellList_ColumnType) {
        SHFILEINFOA info = {};
        // With SHGFI_PIDL the first argument is an item list and not a path, so items outside the
        // file system get a type as well.
        SHGetFileInfoA(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME);
        return info.szTypeName;
    }
    return CString();
}

int CBCGShellList::OnGetItemIcon(int /*iItem*/, LPBCGCBITEMINFO pItem)
{
    SHFILEINFOA info = {};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof(info),
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_LINKOVERLAY);
    return info.iIcon;
}

int CBCGShellList::OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn)
{
    auto* pItem1 = reinterpret_cast<LPBCGCBITEMINFO>(lParam1);
    auto* pItem2 = reinterpret_cast<LPBCGCBITEMINFO>(lParam2);
    if (pItem1 == nullptr || pItem2 == nullptr || pItem1->pParentFolder == nullptr)
        return 0;
    const HRESULT hr = pItem1->pParentFolder->CompareIDs(static_cast<LPARAM>(iColumn), pItem1->pidlRel,
                                                         pItem2->pidlRel);
    // CompareIDs puts a signed 16-bit result into the low word. A result of -1 arrives as 0xFFFF,
    // which would read as 65535 and reverse the order without the cast to short. A failed
    // comparison counts as equal.
    return FAILED(hr) ? 0 : static_cast<short>(HRESULT_CODE(hr));
}
