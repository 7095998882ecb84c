/*
 * Carries signals between a run's worker threads and the dialog that shows it. RequestRefresh and
 * the question relay do no more than post window messages; the handlers of those messages run on
 * the dialog's thread and call the derived class's ShowRecorded and ShowMessage. The derived class
 * also supplies the tasks and decides what the Cancel button does. OnInitDialog has to bind the
 * controls and publish the window handle before it starts the tasks, because workers may post from
 * then on. OnDestroy withdraws the handle and closes the relay before the base class finishes.
 */
#include "KORTaskProgressDialogBase.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorTimeText.h>

namespace {

const UINT WM_KTP_REFRESH = WM_APP + 0x310;
const UINT WM_KTP_SERVE_QUESTIONS = WM_APP + 0x311;

// Joins both halves into one 100-ns count so that times can be subtracted. The cast comes before
// the shift because a 32-bit value cannot be shifted by 32. High 1 and low 5 give 4294967301.
LONGLONG Ticks(const FILETIME& time)
{
    return static_cast<LONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKORTaskProgressDialogBase, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CKORTaskProgressDialogBase, CKORResizeableDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDCANCEL, &CKORTaskProgressDialogBase::OnCancelOrClose)
    ON_MESSAGE(WM_KTP_REFRESH, &CKORTaskProgressDialogBase::OnRefresh)
    ON_MESSAGE(WM_KTP_SERVE_QUESTIONS, &CKORTaskProgressDialogBase::OnServeQuestions)
END_MESSAGE_MAP()

CKORTaskProgressDialogBase::CKORTaskProgressDialogBase(const KORTaskProgressTemplate& parts, CWnd* pOwner,
                                                       DWORD dwCancelWaitMs)
    : CKORResizeableDialog(parts.dialog, pOwner),
      m_pOwner(pOwner),
      m_Parts(parts),
      m_dwCancelWaitMs(dwCancelWaitMs),
      m_dwUiThread(GetCurrentThreadId()),
      m_Questions([this] { return PostToWindow(WM_KTP_SERVE_QUESTIONS); })
{
}

void CKORTaskProgressDialogBase::SetTitle(LPCSTR lpszTitle)
{
    // Kept even without a window: OnInitDialog calls this method again once it knows which kind of
    // caption the dialog has.
    m_strTitle = lpszTitle;
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_bBitmapCaption)
        SetCaptionText(m_strTitle);
    SetWindowText(m_strTitle);
}

void CKORTaskProgressDialogBase::EndRun(bool bTasksLeft, DWORD dwWaitMs)
{
    // The relay closes before the wait, since this thread can serve no question while
    // WaitForCompletion blocks it.
    m_Questions.Close();
    if (bTasksLeft) {
        Tasks().Cancel();
        Tasks().WaitForCompletion(dwWaitMs);
    }
}

void CKORTaskProgressDialogBase::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_Parts.logList, m_LogList);
    DDX_Control(pDX, m_Parts.currentBar, m_CurrentBar);
    DDX_Control(pDX, m_Parts.overallBar, m_OverallBar);
    DDX_Control(pDX, m_Parts.startTime, m_StartTime);
    DDX_Control(pDX, m_Parts.remainingTime, m_RemainingTime);
    DDX_Control(pDX, m_Parts.saveLog, m_SaveLogButton);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
}

BOOL CKORTaskProgressDialogBase::OnInitDialog()
{
    // Read before the tasks start, so that no progress text has replaced it yet; OnDestroy puts it
    // back.
    if (CWnd* pOwner = GetProgressOwner())
        pOwner->GetWindowText(m_strSavedCaption);
    PrepareTemplate();
    CKORResizeableDialog::OnInitDialog();
    CKORVisualManager* manager = CKORVisualManager::GetInstance();
    // Has to be settled before SetTitle, which sets the caption text as well when this flag is on.
    if (manager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0)
        m_bBitmapCaption = SUCCEEDED(EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1));
    if (!m_strTitle.IsEmpty())
        SetTitle(m_strTitle);

    for (CKORSkinButton* button : {&m_SaveLogButton, &m_CancelButton})
        button->LoadSkin(0, manager->GetButtonSkinId(), 7);
    for (CKORTextProgressCtrl* bar : {&m_CurrentBar, &m_OverallBar}) {
        // A full bar is 10000, so positions are hundredths of a percent: 25.5 % is 2550.
        bar->SetRange32(0, 10000);
        bar->SetPos(0);
        bar->SetWindowText("0 %");
    }
    m_StartTime.SetTransparent(TRUE);
    m_RemainingTime.SetTransparent(TRUE);
    m_LogList.Init();
    InitControls();

    // Until this line PostToWindow posts nothing. Start comes right after it, and its workers can
    // ask for a refresh at once.
    m_hWndSafe = m_hWnd;
    if (FAILED(Tasks().Start())) {
        ShowMessage("Can't start tasks", MB_OK);
        EndWith(IDCANCEL);
        return TRUE;
    }
    char start[KOR_FILETIME_TEXT_SIZE];
    m_StartTime.SetText(
        KorFormatFileTime(start, Ticks(Tasks().GetStartTime()), KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME));
    return TRUE;
}

