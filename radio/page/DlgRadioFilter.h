// The "Edit Filter Settings" dialog (template 147) over the page's title
// filter: one row per rule (the field and the match as drop-down cells, the
// text editable in place), a toolbar that adds and deletes rows, and the
// enabled check box. OK writes the rows back as the filter's rules; Cancel
// leaves the filter alone.
#pragma once

#include <BCGToolBar.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <XListCtrl.h>

class CRadioTitleFilter;

class CDlgRadioFilter : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CDlgRadioFilter)
public:
    CDlgRadioFilter(CWnd* pParent, CRadioTitleFilter& filter);
    ~CDlgRadioFilter() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnAddEntry();
    afx_msg void OnDeleteEntries();
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(LONG nField, LONG bNegate, LPCSTR lpszText);

    CRadioTitleFilter& m_Filter;
    int m_bEnabled = 0;
    // The drop-down cells' choices, alive as long as the rows.
    CStringArray m_Fields;
    CStringArray m_Matches;
    CXListCtrl m_List;
    CBCGToolBar m_ToolBar;
    CKORSkinButton m_OkButton;
    CKORSkinButton m_CancelButton;
    CToolTipCtrl m_ToolTip;
};
