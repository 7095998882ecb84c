// The pack's shell list: the items of one shell folder in a report list,
// one row per item with the item's record as the row's data. A related
// shell tree follows the folder shown, and the parent hears of each new
// folder through BCGM_CHANGE_CURRENT_FOLDER.
#pragma once

#include "BCGListCtrl.h"
#include "BCGShellManager.h"

class CBCGShellTree;

// Sent to the parent after the list has shown another folder.
extern UINT BCGM_CHANGE_CURRENT_FOLDER;

// The columns of the list.
enum {
    BCGShellList_ColumnName = 0,
    BCGShellList_ColumnSize = 1,
    BCGShellList_ColumnType = 2,
    BCGShellList_ColumnModified = 3,
};

class CBCGShellList : public CBCGListCtrl
{
    DECLARE_DYNAMIC(CBCGShellList)
    friend class CBCGShellTree;

public:
    CBCGShellList() = default;
    ~CBCGShellList() override;

    // Shows the folder of the path (a failed look-up answers its code) or of the item.
    virtual HRESULT DisplayFolder(LPCSTR lpszPath);
    virtual HRESULT DisplayFolder(LPBCGCBITEMINFO lpItemInfo);
    // The file-system path of the folder shown; FALSE when none is shown or it has no path.
    BOOL GetCurrentFolder(CString& strPath) const;
    BOOL GetItemPath(CString& strPath, int iItem) const;
    // What the enumeration takes (SHCONTF_*).
    void SetItemTypes(SHCONTF nTypes) { m_nTypes = nTypes; }
    SHCONTF GetItemTypes() const { return m_nTypes; }
    // The tree selects the folder shown, and shows its selected folder here.
    void SetRelatedTree(CBCGShellTree* pTree);
    CBCGShellTree* GetRelatedTree() const { return m_pRelatedTree; }

    // Orders the rows as the folder orders its items in the column.
    int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn) override;

protected:
    void PreSubclassWindow() override;
    // Inserts the columns (none here: the derived list names them).
    virtual void OnSetColumns();
    // The name and type columns; empty for the others.
    virtual CString OnGetItemText(int iItem, int iColumn, LPBCGCBITEMINFO pItem);
    // The system small icon with the shortcut overlay.
    virtual int OnGetItemIcon(int iItem, LPBCGCBITEMINFO pItem);
    // Inserts every item of the folder that the item types take.
    virtual HRESULT EnumObjects(LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent);
    virtual void ReleaseCurrFolder();
    virtual HRESULT LockCurrentFolder(LPBCGCBITEMINFO pItemInfo);
    // One item of the folder as a new row with its icon, overlay or cut
    // state and its texts; the row owns pidlRel afterwards. -1 when it fails.
    int InsertShellItem(LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlRel);
    LPBCGCBITEMINFO GetItemInfo(int iItem) const { return reinterpret_cast<LPBCGCBITEMINFO>(GetItemData(iItem)); }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    LPSHELLFOLDER m_psfCurFolder = nullptr;
    LPITEMIDLIST m_pidlCurFQ = nullptr;
    SHCONTF m_nTypes = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    CBCGShellTree* m_pRelatedTree = nullptr;
    // Set while the list and its tree are brought into step, so that neither calls back.
    BOOL m_bNoNotify = FALSE;

private:
    // The system's small icons and the columns.
    void InitList();
};
