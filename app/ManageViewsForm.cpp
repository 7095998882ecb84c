/*
 * Lets the user choose the task pane's functions and the start view, and keeps those choices in
 * the profile. The list and the combo box are filled from the task pane's views, with each view
 * number stored beside its entry so that it can be read back. Edits stay in the controls until
 * Apply or leaving the page writes them. Each edit handler sets m_bModified and then calls
 * UpdateData(TRUE), which refreshes the Undo and Apply buttons through DoDataExchange.
 */
#include "ManageViewsForm.h"

#include "AppProfileKeys.h"
#include "ManageViewsRules.h"
#include "SectionLabel.h"
#include "TasksPaneView.h"
#include "TonwharfApp.h"
#include "ViewTable.h"
#include "res/BravikResource.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>

namespace {

const int kFunctionColumn = 0;
const int kShowColumn = 1;

int StartViewSettingOfProfile()
{
    return static_cast<int>(AfxGetApp()->GetProfileInt(kAppRootSection, kAppStartViewKey, kAppStartViewDefault));
}

CString TaskText(int nView)
{
    // The view must have a table row: the pointer is used unchecked.
    return LoadModuleString(GetViewRow(nView)->nTaskTextId);
}

}  // namespace

IMPLEMENT_DYNCREATE(CManageViewsForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CManageViewsForm, CWharfFormView)
    ON_BN_CLICKED(IDC_LOAD_DEFAULT, &CManageViewsForm::OnLoadDefault)
    ON_BN_CLICKED(IDC_UNDO, &CManageViewsForm::OnUndo)
    ON_BN_CLICKED(IDC_APPLY, &CManageViewsForm::OnApply)
    ON_CBN_SELCHANGE(IDC_START_VIEW, &CManageViewsForm::OnStartViewChange)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_VIEW_LIST, &CManageViewsForm::OnViewListItemChanging)
END_MESSAGE_MAP()

CManageViewsForm::CManageViewsForm() : CWharfFormView(IDD_MANAGE_VIEWS_FORM)
{
}

void CManageViewsForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEW_LIST, m_ViewList);
    DDX_Control(pDX, IDC_START_VIEW, m_StartView);
    DDX_Control(pDX, IDC_SHOW_ON_TASKSPANE_LABEL, m_ShowOnTaskspaneLabel);
    DDX_Control(pDX, IDC_START_WITH_LABEL, m_StartWithLabel);
    DDX_Control(pDX, IDC_LOAD_DEFAULT, m_LoadDefaultButton);
    DDX_Control(pDX, IDC_UNDO, m_UndoButton);
    DDX_Control(pDX, IDC_APPLY, m_ApplyButton);
    // These lines run on every UpdateData call in either direction, which is why the handlers call
    // it after changing m_bModified. No control values are transferred here.
    m_UndoButton.EnableWindow(m_bModified);
    m_ApplyButton.EnableWindow(m_bModified);
}

void CManageViewsForm::OnInitialUpdate()
{
    m_nSavedStartView = StartViewChoice(StartViewSettingOfProfile());
    CWharfFormView::OnInitialUpdate();
    StyleSectionLabel(m_ShowOnTaskspaneLabel);
    StyleSectionLabel(m_StartWithLabel);

    FillViewList();
    FillStartViewList();
    SelectStartView();

    BindControlFactors(IDC_SHOW_ON_TASKSPANE_LABEL, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_VIEW_LIST, {}, 0, 0, 1, 1);
    BindControlFactors(IDC_START_WITH_LABEL, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_START_VIEW, {}, 0, 1, 1, 0);
    for (int nButton : {IDC_LOAD_DEFAULT, IDC_UNDO, IDC_APPLY})
        BindControlFactors(nButton, {}, 1, 1, 0, 0);

    // Filling the list may already have run OnViewListItemChanging, so the flag is reset only
    // after the controls hold their starting values.
    m_bModified = false;
    UpdateData(TRUE);
    ScheduleDeferredSetUp();
}

