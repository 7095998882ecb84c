/*
 * Shows one row per playlist genre with a check box and, on OK, stores the ticks and downloads the
 * ticked genres. The row number is the index into g_PlaylistGenres and into the tick vector
 * throughout, so the rows must stay in that order. The download itself is CPlaylistUpdate::Run;
 * this dialog supplies it with callbacks for cancelling, showing progress and adding an address.
 */
#include "DlgInternetUpdatePlaylist.h"

#include "RadioDialogLook.h"

#include <KorAnalysingFiles.h>
#include <KorAppHelpers.h>
#include <KorProgramIcons.h>
#include <KorWindowUtils.h>

IMPLEMENT_DYNAMIC(CDlgInternetUpdatePlaylist, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CDlgInternetUpdatePlaylist, CKORResizeableDialog)
    ON_BN_CLICKED(IDC_SELECT_ALL, &CDlgInternetUpdatePlaylist::OnSelectAll)
    ON_BN_CLICKED(IDC_SELECT_NONE, &CDlgInternetUpdatePlaylist::OnSelectNone)
END_MESSAGE_MAP()

namespace {

const UINT IDS_GENRE_COLUMN = 2316;
const UINT IDS_UPDATE_COLUMN = 2319;

}  // namespace

CDlgInternetUpdatePlaylist::CDlgInternetUpdatePlaylist(std::function<HRESULT(const CString&)> addUrl, CWnd* pParent)
    : CKORResizeableDialog(IDD, pParent), m_addUrl(std::move(addUrl))
{
}

void CDlgInternetUpdatePlaylist::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GENRES, m_Genres);
    DDX_Control(pDX, IDOK, m_OK);
    DDX_Control(pDX, IDCANCEL, m_Cancel);
    DDX_Control(pDX, IDC_SELECT_ALL, m_SelectAll);
    DDX_Control(pDX, IDC_SELECT_NONE, m_SelectNone);
}

BOOL CDlgInternetUpdatePlaylist::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    ApplyRadioDialogLook(*this, {&m_OK, &m_Cancel, &m_SelectAll, &m_SelectNone});
    m_Genres.SetExtendedStyle(m_Genres.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_Genres.InsertColumn(0, LoadModuleString(IDS_GENRE_COLUMN), LVCFMT_LEFT, 200);
    m_Genres.InsertColumn(1, LoadModuleString(IDS_UPDATE_COLUMN), LVCFMT_LEFT, 60);
    // The ticks are indexed by genre without a check, so LoadTicks has to return at least one
    // value per genre.
    const std::vector<BOOL> ticks = CPlaylistUpdate::LoadTicks();
    for (int row = 0; row < static_cast<int>(g_PlaylistGenres.size()); ++row) {
        m_Genres.InsertItem(row, LoadModuleString(g_PlaylistGenres[row].nNameId));
        m_Genres.SetCheckbox(row, 1, ticks[row] ? 1 : 0);
    }
    BindControlFactors(IDC_GENRES, {}, 0, 0, 1, 1);
    BindControlFactors(IDC_SELECT_ALL, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_SELECT_NONE, {}, 0, 1, 0, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
    KorAddChildToolTips(this, m_ToolTip);
    return TRUE;
}

BOOL CDlgInternetUpdatePlaylist::PreTranslateMessage(MSG* pMsg)
{
    // The tool tip sees the message first, because the base class may consume it.
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

void CDlgInternetUpdatePlaylist::TickAll(int state)
{
    for (int row = 0; row < m_Genres.GetItemCount(); ++row)
        m_Genres.SetCheckbox(row, 1, state);
}

void CDlgInternetUpdatePlaylist::OnSelectAll()
{
    TickAll(1);
}

void CDlgInternetUpdatePlaylist::OnSelectNone()
{
    TickAll(0);
}

void CDlgInternetUpdatePlaylist::OnOK()
{
    CWnd* mainWnd = AfxGetMainWnd();
    // The dialog itself can be the application's main window; it is then left enabled.
    if (mainWnd != nullptr && mainWnd != this)
        mainWnd->EnableWindow(FALSE);
    const CString folder = GetPlaylistFolder();
    std::vector<BOOL> ticks;
    // A result of 0 or below counts as not ticked.
    for (int row = 0; row < m_Genres.GetItemCount(); ++row)
        ticks.push_back(m_Genres.GetCheckbox(row, 1) > 0);

    CKorAnalysingFiles progress;
    progress.m_pOwner = this;
    // The ticks are stored before the download starts, so the choice is kept even when the
    // download is cancelled. The return value serves as the total of the progress display.
    progress.m_nTotal = CPlaylistUpdate::SaveTicks(ticks);
    CPlaylistUpdate::Steps steps;
    // The callbacks hold progress by reference, so they must not be called after this method ends.
    // This one reads m_bClosed anew at each call.
    steps.cancelled = [&progress] { return progress.m_bClosed; };
    steps.show = [&progress](const CString& url) {
        progress.StepFile(url);
        // The progress window may not exist at this point, and an icon can only be set on a real
        // window. TRUE sets the large icon, FALSE the small one.
        if (progress.GetSafeHwnd() != nullptr) {
            progress.SetIcon(CKorProgramIcons::GetFileIcon(false), TRUE);
            progress.SetIcon(CKorProgramIcons::GetFileIcon(true), FALSE);
        }
    };
    steps.addUrl = m_addUrl;
    CPlaylistUpdate::Run(folder, ticks, steps);
    progress.Finish();
    // The window may already be gone, so it is destroyed only while it has a handle.
    if (progress.GetSafeHwnd() != nullptr)
        progress.DestroyWindow();

    // Enabled before the dialog ends, because Windows cannot activate a disabled window and would
    // bring another one to the front.
    if (mainWnd != nullptr && mainWnd != this)
        mainWnd->EnableWindow(TRUE);
    EndDialog(IDOK);
}
