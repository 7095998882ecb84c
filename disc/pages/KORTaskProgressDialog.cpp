/*
 * Shows a running burner task: log, rate chart, two progress bars and remaining time. The task
 * manager's callbacks touch no control; they put their data into m_Record and ask for a refresh,
 * upon which ShowRecorded takes one snapshot and applies it to the controls. A one-second timer
 * supplies progress for phases that report none. All open dialogs share the list of dialogs, the
 * chart's point count and the screen saver flag, so construction and destruction have to stay
 * paired.
 */
#include "KORTaskProgressDialog.h"

#include "KORTaskProgressResource.h"

#include <CutlaneBurnerGrabber.h>
#include <KorAppHelpers.h>
#include <KorOpenProgressDialogs.h>
#include <KorTimeText.h>
#include <KorWindowUtils.h>

namespace {

const UINT_PTR kCountdownTimer = 1;
const UINT kIconId = 128;
// A task that ignores the cancel must not keep a closing dialog for ever;
// after this the manager's part ends the worker by force.
const DWORD kDestroyWaitMs = 60000;

// The rate chart's point count, shared by all dialogs.
int s_nChartPoints = 0;
// A progress dialog switched the screen saver off.
bool s_bScreenSaverOff = false;

const KORTaskProgressTemplate kTemplate = {IDD_KOR_TASK_PROGRESS, IDC_KTP_LOG_LIST,   IDC_KTP_CURRENT_BAR,
                                           IDC_KTP_OVERALL_BAR,   IDC_KTP_START_TIME, IDC_KTP_REMAINING_TIME,
                                           IDC_KTP_SAVE_LOG,      IDS_KTP_CLOSE,      IDS_KTP_CANCEL_QUESTION};

// Runs from the end, because RemoveAt moves the later entries down and a forward loop would skip
// one.
void RemoveOpenDialog(CWnd* pDialog)
{
    for (INT_PTR i = KorOpenProgressDialogs.GetSize() - 1; i >= 0; --i)
        if (KorOpenProgressDialogs[i] == pDialog)
            KorOpenProgressDialogs.RemoveAt(i);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKORTaskProgressDialog, CKORTaskProgressDialogBase)

BEGIN_MESSAGE_MAP(CKORTaskProgressDialog, CKORTaskProgressDialogBase)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_KTP_SAVE_LOG, &CKORTaskProgressDialog::OnSaveLog)
END_MESSAGE_MAP()

CKORTaskProgressDialog::CKORTaskProgressDialog(CWnd* pOwner)
    : CKORTaskProgressDialogBase(kTemplate, pOwner, INFINITE),
      Cutlane::CutlaneTaskManager(pOwner, "CutlaneTaskManager"),
      m_Scale(true)
{
    // The dialog is listed before the screen saver is touched, since the destructor uses the list
    // to find the last dialog.
    KorOpenProgressDialogs.Add(this);
    BOOL active = FALSE;
    // Only a screen saver that is active is switched off, so one the user had disabled is not
    // enabled at the end. A second dialog finds it already off and leaves the flag as it is. The
    // last argument 0 keeps the change out of the user's profile.
    if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
        s_bScreenSaverOff = true;
    }
}

CKORTaskProgressDialog::~CKORTaskProgressDialog()
{
    // Must come first: the worker calls this object's overrides and writes to m_Record, so it has
    // to end while both still exist.
    EndRun(GetCurrentTask() != nullptr, kDestroyWaitMs);
    RemoveOpenDialog(this);
    // The test needs this dialog to be off the list already; otherwise the list would never be
    // empty here and the screen saver would stay off.
    if (KorOpenProgressDialogs.IsEmpty() && s_bScreenSaverOff) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
        s_bScreenSaverOff = false;
    }
}

void CKORTaskProgressDialog::PrepareTemplate()
{
    m_Header.m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(kIconId) : nullptr;
    m_Header.m_strTitle = LoadModuleString(IDS_KTP_HEADER_TITLE);
    if (!m_bNoHeader) {
        m_Header.CreateInDialog(this);
        m_Header.ShiftDialogControls(this);
    }
    // The bars are measured after the header has shifted the controls, so the positions are the
    // final ones.
    if (m_bHideCurrentTask) {
        CRect current, overall;
        GetDlgItem(IDC_KTP_CURRENT_BAR)->GetWindowRect(&current);
        GetDlgItem(IDC_KTP_OVERALL_BAR)->GetWindowRect(&overall);
        ScreenToClient(&current);
        ScreenToClient(&overall);
        GetDlgItem(IDC_KTP_CURRENT_BAR)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_KTP_CURRENT_CAPTION)->ShowWindow(SW_HIDE);
        // The offset is the distance between the two bars: with tops at 100 and 140 it is -40,
        // which brings the overall bar to the hidden bar's place.
        KorShiftChildWindows(this, current.top - overall.top, current.top, TRUE);
    }
}