void CManageViewsForm::OnDeferredSetUp()
{
    m_ShowOnTaskspaneLabel.SetImage(IDP_SHOW_ON_TASKSPANE);
    m_StartWithLabel.SetImage(IDP_START_WITH);
    const UINT nButtonSkin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    for (CKORSkinButton* pButton : {&m_LoadDefaultButton, &m_UndoButton, &m_ApplyButton})
        pButton->LoadSkin(0, nButtonSkin, 7, "PNG");
}

void CManageViewsForm::FillViewList()
{
    m_ViewList.SetExtendedStyle(m_ViewList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Columns are inserted once and rows are deleted each time, so the list can be filled again
    // without doubling either.
    if (m_ViewList.GetHeaderCtrl().GetItemCount() == 0) {
        m_ViewList.InsertColumn(kFunctionColumn, LoadModuleString(IDS_FUNCTION_COLUMN), LVCFMT_LEFT, 200);
        m_ViewList.InsertColumn(kShowColumn, LoadModuleString(IDS_SHOW_COLUMN), LVCFMT_LEFT, 60);
    }
    m_ViewList.DeleteAllItems();

    CTonwharfApp* pApp = TonwharfGetApp();
    ViewListConditions conditions;
    conditions.bHelpFile = pApp->FindHelpFile() != FALSE;
    conditions.bHideUpdates = pApp->m_bHideUpdates != 0;
    conditions.bLabelEditor = FileExists(GetExeFolder() + "Tessvane.exe");
    for (int n = 0; n < g_pTasksPaneView->GetViewCount(); ++n) {
        const int nView = g_pTasksPaneView->GetViewAt(n);
        if (!IsListedView(nView, conditions))
            continue;
        const int nRow = m_ViewList.InsertItem(m_ViewList.GetItemCount(), TaskText(nView));
        // The box says shown while the pane says hidden, so the value is inverted.
        m_ViewList.SetCheckbox(nRow, kShowColumn, g_pTasksPaneView->IsViewHidden(nView) ? 0 : 1);
        // HasChanges reads the view number back from this cell, as rows are skipped above and a
        // row index therefore does not match a position in the pane.
        m_ViewList.SetCellData(nRow, kShowColumn, static_cast<DWORD_PTR>(nView));
    }
}

void CManageViewsForm::FillStartViewList()
{
    std::vector<int> paneViews;
    for (int n = 0; n < g_pTasksPaneView->GetViewCount(); ++n)
        paneViews.push_back(g_pTasksPaneView->GetViewAt(n));
    m_StartView.ResetContent();
    for (int nChoice : StartViewChoices(paneViews)) {
        const int nEntry = m_StartView.AddString(nChoice == kLastViewChoice ? LoadModuleString(IDS_LAST_VIEW)
                                                                            : TaskText(nChoice));
        // The index comes from AddString, so the data lands on the right entry even if the box
        // sorts its texts.
        m_StartView.SetItemData(nEntry, static_cast<DWORD_PTR>(nChoice));
    }
}

void CManageViewsForm::SelectStartView()
{
    const int nSetting = StartViewSettingOfProfile();
    for (int i = 0; i < m_StartView.GetCount(); ++i) {
        // The entries hold choices and the profile holds a setting, so each choice is converted
        // before the two are compared.
        if (StartViewSetting(static_cast<int>(m_StartView.GetItemData(i))) == nSetting) {
            m_StartView.SetCurSel(i);
            return;
        }
    }
}

int CManageViewsForm::FindRow(int nView) const
{
    // Rows are found by their whole text in the first column, so two views with the same task text
    // would both lead to the first such row. A view that is not listed gives -1, which the callers
    // skip.
    const CString text = TaskText(nView);
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = text;
    return m_ViewList.FindItem(&find);
}

void CManageViewsForm::LoadRowStates()
{
    for (int nView = 0; nView < VIEW_COUNT; ++nView) {
        if (!HasRowState(nView))
            continue;
        const int nRow = FindRow(nView);
        if (nRow >= 0)
            m_ViewList.SetCheckbox(nRow, kShowColumn, g_pTasksPaneView->IsViewHidden(nView) ? 0 : 1);
    }
    SelectStartView();
}

void CManageViewsForm::SaveRowStates()
{
    CWinApp* pApp = AfxGetApp();
    for (int nView = 0; nView < VIEW_COUNT; ++nView) {
        if (!HasRowState(nView))
            continue;
        const int nRow = FindRow(nView);
        // A view without a row, such as help when there is no help file, keeps its stored setting.
        // The profile stores hiding, so a checked box writes 0 and anything else writes 1.
        if (nRow >= 0)
            pApp->WriteProfileInt(kAppRootSection, GetViewRow(nView)->lpszHideSetting,
                                  m_ViewList.GetCheckbox(nRow, kShowColumn) == 1 ? 0 : 1);
    }
}

bool CManageViewsForm::HasChanges() const
{
    std::vector<ViewRowState> rows;
    for (int nRow = 0; nRow < m_ViewList.GetItemCount(); ++nRow)
        rows.push_back(
            {m_ViewList.GetCheckbox(nRow, kShowColumn), static_cast<int>(m_ViewList.GetCellData(nRow, kShowColumn))});
    // The check boxes are compared with the pane's current hidden state, and the start view with
    // the value last loaded or applied.
    return HasViewChanges(
        rows, [](int nView) { return g_pTasksPaneView->IsViewHidden(nView); }, SelectedStartView(), m_nSavedStartView);
}

std::optional<int> CManageViewsForm::SelectedStartView() const
{
    // An empty selection becomes no value, so WriteStartView leaves the profile alone and
    // HasViewChanges ignores the start view.
    const int nEntry = m_StartView.GetCurSel();
    if (nEntry == CB_ERR)
        return std::nullopt;
    return static_cast<int>(m_StartView.GetItemData(nEntry));
}

void CManageViewsForm::WriteStartView()
{
    if (std::optional<int> choice = SelectedStartView())
        AfxGetApp()->WriteProfileInt(kAppRootSection, kAppStartViewKey, StartViewSetting(*choice));
}

void CManageViewsForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Coming back reloads the controls and drops what they held. Leaving writes them even without
    // Apply, but does not rebuild the task pane.
    if (bActivate) {
        LoadRowStates();
    } else {
        SaveRowStates();
        WriteStartView();
    }
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CManageViewsForm::OnApply()
{
    SaveRowStates();
    WriteStartView();
    // The applied choice becomes the new reference, so HasChanges measures later edits from here.
    if (std::optional<int> choice = SelectedStartView())
        m_nSavedStartView = *choice;
    g_pTasksPaneView->RebuildTaskPane();
    m_bModified = false;
    UpdateData(TRUE);
}

void CManageViewsForm::OnUndo()
{
    LoadRowStates();
    m_bModified = false;
    UpdateData(TRUE);
}

void CManageViewsForm::OnLoadDefault()
{
    // Only the controls change here; the profile is written by Apply or on leaving the page. Undo
    // and Apply are enabled even if the defaults were already set.
    for (int nRow = 0; nRow < m_ViewList.GetItemCount(); ++nRow)
        m_ViewList.SetCheckbox(nRow, kShowColumn, 1);
    // StartViewChoices puts the last-view choice first, so entry 0 is that one as long as the box
    // keeps the order of insertion.
    m_StartView.SetCurSel(0);
    m_bModified = true;
    UpdateData(TRUE);
}

void CManageViewsForm::OnStartViewChange()
{
    // Comparing afresh, instead of just setting the flag, disables the buttons again when the user
    // takes a change back by hand.
    m_bModified = HasChanges();
    UpdateData(TRUE);
}

// FALSE in the result lets the list carry out the change; TRUE would block it. The notification
// also comes for mere selection changes, and comparing the contents keeps those from counting as
// edits.
void CManageViewsForm::OnViewListItemChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = FALSE;
    m_bModified = HasChanges();
    UpdateData(TRUE);
}
