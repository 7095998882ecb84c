/*
 * Lets the user erase a rewritable disc, or eject it, from a form page. OnErase marks the disc
 * busy, disables the controls and passes an erase-only TaskBurnCreatedTree to StartErase, which
 * runs it in a modeless dialog so that the page still gets messages. The dialog's finish message
 * arrives in WindowProc, which destroys the dialog, enables the controls and clears the busy flag.
 * The flag lives in the page host when there is one, so each way out of an erase has to clear it.
 */
#include "BlankDiscForm.h"

#include "BlankDiscFormResource.h"
#include "DiscPageHost.h"

#include <CutlaneBurnerGrabberEx.h>
#include <CutlaneDevices.h>
#include <CutlaneTasks.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorDriveList.h>
#include <KorTrace.h>
#include <TaskBurnCreatedTree.h>

#include <memory>

namespace {

// Without the application's host the page keeps the flag to itself.
bool s_bDiscBusy = false;

bool IsDiscBusy()
{
    IDiscPageHost* pHost = DiscGetPageHost();
    return pHost != nullptr ? pHost->IsDiscBusy() : s_bDiscBusy;
}

void SetDiscBusy(bool busy)
{
    if (IDiscPageHost* pHost = DiscGetPageHost())
        pHost->SetDiscBusy(busy);
    else
        s_bDiscBusy = busy;
}

LPCSTR ViewClassName(CView* pView)
{
    return pView != nullptr ? pView->GetRuntimeClass()->m_lpszClassName : "NONE";
}

CString WithoutAmpersands(CString text)
{
    // Button texts mark the access key with an ampersand, which would show in a dialog title:
    // "&Quick" becomes "Quick".
    text.Remove('&');
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CBlankDiscForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CBlankDiscForm, CWharfFormView)
    ON_BN_CLICKED(IDC_BLANK_ERASE, &CBlankDiscForm::OnErase)
    ON_BN_CLICKED(IDC_BLANK_EJECT, &CBlankDiscForm::OnEject)
END_MESSAGE_MAP()

CBlankDiscForm::CBlankDiscForm() : CWharfFormView(IDD_BLANK_DISC_FORM)
{
}

CBlankDiscForm::~CBlankDiscForm()
{
    // An open dialog is the sign that this page set the busy flag. Without one the flag may have
    // been set elsewhere and is left alone.
    if (m_pProgress == nullptr)
        return;
    DestroyProgressDialog();
    SetDiscBusy(false);
}

void CBlankDiscForm::DoDataExchange(CDataExchange* pDX)
{
    CWharfFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BLANK_RECORDER_LABEL, m_RecorderLabel);
    DDX_Control(pDX, IDC_BLANK_METHOD_LABEL, m_MethodLabel);
    DDX_Control(pDX, IDC_BLANK_EJECT, m_EjectButton);
    DDX_Control(pDX, IDC_BLANK_ERASE, m_EraseButton);
    DDX_Control(pDX, IDC_BLANK_QUICK, m_QuickButton);
    DDX_Control(pDX, IDC_BLANK_FULL, m_FullButton);
    DDX_Control(pDX, IDC_BLANK_EJECT_AFTER, m_EjectAfterButton);
    DDX_Control(pDX, IDC_BLANK_PROGRESS, m_Progress);
    DDX_KorPhyDriveCombo(pDX, m_RecorderDoc, m_Recorder, IDC_BLANK_RECORDER);
    // DDX_Radio takes the first button of the group and yields an index, so the quick button must
    // stay ahead of the full one: 0 is quick, 1 is full.
    DDX_Radio(pDX, IDC_BLANK_QUICK, m_nMethod);
    DDX_Check(pDX, IDC_BLANK_EJECT_AFTER, m_bEjectAfter);
}

