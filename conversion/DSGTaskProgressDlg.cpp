#include "DSGTaskProgressDlg.h"

#include "DSGTask.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorTimeText.h>

#include <shellapi.h>

#include <limits>

namespace {

const UINT WM_DSG_REFRESH = WM_APP + 0x310;
const UINT WM_DSG_SERVE_QUESTIONS = WM_APP + 0x311;
const UINT_PTR kCountdownTimer = 0x2532;
const UINT kIconId = 128;
// The task ends a cancelled run within its own limit; this one only keeps a
// task that ignores the cancel from holding the dialog for ever.
const DWORD kCancelWaitMs = 2 * CDSGTask::kCancelWaitMs + 5000;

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

}  // namespace

CDSGTaskManager::CDSGTaskManager(CWnd* pOwner, std::function<bool()> wake)
    : KOR::TaskManager(pOwner, "CDSGTaskManager"), m_Questions(std::move(wake)), m_dwUiThread(GetCurrentThreadId())
{
}

int CDSGTaskManager::MessageBox(LPCSTR lpszText, UINT nType)
{
    if (GetCurrentThreadId() == m_dwUiThread)
        return KOR::TaskManager::MessageBox(lpszText, nType);
    return m_Questions.Ask(lpszText, nType, [this] { return IsCancelRequested(); });
}

IMPLEMENT_DYNAMIC(CDSGTaskProgressDlg, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CDSGTaskProgressDlg, CKORResizeableDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDCANCEL, &CDSGTaskProgressDlg::OnCancelOrClose)
    ON_BN_CLICKED(IDC_DSG_SAVE_LOG, &CDSGTaskProgressDlg::OnSaveLog)
    ON_BN_CLICKED(IDC_DSG_OPEN_TARGET, &CDSGTaskProgressDlg::OnOpenTarget)
    ON_MESSAGE(WM_DSG_REFRESH, &CDSGTaskProgressDlg::OnRefresh)
    ON_MESSAGE(WM_DSG_SERVE_QUESTIONS, &CDSGTaskProgressDlg::OnServeQuestions)
END_MESSAGE_MAP()

CDSGTaskProgressDlg::CDSGTaskProgressDlg(CWnd* pOwner)
    : CKORResizeableDialog(IDD_DSG_TASK_PROGRESS, pOwner),
      CDSGTaskManager(this, [this] { return PostToWindow(WM_DSG_SERVE_QUESTIONS); }),
      m_pOwner(pOwner)
{
}

CDSGTaskProgressDlg::~CDSGTaskProgressDlg()
{
    // The run ends while this object is whole: a worker must not reach a
    // half-destroyed dialog, nor ask a question that nobody serves.
    m_Questions.Close();
    if (GetTaskCount() > 0) {
        Cancel();
        WaitForCompletion(kCancelWaitMs);
    }
}

void CDSGTaskProgressDlg::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    if (m_bBitmapCaption)
        SetCaptionText(m_strTitle);
    if (GetSafeHwnd() != nullptr)
        SetWindowText(m_strTitle);
}

void CDSGTaskProgressDlg::SetTargetFolder(LPCSTR lpszFolder)
{
    m_strTargetFolder = lpszFolder;
}

void CDSGTaskProgressDlg::SetIconInsteadOfHeader(bool bIcon)
{
    m_bIconInsteadOfHeader = bIcon;
}

void CDSGTaskProgressDlg::SetPowerOff(std::unique_ptr<IDSGPowerOff> pPowerOff, int nCountdownSeconds)
{
    m_pPowerOff = std::move(pPowerOff);
    m_nCountdownSeconds = nCountdownSeconds;
}

void CDSGTaskProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DSG_TOP_BITMAP, m_TopBitmap);
    DDX_Control(pDX, IDC_DSG_CURRENT_BAR, m_CurrentBar);
    DDX_Control(pDX, IDC_DSG_OVERALL_BAR, m_OverallBar);
    DDX_Control(pDX, IDC_DSG_LOG_LIST, m_LogList);
    DDX_Control(pDX, IDC_DSG_START_TIME, m_StartTime);
    DDX_Control(pDX, IDC_DSG_REMAINING_TIME, m_RemainingTime);
    DDX_Control(pDX, IDC_DSG_SAVE_LOG, m_SaveLog);
    DDX_Control(pDX, IDC_DSG_OPEN_TARGET, m_OpenTarget);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
    DDX_Control(pDX, IDC_DSG_POWER_OFF, m_PowerOffCheck);
}