void CKORTaskProgressDialog::InitControls()
{
    if (HasBitmapCaption()) {
        CString text;
        GetWindowText(text);
        SetCaptionText(text);
    }

    CRect chartRect;
    GetDlgItem(IDC_KTP_CHART)->GetWindowRect(&chartRect);
    ScreenToClient(&chartRect);
    m_Chart.Create(WS_CHILD | WS_VISIBLE, chartRect, this, 0);
    if (m_bHideChart)
        m_Chart.ShowWindow(SW_HIDE);
    // The constructor's scale is only a start value; the unit choice is read here, so it must be
    // set before the controls are made.
    m_Scale = DiscRateScale(m_bRateInSpeedUnits);
    DiscRateScale::Change change;
    // A made-up first rate gives the empty chart a range: 1.0 leads to a maximum of 1 in speed
    // units, and 500 to 1000 in KB/s.
    m_Scale.Scale(m_bRateInSpeedUnits ? 1.0 : 500, change);
    ApplyChartChange(change);
    // Series 1 is the marker line, which only takes the values 0 and 1.
    m_Chart.SetRange(1, 0, 1);
    m_Chart.SetAxisTexts(LoadModuleString(IDS_KTP_CHART_TITLE), "", "");
    // The title has just replaced the unit text that the scale believes is shown. Without this
    // call the scale would take the same unit for already set and leave the title there.
    m_Scale.ForgetTexts();
    m_Chart.m_clrBackground = RGB(0, 0, 0);
    // The old brush has to go first, as CreateSolidBrush expects an object without a handle.
    m_Chart.m_brBackground.DeleteObject();
    m_Chart.m_brBackground.CreateSolidBrush(m_Chart.m_clrBackground);
    m_Chart.m_clrGrid = m_crChartGrid;
    // A COLORREF has red in its low byte, so the rate is drawn in red and the markers in white.
    m_Chart.SetSeriesColor(0, 0x0000FF);
    m_Chart.SetSeriesColor(1, 0xFFFFFF);
    m_nChartStep = 10;
    m_Chart.SetShiftPixels(m_nChartStep);
    m_Chart.InvalidateCtrl(TRUE);

    // The current task's label and bar move with the overall ones.
    BindControlFactors(IDC_KTP_CHART, {}, 0, 0, 1, 0.5);
    for (int id : {IDC_KTP_CURRENT_CAPTION, IDC_KTP_OVERALL_CAPTION})
        BindControlFactors(id, {}, 0, 0.5, 0, 0);
    for (int id : {IDC_KTP_CURRENT_BAR, IDC_KTP_OVERALL_BAR})
        BindControlFactors(id, {}, 0, 0.5, 1, 0);
    // Chart and log share the added height by halves, so the rows between them move by half of it
    // and the rows below by all of it.
    BindControlFactors(IDC_KTP_LOG_LIST, {}, 0, 0.5, 1, 0.5);
    for (int id : {IDC_KTP_START_CAPTION, IDC_KTP_REMAINING_CAPTION, IDC_KTP_START_TIME, IDC_KTP_REMAINING_TIME})
        BindControlFactors(id, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_KTP_SAVE_LOG, {}, 1, 1, 0, 0);
    BindControlFactors(IDC_KTP_SEPARATOR, {}, 0, 1, 1, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);
}

// A task may ask from its worker thread; the question is then relayed instead of opening a box on
// that thread.
int CKORTaskProgressDialog::MessageBox(LPCSTR lpszText, UINT nType)
{
    if (IsUiThread())
        return ShowMessage(lpszText, nType);
    return RelayQuestion(lpszText, nType);
}

int CKORTaskProgressDialog::ShowMessage(LPCSTR lpszText, UINT nType)
{
    return AfxMessageBox(lpszText, nType);
}