void CBlankDiscForm::OnInitialUpdate()
{
    // The base call comes first, as the member controls must be attached through DoDataExchange
    // before the lines below use them.
    CWharfFormView::OnInitialUpdate();
    const UINT skin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    m_EjectButton.LoadSkin(0, skin, 7);
    m_EraseButton.LoadSkin(0, skin, 7);
    StyleSectionCaption(m_RecorderLabel, IDP_BLANK_RECORDER_HEADING);
    StyleSectionCaption(m_MethodLabel, IDP_BLANK_METHOD_HEADING);
    OnWriterChanged(false);
    m_Progress.SetShowText(TRUE);
    m_Progress.SetRange32(0, 100);
    m_Progress.SetPos(0);
    SetDlgItemText(IDC_BLANK_STATUS, "");
    GetDlgItem(IDC_BLANK_STATUS)->ShowWindow(SW_HIDE);
    m_Progress.ShowWindow(SW_HIDE);
    BindLayoutRules({
        {IDC_BLANK_RECORDER_LABEL, 0, 0, 1, 0},
        {IDC_BLANK_METHOD_LABEL, 0, 0, 1, 0},
        {IDC_BLANK_RECORDER, 0, 0, 1, 0},
        {IDC_BLANK_EJECT, 1, 0, 0, 0},
        {IDC_BLANK_STATUS, 0, 1, 1, 0},
        {IDC_BLANK_PROGRESS, 0, 1, 1, 0},
        {IDC_BLANK_ERASE, 1, 1, 0, 0},
    });
}

void CBlankDiscForm::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    KorTrace(2, "CBlankDiscForm::OnActivateView(%s,Activate(%p)=%s, Deactivate(%p)=%s)\n",
             bActivate ? "Activate" : "Deactivate", static_cast<void*>(pActivateView), ViewClassName(pActivateView),
             static_cast<void*>(pDeactiveView), ViewClassName(pDeactiveView));
    CWharfFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CBlankDiscForm::OnWriterChanged(bool)
{
    // The window handle is tested first because GetCount needs an attached combo box; without one,
    // Erase is simply disabled.
    m_EraseButton.EnableWindow(m_Recorder.GetSafeHwnd() != nullptr && m_Recorder.GetCount() > 0);
}

void CBlankDiscForm::OnEject()
{
    if (IsDiscBusy()) {
        AfxMessageBox(IDS_BLANK_FINISH_FIRST);
        return;
    }
    // Brings the combo's current choice into m_RecorderDoc, which is read next.
    UpdateData(TRUE);
    const DWORD packed = static_cast<DWORD>(m_RecorderDoc.m_nSource);
    if (packed == KOR_NO_DEVICE)
        return;
    BYTE address[4];
    KorUnpackDeviceAddress(packed, address);
    // The holder is local, so the page keeps no hold on the drive between clicks. No task or owner
    // is passed, as this eject runs outside any task.
    Cutlane::GrabberHolder holder;
    if (Cutlane::AcquireGrabber(address, holder, nullptr, nullptr))
        holder.grabber->Eject();
}

void CBlankDiscForm::EnableControls(bool bEnable)
{
    for (UINT id :
         {IDC_BLANK_EJECT, IDC_BLANK_ERASE, IDC_BLANK_RECORDER, IDC_BLANK_QUICK, IDC_BLANK_FULL, IDC_BLANK_EJECT_AFTER})
        GetDlgItem(id)->EnableWindow(bEnable);
    // Has to follow the loop, which enables Erase without regard to the recorder list; this
    // disables it again when the list is empty.
    if (bEnable)
        OnWriterChanged(false);
}

// Reads the text from the chosen button itself, so the dialog's title follows the wording in the
// resource. It relies on m_nMethod being current, which the UpdateData in OnErase sees to.
CString CBlankDiscForm::MethodText()
{
    CString text;
    GetDlgItemText(m_nMethod == 0 ? IDC_BLANK_QUICK : IDC_BLANK_FULL, text);
    return WithoutAmpersands(text);
}