CWnd* CKORTaskProgressDialogBase::GetProgressOwner() const
{
    // The second test covers an owner whose window is gone. The CWnd object itself is still
    // dereferenced, so it has to outlive this dialog.
    return m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr ? m_pOwner : nullptr;
}

LONGLONG CKORTaskProgressDialogBase::NowTicks()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

// One second is 10,000,000 units.
LONGLONG CKORTaskProgressDialogBase::ElapsedTicks()
{
    return NowTicks() - Ticks(Tasks().GetStartTime());
}

bool CKORTaskProgressDialogBase::PostToWindow(UINT message)
{
    // Copied once, so that the test and the post use the same value even if OnDestroy clears the
    // member in between.
    const HWND hWnd = m_hWndSafe;
    return hWnd != nullptr && ::PostMessage(hWnd, message, 0, 0) != FALSE;
}

void CKORTaskProgressDialogBase::RequestRefresh()
{
    // The first caller to set the flag posts; later calls add nothing until Refresh clears it. A
    // hundred requests before then make one message.
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

bool CKORTaskProgressDialogBase::IsUiThread() const
{
    return GetCurrentThreadId() == m_dwUiThread;
}

int CKORTaskProgressDialogBase::RelayQuestion(LPCSTR lpszText, UINT nType)
{
    return m_Questions.Ask(lpszText, nType, [this] { return Tasks().IsCancelRequested(); });
}

LRESULT CKORTaskProgressDialogBase::OnServeQuestions(WPARAM, LPARAM)
{
    m_Questions.Serve([this](LPCSTR text, UINT type) {
        // A question still waiting when the run is cancelled is answered without a box, so that
        // the user is not asked about work already given up.
        if (Tasks().IsCancelRequested())
            return IDCANCEL;
        return ShowMessage(text, type);
    });
    return 0;
}

LRESULT CKORTaskProgressDialogBase::OnRefresh(WPARAM, LPARAM)
{
    Refresh();
    return 0;
}

void CKORTaskProgressDialogBase::Refresh()
{
    // Cleared before the records are read. If it were cleared afterwards, a request made while
    // ShowRecorded runs would post nothing and its records could stay unshown.
    m_bRefreshPosted = false;
    ShowRecorded();
}

void CKORTaskProgressDialogBase::AddLogLines(const std::vector<KOR::ReportEntry>& entries)
{
    for (const KOR::ReportEntry& entry : entries)
        m_LogList.AddLine(entry.time, entry.text, entry.kind);
}

void CKORTaskProgressDialogBase::ShowBar(CKORTextProgressCtrl& bar, int nPos, LPCSTR lpszText)
{
    bar.SetPos(nPos);
    bar.SetWindowText(lpszText);
}

void CKORTaskProgressDialogBase::ShowOwnerCaption(LPCSTR lpszCaption)
{
    if (CWnd* pOwner = GetProgressOwner())
        pOwner->SetWindowText(lpszCaption);
}

void CKORTaskProgressDialogBase::ShowState(int state)
{
    // The shown state starts at 0, so a running run changes nothing, and repeated refreshes in one
    // end state call OnRunEnded once.
    if (state == m_nShownState)
        return;
    m_nShownState = state;
    m_CancelButton.SetWindowText(LoadModuleString(m_Parts.closeText));
    OnRunEnded(state);
}

void CKORTaskProgressDialogBase::OnCancelOrClose()
{
    // While CancelRun is under way the click is dropped before the derived class is offered it.
    if (m_bCancelling || TakeCancelClick())
        return;
    // Brings the display up to date before the action is chosen.
    Refresh();
    switch (CloseAction()) {
    case KorProgressCloseAction::AskToCancel:
        // Workers go on while the box is open, so a Yes may come after the run has ended; it then
        // cancels nothing and the dialog stays.
        if (ShowMessage(LoadModuleString(m_Parts.cancelQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES && IsRunning())
            CancelRun();
        break;
    case KorProgressCloseAction::EndWithCancel:
        EndWith(IDCANCEL);
        break;
    case KorProgressCloseAction::EndWithOk:
        EndWith(IDOK);
        break;
    }
}

void CKORTaskProgressDialogBase::CancelRun()
{
    // Stays set through OnRunCancelled and the last refresh, not just during the wait, so that no
    // second click starts another cancel.
    m_bCancelling = true;
    {
        // The inner block ends the wait cursor before OnRunCancelled is called.
        CWaitCursor wait;
        Tasks().Cancel();
        EnableWindow(FALSE);
        Tasks().WaitForCompletion(m_dwCancelWaitMs);
        EnableWindow(TRUE);
    }
    OnRunCancelled();
    Refresh();
    m_bCancelling = false;
}

void CKORTaskProgressDialogBase::EndWith(int nResult)
{
    EndDialog(nResult);
}

void CKORTaskProgressDialogBase::OnSaveLog()
{
    Tasks().SaveReportLog("");
}

void CKORTaskProgressDialogBase::OnDestroy()
{
    // Goes first, so that workers stop posting to a window that is being destroyed.
    m_hWndSafe = nullptr;
    m_Questions.Close();
    if (CWnd* pOwner = GetProgressOwner())
        pOwner->SetWindowText(m_strSavedCaption);
    CKORResizeableDialog::OnDestroy();
}
