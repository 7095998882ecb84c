/*
 * Shows a conversion run and is its task manager in one object. OnReport, OnProgress, OnCompleted
 * and OnCancelled record into m_Model and request a refresh; ShowRecorded then draws from a
 * snapshot, so recording does not touch the controls. A completed run notifies the owner and, with
 * the box ticked, starts a countdown that a timer drives to the power-off; a cancelled one offers
 * to delete its unfinished output. OnEncoderProgress, OnEncodingFinished and OnEncoderError are a
 * second way in, which takes the encoder's reports without a CDSGTask.
 */
#include "DSGTaskProgressDlg.h"

#include "DSGTask.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>

#include <shellapi.h>

namespace {

const UINT_PTR kCountdownTimer = 0x2532;
const UINT kIconId = 128;
// The task ends a cancelled run within its own limit; this one only keeps a
// task that ignores the cancel from holding the dialog for ever.
const DWORD kCancelWaitMs = 2 * CDSGTask::kCancelWaitMs + 5000;

const KORTaskProgressTemplate kTemplate = {IDD_DSG_TASK_PROGRESS, IDC_DSG_LOG_LIST,   IDC_DSG_CURRENT_BAR,
                                           IDC_DSG_OVERALL_BAR,   IDC_DSG_START_TIME, IDC_DSG_REMAINING_TIME,
                                           IDC_DSG_SAVE_LOG,      IDS_DSG_CLOSE,      IDS_DSG_CANCEL_QUESTION};

}  // namespace

IMPLEMENT_DYNAMIC(CDSGTaskProgressDlg, CKORTaskProgressDialogBase)

BEGIN_MESSAGE_MAP(CDSGTaskProgressDlg, CKORTaskProgressDialogBase)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DSG_SAVE_LOG, &CDSGTaskProgressDlg::OnSaveLog)
    ON_BN_CLICKED(IDC_DSG_OPEN_TARGET, &CDSGTaskProgressDlg::OnOpenTarget)
END_MESSAGE_MAP()

CDSGTaskProgressDlg::CDSGTaskProgressDlg(CWnd* pOwner)
    : CKORTaskProgressDialogBase(kTemplate, pOwner, kCancelWaitMs), CDSGTaskManager(this)
{
}

CDSGTaskProgressDlg::~CDSGTaskProgressDlg()
{
    // The run is ended in the destructor's body, while the members and overrides of this class
    // still exist for calls that a task may make until it stops.
    EndRun(GetTaskCount() > 0, kCancelWaitMs);
}

void CDSGTaskProgressDlg::SetTargetFolder(LPCSTR lpszFolder)
{
    m_strTargetFolder = lpszFolder;
}

void CDSGTaskProgressDlg::SetIconInsteadOfHeader(bool bIcon)
{
    m_bIconInsteadOfHeader = bIcon;
}

// Takes ownership. With null, OnTimer creates the system's power-off when the countdown fires.
void CDSGTaskProgressDlg::SetPowerOff(std::unique_ptr<IDSGPowerOff> pPowerOff, int nCountdownSeconds)
{
    m_pPowerOff = std::move(pPowerOff);
    m_nCountdownSeconds = nCountdownSeconds;
}

int CDSGTaskProgressDlg::MessageBox(LPCSTR lpszText, UINT nType)
{
    // Other threads have their question relayed and get the answer as the return value. A caller
    // must not hold a lock that the user-interface thread may need meanwhile.
    if (IsUiThread())
        return KOR::TaskManager::MessageBox(lpszText, nType);
    return RelayQuestion(lpszText, nType);
}

void CDSGTaskProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORTaskProgressDialogBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DSG_TOP_BITMAP, m_TopBitmap);
    DDX_Control(pDX, IDC_DSG_OPEN_TARGET, m_OpenTarget);
    DDX_Control(pDX, IDC_DSG_POWER_OFF, m_PowerOffCheck);
}

void CDSGTaskProgressDlg::PrepareTemplate()
{
    m_Model.SetSavedCaption(GetSavedCaption());
    // The icon replaces the header altogether: if it cannot be loaded, the header is not created
    // either.
    if (m_bIconInsteadOfHeader) {
        if (HICON hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(kIconId) : nullptr) {
            SetIcon(hIcon, TRUE);
            SetIcon(hIcon, FALSE);
        }
    } else {
        m_Header.CreateInDialog(this);
        m_Header.ShiftDialogControls(this);
    }
}