void CBlankDiscForm::OnErase()
{
    UpdateData(TRUE);
    if (IsDiscBusy()) {
        AfxMessageBox(IDS_BLANK_FINISH_FIRST);
        return;
    }
    // Set before the task starts, so that a second Erase or an Eject is refused from this point
    // on.
    SetDiscBusy(true);
    CWaitCursor wait;
    EnableControls(false);
    m_Progress.SetPos(0);
    m_Progress.SetWindowText("0 %");
    SetDlgItemText(IDC_BLANK_STATUS, LoadModuleString(IDS_BLANK_ERASING));

    auto task = std::make_unique<TaskBurnCreatedTree>();
    task->m_nDeviceAddress = static_cast<uint32_t>(m_RecorderDoc.m_nSource);
    IDiscPageHost* pHost = DiscGetPageHost();
    task->m_bUseBUP = pHost != nullptr ? pHost->GetUseBUP() : true;
    task->m_bEject = m_bEjectAfter != FALSE;
    task->m_nWriteSpeed = 0xFFFFFFFF;
    task->m_bEraseOnly = true;
    // Spares only the quick erase its questions; the task still has the user confirm a full one.
    task->m_bEraseWithoutQuestion = true;
    task->m_bQuickErase = m_nMethod == 0;
    // After release this method no longer owns the task: StartErase deletes it or leaves it to the
    // dialog.
    if (!StartErase(task.release())) {
        // Nothing runs: the page is idle again.
        OnStopErase(0, 0);
        SetDiscBusy(false);
    }
}

// Ownership of the task changes at AddTask. If that fails, the task is still this method's to
// delete; once it succeeds, the dialog's manager owns it, so a failed Create must not delete it
// and the unique_ptr disposes of the dialog alone.
bool CBlankDiscForm::StartErase(TaskBurnCreatedTree* pTask)
{
    DestroyProgressDialog();
    auto dialog = std::make_unique<CKORTaskProgressDialog>(this);
    dialog->m_bHideCurrentTask = true;
    dialog->m_bNoHeader = true;
    if (IDiscPageHost* pHost = DiscGetPageHost())
        dialog->m_crChartGrid = pHost->GetChartGridColour();
    const CString description = MethodText();
    dialog->SetTitle(description);
    if (FAILED(dialog->AddTask(pTask, 100, WithoutAmpersands(LoadModuleString(IDS_BLANK_TASK_NAME)), description))) {
        delete pTask;
        return false;
    }
    dialog->m_bModal = false;
    if (!dialog->Create(IDD_KOR_TASK_PROGRESS, this))
        return false;
    // The members are set only after Create has succeeded, so a non-null m_pProgress means a
    // dialog that was really opened.
    m_pProgress = dialog.release();
    m_pTask = pTask;
    m_pProgress->ShowWindow(SW_SHOW);
    m_currentDialog.emplace(m_pProgress);
    return true;
}

// The window goes first, then the scope that names the dialog, and the object last, so the scope
// does not outlast what it points to. Calling this with no dialog does nothing.
void CBlankDiscForm::DestroyProgressDialog()
{
    if (m_pProgress == nullptr)
        return;
    if (m_pProgress->GetSafeHwnd() != nullptr)
        m_pProgress->DestroyWindow();
    m_currentDialog.reset();
    delete m_pProgress;
    m_pProgress = nullptr;
    m_pTask = nullptr;
}

// Resets the controls only; the busy flag and the dialog are left to the caller.
LRESULT CBlankDiscForm::OnStopErase(WPARAM, LPARAM)
{
    SetDlgItemText(IDC_BLANK_STATUS, LoadModuleString(IDS_BLANK_COMPLETED));
    EnableControls(true);
    return 0;
}

LRESULT CBlankDiscForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KOR_TASKDLG_FINISHED) {
        // A finish message that comes when the dialog is already gone is ignored, so the page is
        // not reset twice.
        if (m_pProgress == nullptr)
            return 0;
        DestroyProgressDialog();
        OnStopErase(0, 0);
        SetDiscBusy(false);
        return 1;
    }
    // Compared with an if because the id of a registered message is known only at run time.
    if (message == Cutlane::s_uiRegMsgStopErase)
        return OnStopErase(wParam, lParam);
    return CWharfFormView::WindowProc(message, wParam, lParam);
}