BOOL CDSGTaskProgressDlg::OnInitDialog()
{
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) {
        CString caption;
        m_pOwner->GetWindowText(caption);
        m_Model.SetSavedCaption(caption);
    }
    if (m_bIconInsteadOfHeader) {
        if (HICON hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(kIconId) : nullptr) {
            SetIcon(hIcon, TRUE);
            SetIcon(hIcon, FALSE);
        }
    } else {
        m_Header.CreateInDialog(this);
        m_Header.ShiftDialogControls(this);
    }
    CKORResizeableDialog::OnInitDialog();
    CKORVisualManager* manager = CKORVisualManager::GetInstance();
    if (manager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0)
        m_bBitmapCaption = SUCCEEDED(EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1));
    if (!m_strTitle.IsEmpty())
        SetTitle(m_strTitle);

    if (HBITMAP hTop = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_DSG_TOP_BITMAP)))
        m_TopBitmap.SetBitmap(hTop);
    m_StartTime.SetTransparent(TRUE);
    m_RemainingTime.SetTransparent(TRUE);
    for (CKORSkinButton* button : {&m_SaveLog, &m_OpenTarget, &m_CancelButton})
        button->LoadSkin(0, manager->GetButtonSkinId(), 7);
    for (CKORTextProgressCtrl* bar : {&m_CurrentBar, &m_OverallBar}) {
        bar->SetRange32(0, 10000);
        bar->SetPos(0);
        bar->SetWindowText("0 %");
    }
    m_LogList.Init();

    BindControlFactors(IDC_DSG_CURRENT_BAR, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_DSG_OVERALL_BAR, {}, 0, 0, 1, 0);
    BindControlFactors(IDC_DSG_LOG_LIST, {}, 0, 0, 1, 1);
    for (int id : {IDC_DSG_START_CAPTION, IDC_DSG_START_TIME, IDC_DSG_REMAINING_CAPTION, IDC_DSG_REMAINING_TIME,
                   IDC_DSG_POWER_OFF})
        BindControlFactors(id, {}, 0, 1, 0, 0);
    BindControlFactors(IDC_DSG_SEPARATOR, {}, 0, 1, 1, 0);
    for (int id : {IDC_DSG_SAVE_LOG, IDC_DSG_OPEN_TARGET, IDCANCEL})
        BindControlFactors(id, {}, 1, 1, 0, 0);

    m_hWndSafe = m_hWnd;
    if (FAILED(Start())) {
        ShowMessage("Can't start tasks", MB_OK);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    char start[KOR_FILETIME_TEXT_SIZE];
    m_StartTime.SetText(KorFormatFileTime(start, Ticks(GetStartTime()), KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME));
    return TRUE;
}

bool CDSGTaskProgressDlg::PostToWindow(UINT message)
{
    const HWND hWnd = m_hWndSafe;
    return hWnd != nullptr && ::PostMessage(hWnd, message, 0, 0) != FALSE;
}

void CDSGTaskProgressDlg::OnReport(const KOR::ReportEntry& entry)
{
    m_Model.AddReport(entry);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_DSG_REFRESH);
}

void CDSGTaskProgressDlg::OnProgress(double current, double overall, LONGLONG* pRemaining)
{
    m_Model.SetProgress(current, overall, pRemaining, NowTicks() - Ticks(GetStartTime()));
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_DSG_REFRESH);
}

void CDSGTaskProgressDlg::OnCompleted()
{
    m_Model.SetState(DSG_STATE_COMPLETED);
    LONGLONG remaining = 0;
    OnProgress(100, 100, &remaining);
}

void CDSGTaskProgressDlg::OnCancelled(int)
{
    m_Model.SetState(DSG_STATE_ENDED);
    if (!m_bRefreshPosted.exchange(true))
        PostToWindow(WM_DSG_REFRESH);
}

LRESULT CDSGTaskProgressDlg::OnRefresh(WPARAM, LPARAM)
{
    ApplySnapshot();
    return 0;
}

void CDSGTaskProgressDlg::ApplySnapshot()
{
    m_bRefreshPosted = false;
    const DSGProgressSnapshot view = m_Model.TakeSnapshot();
    for (const KOR::ReportEntry& entry : view.newReports)
        m_LogList.AddLine(entry.time, entry.text, entry.kind);
    if (!view.ownerCaption.IsEmpty()) {
        m_CurrentBar.SetPos(view.currentPos);
        m_CurrentBar.SetWindowText(view.currentText);
        m_OverallBar.SetPos(view.overallPos);
        m_OverallBar.SetWindowText(view.overallText);
        m_RemainingTime.SetText(view.remainingText, TRUE);
        if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
            m_pOwner->SetWindowText(view.ownerCaption);
    }
    if (view.state == m_nShownState)
        return;
    m_nShownState = view.state;
    m_CancelButton.SetWindowText(LoadModuleString(IDS_DSG_CLOSE));
    if (view.state == DSG_STATE_COMPLETED) {
        if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
            m_pOwner->SendMessage(WM_DSG_TASKS_COMPLETED);
        if (m_PowerOffCheck.GetCheck() == BST_CHECKED)
            StartPowerOffCountdown();
    }
}