// As in the callbacks below, the data is recorded before the refresh is requested, so the refresh
// is sure to find it.
void CKORTaskProgressDialog::OnReport(const KOR::ReportEntry& entry)
{
    m_Record.AddReport(entry);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnProgress(double current, double overall, LONGLONG* pRemaining)
{
    m_Record.SetProgress(current, overall, pRemaining);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnStepStarted(int seconds)
{
    m_Record.StartCountdown(seconds);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnStepEnded()
{
    m_Record.StopCountdown();
    RequestRefresh();
}

void CKORTaskProgressDialog::OnCompleted()
{
    m_Record.SetEnd(DISC_PROGRESS_COMPLETED);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnCancelled(int)
{
    m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnFailed(int, int)
{
    // A failed task has ended too: Close, not a cancel question.
    m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
    RequestRefresh();
}

// Without a burner task, an active grabber or a known type nothing is recorded, and the next
// transfer sample tries again.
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
    // The medium is looked up before the sample is added, because the rate event takes along the
    // medium known at that moment.
    if (!m_Record.IsMediaKnown())
        LearnMedia();
    m_Record.AddTransfer(done, NowTicks(), m_nBlockSize);
    RequestRefresh();
}

void CKORTaskProgressDialog::OnRateReset()
{
    m_Record.AddMarker();
    RequestRefresh();
}

// The state comes last, so lines, points and figures that arrived together with the end are still
// shown.
void CKORTaskProgressDialog::ShowRecorded()
{
    const DiscProgressSnapshot view = m_Record.TakeSnapshot();
    AddLogLines(view.newReports);
    for (const DiscRateEvent& event : view.rateEvents)
        ApplyRateEvent(event);
    for (int event : view.countdownEvents)
        ApplyCountdown(event);
    if (view.hasProgress) {
        if (!m_bHideCurrentTask)
            ShowBar(m_CurrentBar, DiscBarPosition(view.current), DiscBarText(view.current));
        ShowBar(m_OverallBar, DiscBarPosition(view.overall), DiscBarText(view.overall));
        // An unknown time leaves the last text standing, and a negative one is shown as 0.
        if (view.remainingKnown) {
            char remaining[KOR_DURATION_TEXT_SIZE];
            m_RemainingTime.SetText(KorFormatDuration(remaining, view.remaining > 0 ? view.remaining : 0,
                                                      KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME),
                                    TRUE);
        }
        ShowOwnerCaption(DiscOwnerCaption(view.overall, GetSavedCaption()));
    }
    ShowState(view.state);
}

void CKORTaskProgressDialog::ApplyRateEvent(const DiscRateEvent& event)
{
    // Events are drawn later than they were recorded, so each is scaled with the medium it carries
    // and not with the latest one.
    if (event.mediaType != m_Scale.GetMediaType())
        m_Scale.SetMedia(event.mediaType, event.unitRate);
    ChartSeries& marker = m_Chart.GetSeries(1);
    switch (event.kind) {
    case DiscRateEvent::Restart:
        // Only the count starts again; a step that has already shrunk stays, since
        // DiscNextChartStep never widens it.
        s_nChartPoints = 0;
        break;
    case DiscRateEvent::Marker: {
        // The last rate is repeated for both points, so the marker rises to 1 and falls back to 0
        // while the rate line stays level.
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
        // The new range or unit must be in place before the point is added, as the value is
        // already scaled for it.
        ApplyChartChange(change);
        CRect client;
        m_Chart.GetClientRect(&client);
        const int step = DiscNextChartStep(++s_nChartPoints, client.Width(), m_nChartStep);
        if (step != m_nChartStep) {
            m_nChartStep = step;
            m_Chart.SetShiftPixels(step);
            m_Chart.InvalidateCtrl(FALSE);
        }
        // The marker series needs a value at each point too, so its last one is carried on.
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
    // Start runs only for a start event on a display still shown as running. A stop (-1), a length
    // of 0 or an ended display all fall through to the stop below. A new start replaces the timer,
    // because the ID is the same.
    if (event >= 0 && GetShownState() == DISC_PROGRESS_RUNNING && m_Countdown.Start(event)) {
        SetTimer(kCountdownTimer, 1000, nullptr);
        return;
    }
    m_Countdown.Stop();
    KillTimer(kCountdownTimer);
}

void CKORTaskProgressDialog::OnTimer(UINT_PTR nIDEvent)
{
    CKORTaskProgressDialogBase::OnTimer(nIDEvent);
    // KillTimer does not take back a WM_TIMER already in the queue, so a late one is dropped here.
    if (nIDEvent != kCountdownTimer || !m_Countdown.IsRunning())
        return;
    const double percent = m_Countdown.Tick();
    // The phase has no finer figures, so one percentage serves as both current and overall
    // progress: a 40-second phase sends 2.5 after its first second.
    KOR::ReportingObject::BroadcastProgress(percent, percent);
}

// The scale forgets medium and peak here, so that the next run's first rate chooses its unit and
// maximum afresh.
void CKORTaskProgressDialog::OnRunEnded(int)
{
    m_Countdown.Stop();
    KillTimer(kCountdownTimer);
    m_Scale.Reset();
}

// Goes by the state on display, so the button does what the user sees; IsRunning asks the record,
// which may have ended before the display shows it.
KorProgressCloseAction CKORTaskProgressDialog::CloseAction() const
{
    return DiscCloseActionOf(GetShownState());
}

bool CKORTaskProgressDialog::IsRunning() const
{
    return m_Record.GetState() == DISC_PROGRESS_RUNNING;
}

void CKORTaskProgressDialog::OnRunCancelled()
{
    // Has no effect on a run that has already completed, since the record keeps its first end.
    m_Record.SetEnd(DISC_PROGRESS_CANCELLED);
}

// A modeless dialog has no modal loop to end, so it tells its owner instead, and m_bEnded limits
// that to one message. The message is posted, not sent, so this call can return before the owner
// handles it. The result code is not passed along.
void CKORTaskProgressDialog::EndWith(int nResult)
{
    if (m_bModal) {
        CKORTaskProgressDialogBase::EndWith(nResult);
        return;
    }
    if (m_bEnded)
        return;
    m_bEnded = true;
    if (CWnd* pOwner = GetProgressOwner())
        pOwner->PostMessage(WM_KOR_TASKDLG_FINISHED);
}

void CKORTaskProgressDialog::OnDestroy()
{
    // The timer belongs to the window and is stopped while the handle is still valid, before the
    // base class cleans up.
    KillTimer(kCountdownTimer);
    CKORTaskProgressDialogBase::OnDestroy();
}
