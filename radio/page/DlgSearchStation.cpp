/*
 * Runs a station search from a modeless window over the list. Opening loads the stored options and
 * text into the members, and the base class then copies them to the controls. FindNext and
 * ListAllResults first pull the controls back into the members, then either select a row or mark
 * stations and ask the page to show them. Cancelling stores placement, options and text and
 * destroys the window, whose last message reports back to the list. Box ids, profile keys and
 * OptionFields share one index order, so a change to one of them has to be made in the others.
 */
#include "DlgSearchStation.h"

#include "IRadioForm.h"
#include "RadioDialogLook.h"
#include "StationListCtrl.h"
#include "WindowPlacementProfile.h"

#include <KorAppHelpers.h>
#include <RadioProfileKeys.h>
#include <StationList.h>

IMPLEMENT_DYNAMIC(CDlgSearchStation, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CDlgSearchStation, CKORResizeableDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_LIST_ALL, &CDlgSearchStation::OnListAll)
END_MESSAGE_MAP()

namespace {

const UINT IDS_FIND_NEXT = 2324;
const UINT IDP_CATEGORIES = 212;
const UINT IDP_SEARCH_FOR = 222;
// The check boxes in the order of the options.
const int kBoxIds[6] = {1228, 1231, 1232, 1233, 1238, 1240};
// The profile keys of the stored options (ignore whitespace is not stored).
const char* const kOptionKeys[5] = {"StationSearchByName", "StationSearchByGenre", "StationSearchByBitrate",
                                    "StationSearchByType", "StationSearchIgnoreCase"};
// The list's columns of name, genre, bit rate and type.
const int kSearchColumns[4] = {1, 3, 4, 5};

// Gives the option behind a box's index, so that loading, storing and data exchange can loop over
// the same numbers. The index must be from 0 to 5.
BOOL* OptionFields(StationSearchOptions& options, int index)
{
    BOOL* fields[6] = {&options.byName, &options.byGenre,    &options.byBitrate,
                       &options.byType, &options.ignoreCase, &options.ignoreWhitespace};
    return fields[index];
}

}  // namespace

CDlgSearchStation::CDlgSearchStation(CStationListCtrl* pList) : CKORResizeableDialog(IDD, pList), m_pList(pList)
{
}

BOOL CDlgSearchStation::Open()
{
    if (!Create(IDD, m_pList))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgSearchStation::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_Find);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
    DDX_Control(pDX, IDC_LIST_ALL, m_ListAll);
    DDX_Control(pDX, 1226, m_CategoriesHeading);
    DDX_Control(pDX, 1234, m_SearchHeading);
    for (int i = 0; i < 6; ++i) {
        DDX_Control(pDX, kBoxIds[i], m_Boxes[i]);
        DDX_Check(pDX, kBoxIds[i], *OptionFields(m_Options, i));
    }
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

// The members are filled before the base call because that call runs DoDataExchange, which shows
// them in the controls. A missing option key counts as on.
BOOL CDlgSearchStation::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < 5; ++i)
        *OptionFields(m_Options, i) = app->GetProfileInt(kKorSettingsSection, kOptionKeys[i], 1) != 0;
    m_strText = app->GetProfileString(kKorSettingsSection, kRadioLastSearchKey, "");
    CKORResizeableDialog::OnInitDialog();
    ApplyRadioDialogLook(*this, {&m_Find, &m_Cancel, &m_ListAll});
    for (CKORLabel* heading : {&m_CategoriesHeading, &m_SearchHeading}) {
        heading->SetFontBold(TRUE);
        heading->SetTransparent(TRUE);
    }
    m_CategoriesHeading.SetImage(IDP_CATEGORIES);
    m_SearchHeading.SetImage(IDP_SEARCH_FOR);
    for (int id : {IDOK, IDCANCEL, static_cast<int>(IDC_LIST_ALL)})
        BindControlFactors(id, {}, 1, 1, 0, 0);
    for (int id : {1226, 1234, static_cast<int>(IDC_TEXT), 1238, 1240})
        BindControlFactors(id, {}, 0, 0, 1, 0);
    return TRUE;
}

BOOL CDlgSearchStation::PreTranslateMessage(MSG* pMsg)
{
    // F3 acts on release, so holding the key down does not race through the list.
    if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_F3) {
        FindNext();
        return TRUE;
    }
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

void CDlgSearchStation::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKORResizeableDialog::OnShowWindow(bShow, nStatus);
    // The stored placement is applied at the first showing only. When the window is shown again
    // after ListAllResults hid it, it stays where the user left it.
    if (bShow && !m_bPlacementApplied) {
        m_bPlacementApplied = TRUE;
        KorRestoreWindowPlacement(*this, kRadioSearchPlacementSection);
    }
}

void CDlgSearchStation::FindNext()
{
    UpdateData(TRUE);
    if (m_bFirstFind) {
        m_Find.SetWindowText(LoadModuleString(IDS_FIND_NEXT));
        m_bFirstFind = FALSE;
    }
    const CString prepared = PrepareSearchText(m_strText, m_Options);
    // With several rows selected the search continues from the first of them; with none it is
    // given -1.
    POSITION pos = m_pList->GetFirstSelectedItemPosition();
    const int selected = pos != nullptr ? m_pList->GetNextSelectedItem(pos) : -1;
    // The fields are read from the list's rows, so this search covers what the list shows now.
    // ListAllResults goes over the whole station list instead.
    const int row = FindNextMatchingRow(m_pList->GetItemCount(), selected, [&](int candidate) {
        StationSearchFields fields;
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i] = m_pList->GetItemText(candidate, kSearchColumns[i]);
        return StationMatches(fields, prepared, m_Options);
    });
    if (row >= 0)
        m_pList->SetCurSel(row, TRUE);
}

void CDlgSearchStation::ListAllResults()
{
    CWaitCursor wait;
    UpdateData(TRUE);
    if (CStationList* list = m_pList->GetStationList())
        MarkSearchResults(*list, m_strText, m_Options);
    // The message is posted, so the page changes its view after this method has hidden the window.
    if (CWnd* page = m_pList->GetParent())
        page->PostMessage(WM_RADIO_SELECT_FAVORITE, kSearchResultsBit);
    ShowWindow(SW_HIDE);
}

// The base method is left out because it would end the dialog, while a search has to leave it open
// for the next one.
void CDlgSearchStation::OnOK()
{
    FindNext();
}

void CDlgSearchStation::OnListAll()
{
    ListAllResults();
}

// Placement and control contents are read while the window still exists; DestroyWindow comes last.
// The base method would only hide a modeless dialog.
void CDlgSearchStation::OnCancel()
{
    WINDOWPLACEMENT placement = KorInitWindowPlacement();
    if (GetWindowPlacement(&placement))
        KorSaveWindowPlacement(kRadioSearchPlacementSection, placement);
    UpdateData(TRUE);
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < 5; ++i)
        app->WriteProfileInt(kKorSettingsSection, kOptionKeys[i], *OptionFields(m_Options, i) ? 1 : 0);
    app->WriteProfileString(kKorSettingsSection, kRadioLastSearchKey, m_strText);
    DestroyWindow();
}

// The list deletes this object in answer to the call, so no member may be used after it.
void CDlgSearchStation::PostNcDestroy()
{
    m_pList->SearchDialogClosed(this);
}
