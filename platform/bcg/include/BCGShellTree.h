// The pack's shell tree: the shell namespace from the desktop down, one
// entry per folder, filled when an entry is first expanded. Selecting a
// folder shows it in the related shell list. The tree is empty until the
// first refresh (SetFlags), which also gives it the system's small icons.
#pragma once

#include "BCGShellManager.h"

#include <afxcmn.h>

class CBCGShellList;

class CBCGShellTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CBCGShellTree)
public:
    CBCGShellTree() = default;
    ~CBCGShellTree() override;

    // The desktop entry anew, expanded.
    void Refresh();
    // Expands the tree down to the folder and selects it; FALSE when it is not in the tree.
    BOOL SelectPath(LPCSTR lpszPath);
    BOOL SelectPath(LPCITEMIDLIST lpidl);
    // The file-system path of the entry (the selected one when none is given).
    BOOL GetItemPath(CString& strPath, HTREEITEM htreeItem = nullptr) const;
    // The enumeration flags of the children (SHCONTF_*); a refresh shows them.
    void SetFlags(DWORD dwFlags, BOOL bRefresh = TRUE);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetRelatedList(CBCGShellList* pShellList) { m_pRelatedList = pShellList; }

protected:
    // Inserts the folder's children below the entry.
    virtual HRESULT EnumObjects(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent);
    virtual CString OnGetItemText(LPBCGCBITEMINFO pItem);
    virtual int OnGetItemIcon(LPBCGCBITEMINFO pItem, BOOL bSelected);
    // One child of the folder below the entry with its text, icons, children
    // marker and shared overlay; the entry owns pidlRel afterwards.
    HTREEITEM InsertShellItem(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent,
                              LPITEMIDLIST pidlRel, HTREEITEM hInsertAfter);
    LPBCGCBITEMINFO GetItemInfo(HTREEITEM hItem) const { return reinterpret_cast<LPBCGCBITEMINFO>(GetItemData(hItem)); }

    afx_msg void OnDestroy();
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    DWORD m_dwFlags = SHCONTF_FOLDERS;
    CBCGShellList* m_pRelatedList = nullptr;

private:
    // The entry of a record (which it owns afterwards, or frees when it cannot be inserted).
    HTREEITEM InsertItemInfo(HTREEITEM hParentItem, LPBCGCBITEMINFO pItem, SFGAOF attributes, HTREEITEM hInsertAfter);
    void PopulateItem(HTREEITEM hItem);
    HTREEITEM FindChild(HTREEITEM hParent, LPCITEMIDLIST pidl);
};
