/*
 * Shows the shell namespace as a tree and reads a folder's children only when its node is
 * expanded. Each node carries a record in its lParam: InsertItemInfo stores it there and the
 * delete notification frees it, so a record lasts as long as its node. Refresh starts again from
 * the desktop, and expansion then runs through OnItemExpanding, PopulateItem and EnumObjects to
 * InsertShellItem. A selection change is passed on to the related list, if there is one.
 */
#include "BCGShellTree.h"

#include "BCGCBProInc.h"
#include "BCGShellList.h"
#include "ShellItemInfo.h"

#include <vector>

IMPLEMENT_DYNAMIC(CBCGShellTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CBCGShellTree, CTreeCtrl)
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGA, &CBCGShellTree::OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMA, &CBCGShellTree::OnDeleteItem)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGEDA, &CBCGShellTree::OnSelChanged)
END_MESSAGE_MAP()

// The entries' records go with the window, while this class still handles its messages.
CBCGShellTree::~CBCGShellTree()
{
    DestroyWindow();
}

void CBCGShellTree::OnDestroy()
{
    // The list is not to follow the tree while it empties.
    m_pRelatedList = nullptr;
    // Each node removed sends TVN_DELETEITEMA, so OnDeleteItem frees the records while the window
    // can still report them.
    DeleteAllItems();
    CTreeCtrl::OnDestroy();
}

void CBCGShellTree::Refresh()
{
    // OnGetItemIcon returns indices into the system image list, so the tree has to use that same
    // list.
    TreeView_SetImageList(m_hWnd, BCGGetSystemSmallIcons(), TVSIL_NORMAL);
    DeleteAllItems();
    LPITEMIDLIST pidlDesktop = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidlDesktop)))
        return;
    // The root is declared to have subfolders without asking the shell, so the Expand below
    // reaches OnItemExpanding, which fills it.
    HTREEITEM hRoot = InsertItemInfo(TVI_ROOT, BCGCreateItemInfo(nullptr, nullptr, pidlDesktop), SFGAO_HASSUBFOLDER,
                                     TVI_LAST);
    if (hRoot != nullptr)
        Expand(hRoot, TVE_EXPAND);
}

void CBCGShellTree::SetFlags(DWORD dwFlags, BOOL bRefresh)
{
    m_dwFlags = dwFlags;
    if (bRefresh && GetSafeHwnd() != nullptr)
        Refresh();
}

BOOL CBCGShellTree::SelectPath(LPCSTR lpszPath)
{
    LPITEMIDLIST pidl = nullptr;
    if (g_pShellManager == nullptr || FAILED(g_pShellManager->ItemFromPath(lpszPath, pidl)))
        return FALSE;
    // The overload works on its own copy, so the item list made here can be freed as soon as it
    // returns.
    const BOOL bResult = SelectPath(pidl);
    g_pShellManager->FreeItem(pidl);
    return bResult;
}

// Collects the item and its ancestors, then walks from the root node down. Each node is expanded
// first, because its children may not exist in the tree until then. A miss sets hItem to null;
// later rounds then only free their copies, and the selection stays as it was.
BOOL CBCGShellTree::SelectPath(LPCITEMIDLIST lpidl)
{
    if (lpidl == nullptr || g_pShellManager == nullptr || GetSafeHwnd() == nullptr)
        return FALSE;
    // The chain of ancestors from the desktop's child down to the item.
    std::vector<LPITEMIDLIST> chain{g_pShellManager->CopyItem(lpidl)};
    LPITEMIDLIST pidlParent = nullptr;
    while (g_pShellManager->GetParentItem(chain.back(), pidlParent) > 0)
        chain.push_back(pidlParent);
    g_pShellManager->FreeItem(pidlParent);
    HTREEITEM hItem = GetRootItem();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An item list without entries names the desktop, which the root already shows, so no
        // child is looked up for it.
        if (hItem != nullptr && g_pShellManager->GetItemCount(*it) > 0) {
            Expand(hItem, TVE_EXPAND);
            hItem = FindChild(hItem, *it);
        }
        g_pShellManager->FreeItem(*it);
    }
    if (hItem == nullptr)
        return FALSE;
    SelectItem(hItem);
    EnsureVisible(hItem);
    return TRUE;
}

HTREEITEM CBCGShellTree::FindChild(HTREEITEM hParent, LPCITEMIDLIST pidl)
{
    LPSHELLFOLDER pDesktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&pDesktop)))
        return nullptr;
    HTREEITEM hChild = GetChildItem(hParent);
    for (; hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        LPBCGCBITEMINFO pItem = GetItemInfo(hChild);
        // CompareIDs returns the order in the low word of its HRESULT, where 0 means the same
        // item. Both lists start at the desktop, so the desktop folder can compare them.
        if (pItem != nullptr && static_cast<short>(HRESULT_CODE(pDesktop->CompareIDs(0, pItem->pidlFQ, pidl))) == 0)
            break;
    }
    pDesktop->Release();
    return hChild;
}

// A null handle means the selected item. The text is emptied first, so it is blank when there is
// no item or no shell manager.
BOOL CBCGShellTree::GetItemPath(CString& strPath, HTREEITEM htreeItem) const
{
    strPath.Empty();
    if (htreeItem == nullptr)
        htreeItem = GetSelectedItem();
    LPBCGCBITEMINFO pItem = htreeItem != nullptr ? GetItemInfo(htreeItem) : nullptr;
    return pItem != nullptr && g_pShellManager != nullptr && g_pShellManager->GetItemPath(pItem->pidlFQ, strPath);
}

