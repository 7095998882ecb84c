// The "Organize your favorites" dialog (template 150): one row per favourite
// of the station list with its name, editable in place, and whether some
// station is in it; a toolbar adds and deletes rows. OK makes the rows the
// list's favourites (ApplyFavoriteRows).
#pragma once

#include <BCGToolBar.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <XListCtrl.h>

class CStationList;

class CFavoritesDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CFavoritesDlg)
public:
    // With bStartWithNewEntry a new row is added and edited at once.
    CFavoritesDlg(CWnd* pParent, CStationList* pStationList, BOOL bStartWithNewEntry = FALSE);
    ~CFavoritesDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

    // After OK: the index of the last favourite added, -1 when none.
    int m_nAddedIndex = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnAddEntry();
    afx_msg void OnDeleteEntries();
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CStationList* m_pStationList;
    BOOL m_bStartWithNewEntry;
    CXListCtrl m_List;
    CBCGToolBar m_ToolBar;
    CKORSkinButton m_OkButton;
    CKORSkinButton m_CancelButton;
    CToolTipCtrl m_ToolTip;
};
