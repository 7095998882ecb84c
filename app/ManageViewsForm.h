// The view management page (view 14): which functions the task pane shows
// and which view opens at start. Leaving the page stores its choices; Apply
// also rebuilds the task pane.
#pragma once

#include <KORLabel.h>
#include <KORSkinButton.h>
#include <WharfFormView.h>
#include <XListCtrl.h>

#include <optional>

class CManageViewsForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CManageViewsForm)
public:
    CManageViewsForm();

    void OnInitialUpdate() override;
    // The pictures: they need not hold up the main window.
    void OnDeferredSetUp() override;

    // One row per listed function of the task pane, checked when shown.
    void FillViewList();
    // "<Last View>" and the functions that can open at start.
    void FillStartViewList();
    // The entry of StartWithProjectType; none found keeps the selection.
    void SelectStartView();
    // The check boxes from the hide settings, then the start view.
    void LoadRowStates();
    // The hide settings from the check boxes.
    void SaveRowStates();
    bool HasChanges() const;

    // The start view as last loaded or applied (-1: the last view).
    int m_nSavedStartView = -1;
    bool m_bModified = false;

protected:
    // Also enables Undo and Apply from m_bModified.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    afx_msg void OnLoadDefault();
    afx_msg void OnUndo();
    afx_msg void OnApply();
    afx_msg void OnStartViewChange();
    afx_msg void OnViewListItemChanging(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    std::optional<int> SelectedStartView() const;
    // StartWithProjectType from the selection (nothing without one).
    void WriteStartView();
    int FindRow(int nView) const;

    CXListCtrl m_ViewList;
    CComboBox m_StartView;
    CKORLabel m_ShowOnTaskspaneLabel;
    CKORLabel m_StartWithLabel;
    CKORSkinButton m_LoadDefaultButton;
    CKORSkinButton m_UndoButton;
    CKORSkinButton m_ApplyButton;
};