void CDSGTaskProgressDlg::InitControls()
{
    if (HBITMAP hTop = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_DSG_TOP_BITMAP)))
        m_TopBitmap.SetBitmap(hTop);
    m_OpenTarget.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);

    BindControlFactors(IDC_DSG_CURRENT_BAR, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_DSG_OVERALL_BAR, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_DSG_LOG_LIST, {}, 0, 0, 1, 1);
    for (int id : {IDC_DSG_START_CAPTION, IDC_DSG_START_TIME, IDC_DSG_REMAINING_CAPTION, IDC_DSG_REMAINING_TIME,
                   IDC_DSG_POWER_OFF})
        BindControlFactors(id, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_DSG_SEPARATOR, {}, 0, 1, 1, 0);
    for (int id : {IDC_DSG_SAVE_LOG, IDC_DSG_OPEN_TARGET, IDCANCEL})
        BindControlFactors(id, {}, 1, 1, 0, 0);
}

void CDSGTaskProgressDlg::OnReport(const KOR::ReportEntry& entry)
{
    m_Model.AddReport(entry);
    RequestRefresh();
}

void CDSGTaskProgressDlg::OnProgress(double current, double overall, LONGLONG* pRemaining)
{
    m_Model.SetProgress(current, overall, pRemaining, ElapsedTicks());
    RequestRefresh();
}

void CDSGTaskProgressDlg::OnCompleted()
{
    // The state is set before OnProgress requests the refresh, so the drawing that follows finds
    // both the completed state and the full bars.
    m_Model.SetState(DSG_STATE_COMPLETED);
    LONGLONG remaining = 0;
    OnProgress(100, 100, &remaining);
}

void CDSGTaskProgressDlg::OnCancelled(int)
{
    m_Model.SetState(DSG_STATE_ENDED);
    RequestRefresh();
}

void CDSGTaskProgressDlg::ShowRecorded()
{
    const DSGProgressSnapshot view = m_Model.TakeSnapshot();
    AddLogLines(view.newReports);
    // With an empty owner caption the bars, time and caption stay as they are; log lines and state
    // are still shown.
    if (!view.ownerCaption.IsEmpty()) {
        ShowBar(m_CurrentBar, view.currentPos, view.currentText);
        ShowBar(m_OverallBar, view.overallPos, view.overallText);
        m_RemainingTime.SetText(view.remainingText, TRUE);
        ShowOwnerCaption(view.ownerCaption);
    }
    ShowState(view.state);
}

void CDSGTaskProgressDlg::OnRunEnded(int state)
{
    // After a cancel the state is DSG_STATE_ENDED, so neither the owner's message nor the
    // power-off follows.
    if (state != DSG_STATE_COMPLETED)
        return;
    // SendMessage returns only after the owner has handled the message, so the countdown does not
    // start before that.
    if (CWnd* pOwner = GetProgressOwner())
        pOwner->SendMessage(WM_DSG_TASKS_COMPLETED);
    if (m_PowerOffCheck.GetCheck() == BST_CHECKED)
        StartPowerOffCountdown();
}

KorProgressCloseAction CDSGTaskProgressDlg::CloseAction() const
{
    return CDSGTaskProgressModel::CloseAction(m_Model.GetState());
}

bool CDSGTaskProgressDlg::IsRunning() const
{
    return m_Model.GetState() == DSG_STATE_RUNNING;
}

int CDSGTaskProgressDlg::ShowMessage(LPCSTR lpszText, UINT nType)
{
    // Goes straight to the system function with this dialog as parent, without the thread test and
    // relay of MessageBox above.
    return ::MessageBoxA(m_hWnd, lpszText, AfxGetAppName(), nType);
}

bool CDSGTaskProgressDlg::TakeCancelClick()
{
    // During the countdown the button means stop: the click is used up here, and true tells the
    // caller so. Otherwise the click is left to the caller.
    if (!m_Countdown.IsRunning())
        return false;
    StopPowerOffCountdown();
    return true;
}

void CDSGTaskProgressDlg::OnRunCancelled()
{
    // The question comes first, so the model takes the ended state only after the user has
    // answered.
    OfferToDeleteIncompleteFiles();
    m_Model.SetState(DSG_STATE_ENDED);
}