HRESULT CBCGShellTree::EnumObjects(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent)
{
    return BCGForEachChild(pParentFolder, m_dwFlags, [&](LPITEMIDLIST pidl) {
        InsertShellItem(hParentItem, pParentFolder, pidlParent, pidl, TVI_LAST);
    });
}

HTREEITEM CBCGShellTree::InsertShellItem(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent,
                                         LPITEMIDLIST pidlRel, HTREEITEM hInsertAfter)
{
    // The value goes in as the set of attributes to ask for and comes back as those the item has.
    // On failure it is cleared, and the node gets neither an expand button nor the share overlay.
    SFGAOF attributes = SFGAO_HASSUBFOLDER | SFGAO_SHARE;
    LPCITEMIDLIST pidlChild = pidlRel;
    if (FAILED(pParentFolder->GetAttributesOf(1, &pidlChild, &attributes)))
        attributes = 0;
    return InsertItemInfo(hParentItem, BCGCreateItemInfo(pParentFolder, pidlParent, pidlRel), attributes, hInsertAfter);
}

HTREEITEM CBCGShellTree::InsertItemInfo(HTREEITEM hParentItem, LPBCGCBITEMINFO pItem, SFGAOF attributes,
                                        HTREEITEM hInsertAfter)
{
    CString text = OnGetItemText(pItem);
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParentItem;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_PARAM | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.lParam = reinterpret_cast<LPARAM>(pItem);
    // The structure only points at the text, so the string must live until InsertItem has
    // returned.
    insert.item.pszText = text.GetBuffer();
    insert.item.iImage = OnGetItemIcon(pItem, FALSE);
    insert.item.iSelectedImage = OnGetItemIcon(pItem, TRUE);
    insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) != 0 ? 1 : 0;
    if ((attributes & SFGAO_SHARE) != 0) {
        insert.item.mask |= TVIF_STATE;
        insert.item.stateMask = TVIS_OVERLAYMASK;
        // The overlay index sits in its own bits of the state, so stateMask has to cover them or
        // the control ignores the value.
        insert.item.state = INDEXTOOVERLAYMASK(1);
    }
    HTREEITEM hItem = InsertItem(&insert);
    // Without a node there will be no delete notification, so the record has to be freed here.
    if (hItem == nullptr)
        BCGFreeItemInfo(pItem);
    return hItem;
}

CString CBCGShellTree::OnGetItemText(LPBCGCBITEMINFO pItem)
{
    SHFILEINFOA info = {};
    // With SHGFI_PIDL the path argument carries an item list, hence the cast. The structure starts
    // zeroed, so a failed call gives an empty text.
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME);
    return info.szDisplayName;
}

int CBCGShellTree::OnGetItemIcon(LPBCGCBITEMINFO pItem, BOOL bSelected)
{
    SHFILEINFOA info = {};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    if (bSelected)
        flags |= SHGFI_OPENICON;
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(pItem->pidlFQ), 0, &info, sizeof(info), flags);
    return info.iIcon;
}

void CBCGShellTree::PopulateItem(HTREEITEM hItem)
{
    LPBCGCBITEMINFO pItem = GetItemInfo(hItem);
    LPSHELLFOLDER pFolder = nullptr;
    if (pItem == nullptr || FAILED(BCGBindToItemFolder(*pItem, pFolder)))
        return;
    CWaitCursor wait;
    SetRedraw(FALSE);
    EnumObjects(hItem, pFolder, pItem->pidlFQ);
    SetRedraw(TRUE);
    pFolder->Release();
    // A node may have claimed subfolders although the enumeration added nothing. The zeroed
    // structure sets cChildren to 0, which removes the expand button.
    if (GetChildItem(hItem) == nullptr) {
        TVITEMA item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hItem;
        SetItem(&item);
    }
}

void CBCGShellTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNotify = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    // A node that already has children is not read again; Refresh is what rebuilds the tree.
    if ((pNotify->action & TVE_EXPAND) != 0 && GetChildItem(pNotify->itemNew.hItem) == nullptr)
        PopulateItem(pNotify->itemNew.hItem);
    *pResult = 0;
}

void CBCGShellTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    BCGFreeItemInfo(reinterpret_cast<LPBCGCBITEMINFO>(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemOld.lParam));
    *pResult = 0;
}

BOOL CBCGShellTree::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pItem = reinterpret_cast<LPBCGCBITEMINFO>(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.lParam);
    if (pItem != nullptr && m_pRelatedList != nullptr && m_pRelatedList->GetSafeHwnd() != nullptr &&
        !m_pRelatedList->m_bNoNotify) {
        // The flag guards against recursion: if filling the list changes the tree's selection, the
        // nested call finds it set and leaves the list alone.
        m_pRelatedList->m_bNoNotify = TRUE;
        m_pRelatedList->DisplayFolder(pItem);
        m_pRelatedList->m_bNoNotify = FALSE;
    }
    *pResult = 0;
    // The parent hears of the change too.
    return FALSE;
}
