#include "KORTaskProgressDialog.h"

#include "KORTaskProgressResource.h"

#include <CutlaneBurnerGrabber.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorOpenProgressDialogs.h>
#include <KorTimeText.h>
#include <KorWindowUtils.h>

namespace {

const UINT WM_KTP_REFRESH = WM_APP + 0x320;
const UINT WM_KTP_SERVE_QUESTIONS = WM_APP + 0x321;
const UINT_PTR kCountdownTimer = 1;
const UINT kIconId = 128;
// A task that ignores the cancel must not keep a closing dialog for ever;
// after this the manager's part ends the worker by force.
const DWORD kDestroyWaitMs = 60000;

// The rate chart's point count, shared by all dialogs.
int s_nChartPoints = 0;
// A progress dialog switched the screen saver off.
bool s_bScreenSaverOff = false;

LONGLONG Ticks(const FILETIME& time)
{
    return static_cast<LONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

LONGLONG NowTicks()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

void RemoveOpenDialog(CWnd* pDialog)
{
    for (INT_PTR i = KorOpenProgressDialogs.GetSize() - 1; i >= 0; --i)
        if (KorOpenProgressDialogs[i] == pDialog)
            KorOpenProgressDialogs.RemoveAt(i);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKORTaskProgressDialog, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CKORTaskProgressDialog, CKORResizeableDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDCANCEL, &CKORTaskProgressDialog::OnCancelOrClose)
    ON_BN_CLICKED(IDC_KTP_SAVE_LOG, &CKORTaskProgressDialog::OnSaveLog)
    ON_MESSAGE(WM_KTP_REFRESH, &CKORTaskProgressDialog::OnRefresh)
    ON_MESSAGE(WM_KTP_SERVE_QUESTIONS, &CKORTaskProgressDialog::OnServeQuestions)
END_MESSAGE_MAP()

CKORTaskProgressDialog::CKORTaskProgressDialog(CWnd* pOwner)
    : CKORResizeableDialog(IDD_KOR_TASK_PROGRESS, pOwner),
      Cutlane::CutlaneTaskManager(pOwner, "CutlaneTaskManager"),
      m_pOwner(pOwner),
      m_dwUiThread(GetCurrentThreadId()),
      m_Questions([this] { return PostToWindow(WM_KTP_SERVE_QUESTIONS); }),
      m_Scale(true)
{
    KorOpenProgressDialogs.Add(this);
    BOOL active = FALSE;
    if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
        s_bScreenSaverOff = true;
    }
}

CKORTaskProgressDialog::~CKORTaskProgressDialog()
{
    // The worker ends while this object is whole: it must not reach a
    // half-destroyed dialog, nor ask a question that nobody serves.
    m_Questions.Close();
    if (GetCurrentTask() != nullptr) {
        Cancel();
        WaitForCompletion(kDestroyWaitMs);
    }
    RemoveOpenDialog(this);
    if (KorOpenProgressDialogs.IsEmpty() && s_bScreenSaverOff) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
        s_bScreenSaverOff = false;
    }
}

void CKORTaskProgressDialog::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_bThemed)
        SetCaptionText(m_strTitle);
    SetWindowText(m_strTitle);
}

void CKORTaskProgressDialog::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KTP_LOG_LIST, m_LogList);
    DDX_Control(pDX, IDC_KTP_CURRENT_BAR, m_CurrentBar);
    DDX_Control(pDX, IDC_KTP_OVERALL_BAR, m_OverallBar);
    DDX_Control(pDX, IDC_KTP_START_TIME, m_StartTime);
    DDX_Control(pDX, IDC_KTP_REMAINING_TIME, m_RemainingTime);
    DDX_Control(pDX, IDC_KTP_SAVE_LOG, m_SaveLogButton);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
}