LRESULT CDSGTaskProgressDlg::OnServeQuestions(WPARAM, LPARAM)
{
    m_Questions.Serve([this](LPCSTR text, UINT type) {
        if (IsCancelRequested())
            return IDCANCEL;
        return ShowMessage(text, type);
    });
    return 0;
}

int CDSGTaskProgressDlg::ShowMessage(LPCSTR lpszText, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, AfxGetAppName(), nType);
}

void CDSGTaskProgressDlg::OnCancelOrClose()
{
    if (m_bCancelling)
        return;
    if (m_Countdown.IsRunning()) {
        StopPowerOffCountdown();
        return;
    }
    ApplySnapshot();
    switch (CDSGTaskProgressModel::CloseAction(m_Model.GetState())) {
    case DSGCloseAction::AskToCancel:
        if (ShowMessage(LoadModuleString(IDS_DSG_CANCEL_QUESTION), MB_YESNO | MB_ICONQUESTION) == IDYES &&
            m_Model.GetState() == DSG_STATE_RUNNING)
            CancelRun();
        break;
    case DSGCloseAction::EndWithCancel:
        EndWith(IDCANCEL);
        break;
    case DSGCloseAction::EndWithOk:
        EndWith(IDOK);
        break;
    }
}

void CDSGTaskProgressDlg::CancelRun()
{
    m_bCancelling = true;
    {
        CWaitCursor wait;
        Cancel();
        EnableWindow(FALSE);
        WaitForCompletion(kCancelWaitMs);
        EnableWindow(TRUE);
    }
    OfferToDeleteIncompleteFiles();
    m_Model.SetState(DSG_STATE_ENDED);
    ApplySnapshot();
    m_bCancelling = false;
}

void CDSGTaskProgressDlg::OfferToDeleteIncompleteFiles()
{
    auto* pTask = dynamic_cast<CDSGTask*>(GetCurrentTask());
    if (pTask == nullptr || pTask->GetEncoder() == nullptr)
        return;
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

void CDSGTaskProgressDlg::EndWith(int nResult)
{
    EndDialog(nResult);
}

void CDSGTaskProgressDlg::StartPowerOffCountdown()
{
    m_PowerOffCheck.GetWindowText(m_strPowerOffText);
    m_Countdown.Start(m_nCountdownSeconds);
    m_CancelButton.SetWindowText(LoadModuleString(IDS_DSG_POWER_OFF_STOP));
    ShowCountdown();
    SetTimer(kCountdownTimer, 1000, nullptr);
}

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
    if (nIDEvent != kCountdownTimer) {
        CKORResizeableDialog::OnTimer(nIDEvent);
        return;
    }
    const bool fire = m_Countdown.Tick();
    ShowCountdown();
    if (!fire)
        return;
    StopPowerOffCountdown();
    if (!m_pPowerOff)
        m_pPowerOff = std::make_unique<CDSGSystemPowerOff>();
    m_pPowerOff->PowerOff();
}

void CDSGTaskProgressDlg::OnSaveLog()
{
    SaveReportLog("");
}

void CDSGTaskProgressDlg::OnOpenTarget()
{
    if (!m_strTargetFolder.IsEmpty() && FileExists(m_strTargetFolder))
        ShellExecuteA(m_hWnd, "explore", m_strTargetFolder, nullptr, nullptr, SW_SHOWNORMAL);
}

void CDSGTaskProgressDlg::OnDestroy()
{
    m_hWndSafe = nullptr;
    m_Questions.Close();
    KillTimer(kCountdownTimer);
    m_Countdown.Stop();
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SetWindowText(m_Model.GetSavedCaption());
    CKORResizeableDialog::OnDestroy();
}

void CDSGTaskProgressDlg::OnEncoderProgress(BEProgressInfo info)
{
    if (IsCancelRequested())
        return;
    info.destinationFile[sizeof(info.destinationFile) - 1] = '\0';
    bool newFile = false;
    {
        std::lock_guard<std::mutex> hold(m_directLock);
        newFile = m_strLastDestination != info.destinationFile;
        m_strLastDestination = info.destinationFile;
    }
    if (newFile)
        AddReport(FormatModuleString(IDS_DSG_WRITING_TO, info.destinationFile), KOR::ReportInformation);
    const double overall = info.overallPermille / 10.0;
    LONGLONG remaining = KOR::TaskManager::RemainingTime(NowTicks() - Ticks(GetStartTime()), overall);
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
    CDSGTaskManager::MessageBox("Error occured!!!\nPress OK to proceed.", MB_OK);
}
