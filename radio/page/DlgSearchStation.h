// "Find a Station": a modeless dialog over the station list that finds the
// next row holding a text, or marks every matching station as a search
// result. Its placement and choices are kept in the profile.
#pragma once

#include "StationSearch.h"

#include <KORButton.h>
#include <KORLabel.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

class CStationListCtrl;

class CDlgSearchStation : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CDlgSearchStation)
public:
    enum { IDD = 149, IDC_TEXT = 1235, IDC_LIST_ALL = 1278 };
    // The list owns the dialog and deletes it once it hears that the
    // window is gone.
    explicit CDlgSearchStation(CStationListCtrl* pList);

    // Creates the window over the list and shows it.
    BOOL Open();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Selects the next matching row of the list.
    void FindNext();
    // Marks the matching stations, shows them on the page and hides.
    void ListAllResults();

    CString m_strText;
    StationSearchOptions m_Options;
    BOOL m_bFirstFind = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnListAll();
    DECLARE_MESSAGE_MAP()

private:
    CStationListCtrl* m_pList;
    BOOL m_bPlacementApplied = FALSE;
    CKORSkinButton m_Find;
    CKORSkinButton m_Cancel;
    CKORSkinButton m_ListAll;
    CKORButton m_Boxes[6];
    CKORLabel m_CategoriesHeading;
    CKORLabel m_SearchHeading;
};