BOOL CKORTaskProgressDialog::OnInitDialog()
{
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->GetWindowText(m_strSavedCaption);
    m_Header.m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(kIconId) : nullptr;
    m_Header.m_strTitle = LoadModuleString(IDS_KTP_HEADER_TITLE);
    if (!m_bNoHeader) {
        m_Header.CreateInDialog(this);
        m_Header.ShiftDialogControls(this);
    }
    // Before the resizeable start, which takes the size as the smallest one.
    if (m_bHideCurrentTask) {
        CRect current, overall;
        GetDlgItem(IDC_KTP_CURRENT_BAR)->GetWindowRect(&current);
        GetDlgItem(IDC_KTP_OVERALL_BAR)->GetWindowRect(&overall);
        ScreenToClient(&current);
        ScreenToClient(&overall);
        GetDlgItem(IDC_KTP_CURRENT_BAR)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_KTP_CURRENT_CAPTION)->ShowWindow(SW_HIDE);
        KorShiftChildWindows(this, current.top - overall.top, current.top, TRUE);
    }

    CKORResizeableDialog::OnInitDialog();
    CKORVisualManager* manager = CKORVisualManager::GetInstance();
    m_bThemed = manager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0;
    if (!m_strTitle.IsEmpty())
        SetTitle(m_strTitle);

    CRect chartRect;
    GetDlgItem(IDC_KTP_CHART)->GetWindowRect(&chartRect);
    ScreenToClient(&chartRect);
    m_Chart.Create(WS_CHILD | WS_VISIBLE, chartRect, this, 0);
    if (m_bHideChart)
        m_Chart.ShowWindow(SW_HIDE);
    m_Scale = DiscRateScale(m_bRateInSpeedUnits);
    DiscRateScale::Change change;
    m_Scale.Scale(m_bRateInSpeedUnits ? 1.0 : 500, change);
    ApplyChartChange(change);
    m_Chart.SetRange(1, 0, 1);
    m_Chart.SetAxisTexts(LoadModuleString(IDS_KTP_CHART_TITLE), "", "");
    m_Scale.ForgetTexts();
    m_Chart.m_clrBackground = RGB(0, 0, 0);
    m_Chart.m_brBackground.DeleteObject();
    m_Chart.m_brBackground.CreateSolidBrush(m_Chart.m_clrBackground);
    m_Chart.m_clrGrid = m_crChartGrid;
    m_Chart.SetSeriesColor(0, 0x0000FF);
    m_Chart.SetSeriesColor(1, 0xFFFFFF);
    m_nChartStep = 10;
    m_Chart.SetShiftPixels(m_nChartStep);
    m_Chart.InvalidateCtrl(TRUE);

    for (CKORSkinButton* button : {&m_CancelButton, &m_SaveLogButton})
        button->LoadSkin(0, manager->GetButtonSkinId(), 7);
    for (CKORTextProgressCtrl* bar : {&m_CurrentBar, &m_OverallBar}) {
        bar->SetRange32(0, 10000);
        bar->SetPos(0);
        bar->SetWindowText("0 %");
    }
    m_StartTime.SetTransparent(TRUE);
    m_RemainingTime.SetTransparent(TRUE);
    m_LogList.Init();

    if (m_bThemed) {
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        CString text;
        GetWindowText(text);
        SetCaptionText(text);
    }

    // The current task's label and bar move with the overall ones.
    BindControlFactors(IDC_KTP_CHART, {}, 0, 0, 1, 0.5);
    for (int id : {IDC_KTP_CURRENT_CAPTION, IDC_KTP_OVERALL_CAPTION})
        BindControlFactors(id, {}, 0, 0.5, 0, 0);
    for (int id : {IDC_KTP_CURRENT_BAR, IDC_KTP_OVERALL_BAR})
        BindControlFactors(id, {}, 0, 0.5, 1, 0);
    BindControlFactors(IDC_KTP_LOG_LIST, {}, 0, 0.5, 1, 0.5);
    for (int id : {IDC_KTP_START_CAPTION, IDC_KTP_REMAINING_CAPTION, IDC_KTP_START_TIME, IDC_KTP_REMAINING_TIME})
        BindControlFactors(id, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_KTP_SAVE_LOG, {}, 1, 1, 0, 0);
    BindControlFactors(IDC_KTP_SEPARATOR, {}, 0, 1, 1, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);

    m_hWndSafe = m_hWnd;
    if (FAILED(Start())) {
        ShowMessage("Can't start tasks", MB_OK);
        EndWith(IDCANCEL);
        return TRUE;
    }
    char start[KOR_FILETIME_TEXT_SIZE];
    m_StartTime.SetText(KorFormatFileTime(start, Ticks(GetStartTime()), KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME));
    return TRUE;
}

