/*
 * Runs the update check as a chain of messages, so the dialog keeps handling input while the list
 * downloads. OnInitDialog stores the address and posts WM_START_CHECK; StartCheck then creates the
 * download and a timer, and PollCheck looks at the state on each tick. Once the download has ended
 * or its time is up, the timer stops, the result is reported and WM_CLOSE is posted. PollCheck
 * uses m_pDownload unchecked, so the timer may run only while a download exists.
 */
#include "InternetDlg.h"

#include "ShellLauncher.h"
#include "TonwharfApp.h"
#include "UpdateList.h"
#include "res/BravikResource.h"

#include <KorAppHelpers.h>

#include <system_error>

namespace {

const UINT WM_START_CHECK = WM_USER + 2;
const UINT_PTR kPollTimer = 1;
const UINT kPollMs = 50;

}  // namespace

CInternetDlg::CInternetDlg(CWnd* pParent) : CKORResizeableDialog(IDD_INTERNET_DLG, pParent)
{
}

CInternetDlg::~CInternetDlg() = default;

BOOL CInternetDlg::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    HICON hIcon = TonwharfGetApp()->m_hAppIcon;
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);

    m_strUrl = UpdateListUrl();
    CString host = UpdateListHost(m_strUrl);
    CString format;
    CString text;
    GetDlgItemText(IDC_INTERNET_SERVER, format);
    // The control's own text serves as the format string, so it needs one string placeholder.
    // Without a host the whole address is shown.
    text.Format(format, static_cast<LPCSTR>(host.IsEmpty() ? m_strUrl : host));
    SetDlgItemText(IDC_INTERNET_SERVER, text);

    PostMessage(WM_START_CHECK);
    return TRUE;
}

LRESULT CInternetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_START_CHECK) {
        StartCheck();
        return 0;
    }
    if (message == WM_TIMER && wParam == kPollTimer) {
        PollCheck();
        return 0;
    }
    return CKORResizeableDialog::WindowProc(message, wParam, lParam);
}

void CInternetDlg::StartCheck()
{
    BringWindowToTop();
    UpdateWindow();
    try {
        m_pDownload = std::make_unique<UpdateListDownload>(m_strUrl, m_nTimeoutMs);
    } catch (const std::system_error&) {
        // No thread for the download: a local failure, not a connection's.
        if (!m_bQuiet)
            ShowMessage(IDS_UPDATE_CHECK_NOT_STARTED, MB_OK | MB_ICONERROR);
        PostMessage(WM_CLOSE);
        return;
    }
    // With a tick count of 100000 and the default 15000 ms, the deadline is 115000.
    m_nDeadline = GetTickCount64() + m_nTimeoutMs;
    SetTimer(kPollTimer, kPollMs, nullptr);
}

void CInternetDlg::PollCheck()
{
    const UpdateListDownload::State state = m_pDownload->GetState();
    // The deadline ends only a download that is still running: a list that is Done at a late tick
    // is still reported.
    if (state == UpdateListDownload::State::Running && GetTickCount64() < m_nDeadline)
        return;
    // The timer must stop before any message box opens. The box runs its own message loop, and a
    // tick there would enter PollCheck again after m_pDownload was reset.
    KillTimer(kPollTimer);
    if (state == UpdateListDownload::State::Done) {
        // The text is copied because the reset below destroys its owner.
        const std::string list = m_pDownload->Text();
        m_pDownload.reset();
        ReportList(list);
    } else {
        m_pDownload.reset();
        if (!m_bQuiet)
            ShowMessage(IDS_UPDATE_NO_CONNECTION, MB_OK | MB_ICONERROR);
    }
    PostMessage(WM_CLOSE);
}

void CInternetDlg::ReportList(const std::string& list)
{
    const std::string key = UpdateListKey(static_cast<LPCSTR>(LoadModuleString(IDS_UPDATE_LANGUAGE_NUMBER)));
    const UpdateFinding found = FindUpdate(list, key, static_cast<LPCSTR>(TonwharfGetApp()->m_strVersionNo));
    switch (found.verdict) {
    case UpdateVerdict::UpToDate:
        if (!m_bQuiet)
            ShowMessage(IDS_NO_UPDATE_AVAILABLE, MB_OK | MB_ICONINFORMATION);
        break;
    case UpdateVerdict::UpdateAvailable:
        if (ShowMessage(IDS_UPDATE_AVAILABLE, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            CWnd* pMain = AfxGetApp()->m_pMainWnd;
            GetShellLauncher().Open(pMain != nullptr ? pMain->GetSafeHwnd() : nullptr, found.address.c_str(), nullptr,
                                    nullptr, SW_SHOWNORMAL);
        }
        break;
    case UpdateVerdict::NoUpdateOffered:
        if (!m_bQuiet)
            ShowMessage(IDS_UPDATE_NOT_SUPPORTED, MB_OK | MB_ICONINFORMATION);
        break;
    }
}

int CInternetDlg::ShowMessage(UINT nID, UINT nType)
{
    return AfxMessageBox(LoadModuleString(nID), nType, nID);
}