void CDSGTaskProgressDlg::OfferToDeleteIncompleteFiles()
{
    // A task of another type gives null here, and nothing is offered.
    auto* pTask = dynamic_cast<CDSGTask*>(GetCurrentTask());
    if (pTask == nullptr || pTask->GetEncoder() == nullptr)
        return;
    // The list is taken once, so the files deleted below are exactly those named in the question.
    const std::vector<CString> files = pTask->GetIncompleteFiles();
    if (files.empty())
        return;
    CString names;
    for (const CString& file : files)
        names += "\n" + file;
    if (ShowMessage(FormatModuleString(IDS_DSG_DELETE_QUESTION, static_cast<LPCSTR>(names)),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (const CString& file : files)
        DeleteFileA(file);
}

void CDSGTaskProgressDlg::StartPowerOffCountdown()
{
    // Saved before ShowCountdown overwrites it; StopPowerOffCountdown puts it back.
    m_PowerOffCheck.GetWindowText(m_strPowerOffText);
    m_Countdown.Start(m_nCountdownSeconds);
    m_CancelButton.SetWindowText(LoadModuleString(IDS_DSG_POWER_OFF_STOP));
    ShowCountdown();
    // The interval must stay one second, the unit Tick counts in. A start at 3 shows 3, 2, 1 and
    // fires on the third tick; a start at 0 still waits one second.
    SetTimer(kCountdownTimer, 1000, nullptr);
}

// Serves both the user's stop and the firing. It restores the text that StartPowerOffCountdown
// saved, so it must not run without a start before it.
void CDSGTaskProgressDlg::StopPowerOffCountdown()
{
    KillTimer(kCountdownTimer);
    m_Countdown.Stop();
    m_PowerOffCheck.SetCheck(BST_UNCHECKED);
    m_PowerOffCheck.SetWindowText(m_strPowerOffText);
    m_CancelButton.SetWindowText(LoadModuleString(IDS_DSG_CLOSE));
}

void CDSGTaskProgressDlg::ShowCountdown()
{
    m_PowerOffCheck.SetWindowText(FormatModuleString(IDS_DSG_POWER_OFF_COUNTDOWN, m_Countdown.GetSecondsLeft()));
}

void CDSGTaskProgressDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Timers other than the countdown's belong to the base class and must reach it.
    if (nIDEvent != kCountdownTimer) {
        CKORTaskProgressDialogBase::OnTimer(nIDEvent);
        return;
    }
    const bool fire = m_Countdown.Tick();
    ShowCountdown();
    if (!fire)
        return;
    // The timer is removed before the request, so the power-off is asked for once, whatever the
    // answer.
    StopPowerOffCountdown();
    if (!m_pPowerOff)
        m_pPowerOff = std::make_unique<CDSGSystemPowerOff>();
    m_pPowerOff->PowerOff();
}

void CDSGTaskProgressDlg::OnOpenTarget()
{
    // Without a folder, or when it no longer exists, the button does nothing.
    if (!m_strTargetFolder.IsEmpty() && FileExists(m_strTargetFolder))
        ShellExecuteA(m_hWnd, "explore", m_strTargetFolder, nullptr, nullptr, SW_SHOWNORMAL);
}

void CDSGTaskProgressDlg::OnDestroy()
{
    // Closing the window also ends a countdown in progress, so no power-off follows it.
    KillTimer(kCountdownTimer);
    m_Countdown.Stop();
    CKORTaskProgressDialogBase::OnDestroy();
}

void CDSGTaskProgressDlg::OnEncoderProgress(BEProgressInfo info)
{
    if (IsCancelRequested())
        return;
    info.destinationFile[sizeof(info.destinationFile) - 1] = '\0';
    bool newFile = false;
    {
        // The lock covers just the comparison and the store; the report is added after its
        // release.
        std::lock_guard<std::mutex> hold(m_directLock);
        newFile = m_strLastDestination != info.destinationFile;
        m_strLastDestination = info.destinationFile;
    }
    if (newFile)
        AddReport(FormatModuleString(IDS_DSG_WRITING_TO, info.destinationFile), KOR::ReportInformation);
    // Permille to percent, the scale on which OnCompleted passes 100; 455 becomes 45.5.
    const double overall = info.overallPermille / 10.0;
    LONGLONG remaining = KOR::TaskManager::RemainingTime(ElapsedTicks(), overall);
    OnProgress(info.jobPermille / 10.0, overall, &remaining);
}

void CDSGTaskProgressDlg::OnEncodingFinished()
{
    if (!IsCancelRequested())
        AddReportFromResource(IDS_DSG_ENCODING_FINISHED, KOR::ReportInformation);
}

void CDSGTaskProgressDlg::OnEncoderError(BEErrorInfo)
{
    AddReportFromResource(IDS_DSG_ENCODING_ERROR, KOR::ReportError);
    // The qualified name calls this class's own version without virtual dispatch, so a call from
    // another thread is relayed.
    CDSGTaskProgressDlg::MessageBox("Error occured!!!\nPress OK to proceed.", MB_OK);
}