bool CKORTaskProgressDialog::PostToWindow(UINT message)
{
    const HWND hWnd = m_hWndSafe;
    return hWnd != nullptr && ::PostMessage(hWnd, message, 0, 0) != FALSE;
}

int CKORTaskProgressDialog::MessageBox(LPCSTR lpszText, UINT nType)
{
    if (GetCurrentThreadId() == m_dwUiThread)
        return ShowMessage(lpszText, nType);
    return m_Questions.Ask(lpszText, nType, [this] { return IsCancelRequested(); });
}

LRESULT CKORTaskProgressDialog::OnServeQuestions(WPARAM, LPARAM)
{
    m_Questions.Serve([this](LPCSTR text, UINT type) {
        if (IsCancelRequested())
            return IDCANCEL;
        return ShowMessage(text, type);
    });
    return 0;
}

int CKORTaskProgressDialog::ShowMessage(LPCSTR lpszText, UINT nType)
{
    return AfxMessageBox(lpszText, nType);
}

void CKORTaskProgressDialog::OnReport(const KOR::ReportEntry& entry)
{
    m_Record.AddReport(entry);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnProgress(double current, double overall, LONGLONG* pRemaining)
{
    m_Record.SetProgress(current, overall, pRemaining);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnStepStarted(int seconds)
{
    m_Record.StartCountdown(seconds);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnStepEnded()
{
    m_Record.StopCountdown();
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnCompleted()
{
    m_Record.SetEnd(DISC_PROGRESS_COMPLETED);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnCancelled(int)
{
    m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnFailed(int, int)
{
    // A failed task has ended too: Close, not a cancel question.
    m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::LearnMedia()
{
    auto* pTask = dynamic_cast<Cutlane::CutlaneTask*>(GetCurrentTask());
    if (pTask == nullptr)
        return;
    Cutlane::BurnerGrabber* pGrabber = pTask->GetOperationOwner().activeGrabber;
    if (pGrabber == nullptr)
        return;
    const int mediaType = pGrabber->GetMediaType();
    if (mediaType != 0)
        m_Record.SetMedia(mediaType, Cutlane::GetMediaUnitRate(mediaType));
}

void CKORTaskProgressDialog::OnTransferProgress(int64_t done, int64_t)
{
    if (!m_Record.IsMediaKnown())
        LearnMedia();
    m_Record.AddTransfer(done, NowTicks(), m_nBlockSize);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

void CKORTaskProgressDialog::OnRateReset()
{
    m_Record.AddMarker();
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_KTP_REFRESH);
}

LRESULT CKORTaskProgressDialog::OnRefresh(WPARAM, LPARAM)
{
    Refresh();
    return 0;
}

void CKORTaskProgressDialog::Refresh()
{
    m_bRefreshPosted = false;
    const DiscProgressSnapshot view = m_Record.TakeSnapshot();
    for (const KOR::ReportEntry& entry : view.newReports)
        m_LogList.AddLine(entry.time, entry.text, entry.kind);
    for (const DiscRateEvent& event : view.rateEvents)
        ApplyRateEvent(event);
    for (int event : view.countdownEvents)
        ApplyCountdown(event);
    if (view.hasProgress) {
        if (!m_bHideCurrentTask) {
            m_CurrentBar.SetPos(DiscBarPosition(view.current));
            m_CurrentBar.SetWindowText(DiscBarText(view.current));
        }
        m_OverallBar.SetPos(DiscBarPosition(view.overall));
        m_OverallBar.SetWindowText(DiscBarText(view.overall));
        if (view.remainingKnown) {
            char remaining[KOR_DURATION_TEXT_SIZE];
            m_RemainingTime.SetText(
                KorFormatDuration(remaining, view.remaining > 0 ? view.remaining : 0, KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME),
                TRUE);
        }
        if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
            m_pOwner->SetWindowText(DiscOwnerCaption(view.overall, m_strSavedCaption));
    }
    if (view.state != m_nShownState)
        ShowEnd(view.state);
}

void CKORTaskProgressDialog::ApplyRateEvent(const DiscRateEvent& event)
{
    if (event.mediaType != m_Scale.GetMediaType())
        m_Scale.SetMedia(event.mediaType, event.unitRate);
    ChartSeries& marker = m_Chart.GetSeries(1);
    switch (event.kind) {
    case DiscRateEvent::Restart:
        s_nChartPoints = 0;
        break;
    case DiscRateEvent::Marker: {
        const double rate = m_Chart.GetSeries(0).m_dValue;
        for (double value : {1.0, 0.0}) {
            const double points[2] = {rate, value};
            m_Chart.AppendPoints(points);
        }
        break;
    }
    case DiscRateEvent::Point: {
        DiscRateScale::Change change;
        const double value = m_Scale.Scale(event.kbps, change);
        ApplyChartChange(change);
        CRect client;
        m_Chart.GetClientRect(&client);
        const int step = DiscNextChartStep(++s_nChartPoints, client.Width(), m_nChartStep);
        if (step != m_nChartStep) {
            m_nChartStep = step;
            m_Chart.SetShiftPixels(step);
            m_Chart.InvalidateCtrl(FALSE);
        }
        const double points[2] = {value, marker.m_dValue};
        m_Chart.AppendPoints(points);
        break;
    }
    }
}

void CKORTaskProgressDialog::ApplyChartChange(const DiscRateScale::Change& change)
{
    if (change.setTexts) {
        const CString unit = change.unitText != 0 ? LoadModuleString(change.unitText) : CString();
        m_Chart.SetAxisTexts(unit, "", "");
    }
    if (change.setRange)
        m_Chart.SetRange(0, 0, change.maximum);
}

void CKORTaskProgressDialog::ApplyCountdown(int event)
{
    if (event >= 0 && m_nShownState == DISC_PROGRESS_RUNNING && m_Countdown.Start(event)) {
        SetTimer(kCountdownTimer, 1000, nullptr);
        return;
    }
    m_Countdown.Stop();
    KillTimer(kCountdownTimer);
}

void CKORTaskProgressDialog::OnTimer(UINT_PTR nIDEvent)
{
    CKORResizeableDialog::OnTimer(nIDEvent);
    if (nIDEvent != kCountdownTimer || !m_Countdown.IsRunning())
        return;
    const double percent = m_Countdown.Tick();
    KOR::ReportingObject::BroadcastProgress(percent, percent);
}

void CKORTaskProgressDialog::ShowEnd(int state)
{
    m_nShownState = state;
    m_CancelButton.SetWindowText(LoadModuleString(IDS_KTP_CLOSE));
    m_Countdown.Stop();
    KillTimer(kCountdownTimer);
    m_Scale.Reset();
}

void CKORTaskProgressDialog::OnCancelOrClose()
{
    if (m_bCancelling)
        return;
    Refresh();
    switch (DiscCloseActionOf(m_nShownState)) {
    case DiscCloseAction::AskToCancel:
        if (ShowMessage(LoadModuleString(IDS_KTP_CANCEL_QUESTION), MB_YESNO | MB_ICONQUESTION) != IDYES ||
            m_Record.GetState() != DISC_PROGRESS_RUNNING)
            break;
        m_bCancelling = true;
        {
            CWaitCursor wait;
            Cancel();
            EnableWindow(FALSE);
            WaitForCompletion(INFINITE);
            EnableWindow(TRUE);
        }
        m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
        Refresh();
        m_bCancelling = false;
        break;
    case DiscCloseAction::EndWithCancel:
        EndWith(IDCANCEL);
        break;
    case DiscCloseAction::EndWithOk:
        EndWith(IDOK);
        break;
    }
}

void CKORTaskProgressDialog::EndWith(int nResult)
{
    if (m_bModal) {
        EndDialog(nResult);
        return;
    }
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->PostMessage(WM_KOR_TASKDLG_FINISHED);
}

void CKORTaskProgressDialog::OnSaveLog()
{
    SaveReportLog("");
}

void CKORTaskProgressDialog::OnDestroy()
{
    m_hWndSafe = nullptr;
    m_Questions.Close();
    KillTimer(kCountdownTimer);
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SetWindowText(m_strSavedCaption);
    CKORResizeableDialog::OnDestroy();
}
