/*
 * Shows the task pane and turns its commands into page switches, dialogs and started programs.
 * BuildTaskPane adds each offered view to the model with an empty page slot; the page itself is
 * made later, either by a chain of posted messages or at once when GetPage or SwitchToView needs
 * it. Both ways end in PageIndexOf, whose flag on the slot keeps nested calls from making a page
 * twice. The main frame's splitter receives the pages, so it must exist before the first one is
 * made.
 */
#include "TasksPaneView.h"

#include "AboutDialogRun.h"
#include "AppProfileKeys.h"
#include "MainFrame.h"
#include "ShellLauncher.h"
#include "TonwharfApp.h"
#include "ViewTable.h"
#include "res/BravikResource.h"

#include <KORVersionResource.h>
#include <KorAboutDialog.h>
#include <KorAppHelpers.h>
#include <KorTrace.h>
#include <StationOnlineSearchDlg.h>

#include <utility>

// Set and cleared by the view's constructor and destructor on the main thread.
CTasksPaneView* g_pTasksPaneView = nullptr;

namespace {

struct SwitchCommand
{
    UINT nCommand;
    int nView;
};

// Several commands may open the same view, as the two radio commands do. A command needs a row
// here and an entry in the message map to work.
const SwitchCommand kSwitchCommands[] = {
    {ID_TASK_RADIO_RECORDER, VIEW_RADIO},
    {ID_TASK_INTERNET_RADIO, VIEW_RADIO},
    {ID_TASK_CAPTURE, VIEW_CAPTURE},
    {ID_TASK_EDIT_AUDIO, VIEW_EDIT},
    {ID_TASK_CONVERT, VIEW_CONVERT},
    {ID_TASK_COPY_CD, VIEW_CONVERT},
    {ID_TASK_CONVERT_AUDIO, VIEW_CONVERT_AUDIO},
    {ID_TASK_RECORD_DISC, VIEW_RECORD_DISC},
    {ID_TASK_ERASE_RW, VIEW_ERASE_RW},
    {ID_TASK_EXTRACT, VIEW_EXTRACT},
    {ID_TASK_GENERAL, VIEW_GENERAL_SETTINGS},
    {ID_TASK_VIEW, VIEW_MANAGE_VIEWS},
    {ID_TASK_UPDATE, VIEW_UPDATE},
};

const int kTasksPaneWidth = 205;
const UINT kTasksPaneId = 0xE000;
// The control-bar bits of the tasks pane's style (MFC's CBRS_ALIGN_LEFT,
// CBRS_BORDER_RIGHT and CBRS_HIDE_INPLACE).
const DWORD kBarAlignLeft = 0x1000;
const DWORD kBarBorderRight = 0x0400;
const DWORD kBarHideInPlace = 0x0008;
const DWORD kTasksPaneStyle = WS_CHILD | WS_VISIBLE | kBarAlignLeft | kBarBorderRight | kBarHideInPlace;
// The sum is 0x40000000 for the child style, 0x10000000 for visible, and 0x1000, 0x0400 and 0x0008
// for the bar bits.
static_assert(kTasksPaneStyle == 0x50001408, "the tasks pane's style");
// The codec family's and the partner firm's pages in the about dialog.
const char kCodecFamilyAddress[] = "http://www.qvm2.org/";
const char kPartnerAddress[] = "http://www.pellworth-media.com/partners/";
const UINT kCodecLogo = 228;
const UINT kPartnerLogo = 28090;
// The internet-radio portal and the maker's station portal.
const char kRadioPortalAddress[] = "http://radio.pellworth-media.com/";
const char kStationPortalAddress[] = "http://www.pellworth-media.com/stations/";

}  // namespace

IMPLEMENT_DYNCREATE(CTasksPaneView, CView)

namespace {

// Posted to the view until every page is made.
const UINT WM_CREATE_NEXT_PAGE = WM_APP + 1;
// Posted to the view when a page was made.
const UINT WM_PAGE_MADE = WM_APP + 3;

}  // namespace

// ON_COMMAND_EX passes the command's number to its handler, which lets one function serve the
// switching commands.
BEGIN_MESSAGE_MAP(CTasksPaneView, CView)
    ON_WM_SIZE()
    ON_WM_MOUSEACTIVATE()
    ON_COMMAND_EX(ID_TASK_RADIO_RECORDER, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_INTERNET_RADIO, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_CAPTURE, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_EDIT_AUDIO, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_CONVERT, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_COPY_CD, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_CONVERT_AUDIO, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_RECORD_DISC, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_ERASE_RW, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_EXTRACT, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_GENERAL, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_VIEW, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND_EX(ID_TASK_UPDATE, &CTasksPaneView::OnSwitchCommand)
    ON_COMMAND(ID_TASK_HELP, &CTasksPaneView::OnHelpTask)
    ON_COMMAND(ID_TASK_ABOUT, &CTasksPaneView::OnAboutTask)
    ON_COMMAND(ID_TASK_PLAYER, &CTasksPaneView::OnPlayerTask)
    ON_COMMAND(ID_TASK_MEDIA_PLAYER, &CTasksPaneView::OnMediaPlayerTask)
    ON_COMMAND(ID_TASK_WAIT, &CTasksPaneView::OnWaitTask)
    ON_COMMAND(ID_TASK_LABEL_EDITOR, &CTasksPaneView::OnLabelEditorTask)
    ON_COMMAND(ID_TASK_RADIO_PORTAL, &CTasksPaneView::OnRadioPortalTask)
    ON_COMMAND(ID_TASK_STATION_PORTAL, &CTasksPaneView::OnStationPortalTask)
    ON_COMMAND(ID_TASK_ONLINE_SEARCH, &CTasksPaneView::OnOnlineSearchTask)
    ON_MESSAGE(WM_CREATE_NEXT_PAGE, &CTasksPaneView::OnCreateNextPage)
    ON_MESSAGE(WM_PAGE_MADE, &CTasksPaneView::OnPageMade)
END_MESSAGE_MAP()

CTasksPaneView::CTasksPaneView()
    : m_Programs(HKEY_CLASSES_ROOT, GetExeFolder()), m_pMainFrame(static_cast<CMainFrame*>(AfxGetApp()->m_pMainWnd))
{
    // The main frame was taken from m_pMainWnd in the initialiser and cast without a check, so the
    // application must have set it before this view is created.
    g_pTasksPaneView = this;
    if (m_BottomPicture.LoadBitmap(IDB_TASKPANE_BOTTOM)) {
        BITMAP info = {};
        m_BottomPicture.GetBitmap(&info);
        m_nPictureWidth = info.bmWidth;
        m_nPictureHeight = info.bmHeight;
    }
}

void CTasksPaneView::SetBottomPicture(UINT nBitmapId)
{
    // Loaded into a local object first, so a failed load leaves the picture in use untouched.
    CBitmap picture;
    if (!picture.LoadBitmap(nBitmapId))
        return;
    m_BottomPicture.DeleteObject();
    // Detach hands the bitmap over; otherwise the local object would delete it on return. The old
    // bitmap is deleted first because Attach needs an empty object.
    m_BottomPicture.Attach(picture.Detach());
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

CTasksPaneView::~CTasksPaneView()
{
    g_pTasksPaneView = nullptr;
}

void CTasksPaneView::BuildTaskPane()
{
    // The first width is 0 when a start view is set, else 205; OnSize later fits the control to
    // this view.
    int nWidth = TonwharfGetApp()->m_nStartView != -1 ? 0 : kTasksPaneWidth;
    m_TasksPane.Create(nullptr, this, CRect(0, 0, nWidth, 0), kTasksPaneId, kTasksPaneStyle);
    m_TasksPane.SetIconsList(IDB_TASK_ICONS, 16, RGB(255, 0, 255));
    m_TasksPane.EnableWorkAreaPainting(TRUE);
    // The views are all in the model before the first page can be made, since pages are made only
    // from posted messages or on request.
    for (const OfferedView& offered : g_OfferedViews)
        AddView(offered.nGroup, offered.nView);
    RebuildTaskPane();
    MakeRemainingPages();
}

void CTasksPaneView::MakeRemainingPages()
{
    // Posted and not called, so the caller finishes first and the pages are made from the message
    // loop.
    PostMessage(WM_CREATE_NEXT_PAGE);
}

// The task's page index names the view's page slot.
int CTasksPaneView::AddView(int nGroup, int nView)
{
    // The factory only reserves a slot and makes no window. The index stored in the task is the
    // slot's position, which differs from the splitter's index. The control shows the new task
    // after the next RebuildTaskPane.
    return m_Model.AddView(nGroup, nView, [this](CRuntimeClass* pPageClass) {
        m_PageSlots.push_back({pPageClass});
        return static_cast<int>(m_PageSlots.size()) - 1;
    });
}

void CTasksPaneView::RemoveView(int nGroup, int nView)
{
    // The page slot stays where it is: taking it out would shift the positions that other tasks
    // have stored.
    if (m_Model.RemoveView(nGroup, nView))
        RebuildTaskPane();
}

// Gives the splitter's index of the slot's page and makes the page on the first call. A failed
// making leaves the index at -1, so a later call tries again.
int CTasksPaneView::PageIndexOf(PageSlot& slot)
{
    // A page in making has no index yet, and a step nested in its making must not make it again.
    if (slot.nSplitterIndex != -1 || slot.bMaking)
        return slot.nSplitterIndex;
    slot.bMaking = true;
    // A counter and not a flag, because making one page can run code that makes another.
    ++m_nPagesInMaking;
    // Hidden until switched to, also the first: a page shows only after its initial update.
    CKORSplitterWnd& splitter = *m_pMainFrame->m_pSplitter;
    const int nIndex = splitter.AddHiddenView(slot.pPageClass);
    // Made after every task was added: the page sees them all.
    if (nIndex != -1)
        splitter.GetView(nIndex)->SendMessage(WM_INITIALUPDATE);
    // Stored only after the initial update, so nested calls get -1 until the page is ready.
    slot.nSplitterIndex = nIndex;
    slot.bMaking = false;
    --m_nPagesInMaking;
    // What waited for the making goes on from the message loop.
    PostMessage(WM_PAGE_MADE);
    return nIndex;
}

int CTasksPaneView::PageIndexOf(const TaskRecord& task)
{
    return task.nPageIndex != -1 ? PageIndexOf(m_PageSlots[static_cast<size_t>(task.nPageIndex)]) : -1;
}

// May make the page as a side effect. Null for a view that is not in the model, has no page, could
// not get one, or whose page is still being made.
CWnd* CTasksPaneView::GetPage(int nView)
{
    TaskRecord* pTask = m_Model.FindTask(nView);
    const int nPage = pTask != nullptr ? PageIndexOf(*pTask) : -1;
    return nPage != -1 ? m_pMainFrame->m_pSplitter->GetView(nPage) : nullptr;
}

LRESULT CTasksPaneView::OnCreateNextPage(WPARAM, LPARAM)
{
    // The start view goes before the remaining pages, and only if nothing was switched to
    // meanwhile.
    if (m_nPendingStartView != -1) {
        // Cleared before switching, so a step that runs nested in the switch does not handle it
        // again.
        const int nView = std::exchange(m_nPendingStartView, -1);
        if (m_nCurrentView == -1)
            SwitchToView(nView);
        PostMessage(WM_CREATE_NEXT_PAGE);
        return 0;
    }
    // Posted steps come before painting: what waits to be painted (a pop-up
    // opened meanwhile) paints first, not only once every page is made.
    MSG paint;
    // The filter takes paint messages only; input stays in the queue for the main loop.
    while (::PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageA(&paint);
    // A page that cannot be made is left to its task: tried again by the loop,
    // it would keep the queue full of posted messages, and no window of the
    // thread would paint again.
    for (PageSlot& slot : m_PageSlots) {
        if (slot.nSplitterIndex == -1 && !slot.bTriedFromLoop) {
            // Set before the making, so a nested step passes over this slot and goes on to the
            // next.
            slot.bTriedFromLoop = true;
            PageIndexOf(slot);
            // One page per step, so the message loop gets its turn between pages. With three
            // untried slots, three steps each try one and the fourth finds none, posts nothing and
            // ends the chain.
            PostMessage(WM_CREATE_NEXT_PAGE);
            break;
        }
    }
    return 0;
}

// Arrives after a making has ended, also a failed one, so that what was held back is not left
// waiting.
LRESULT CTasksPaneView::OnPageMade(WPARAM, LPARAM)
{
    TonwharfGetApp()->ActOnPendingActivations();
    return 0;
}

void CTasksPaneView::RebuildTaskPane()
{
    // Hidden during the rebuild so that the half-filled pane is not seen.
    ShowWindow(SW_HIDE);
    // The highlight is named by handles that the rebuild replaces, so it is cleared before the
    // groups go.
    m_TasksPane.SetHighlightedTask(-1, -1);
    m_TasksPane.RemoveAllGroups(FALSE);
    TaskPaneSink sink;
    sink.isHidden = [this](int nView) { return IsViewHidden(nView); };
    sink.addGroup = [this](const TaskGroup& group) {
        return m_TasksPane.AddGroup(group.strTitle, FALSE, FALSE, nullptr);
    };
    sink.addTask = [this](int nGroupHandle, const TaskRecord& task) {
        return m_TasksPane.AddTask(nGroupHandle, task.strName, task.nIcon, task.nCommandId, 0);
    };
    m_Model.Rebuild(sink);
    m_TasksPane.RecalcLayout();
    ShowWindow(SW_SHOW);
}

bool CTasksPaneView::IsViewHidden(int nView) const
{
    CTonwharfApp* pApp = TonwharfGetApp();
    // Without a CHM or PDF help file the help view is hidden whatever its setting says.
    if (nView == VIEW_HELP && pApp->GetChmHelpPath().IsEmpty() && pApp->GetPdfHelpPath().IsEmpty())
        return true;
    const ViewTableRow* pRow = GetViewRow(nView);
    // Only the value 1 hides a view. A missing setting reads as 0 and shows it, and a view without
    // a table row counts as shown.
    return pRow != nullptr && pApp->GetProfileInt(kAppRootSection, pRow->lpszHideSetting, 0) == 1;
}

// Fails for a view that is not in the model. Answers E_PENDING while the view's page is being
// made, S_FALSE when it has no page and S_OK once the page is shown.
HRESULT CTasksPaneView::SwitchToView(int nView)
{
    int nGroupHandle = -1;
    int nTaskHandle = -1;
    TaskRecord* pTask = m_Model.FindTask(nView, &nGroupHandle, &nTaskHandle);
    if (pTask == nullptr)
        return TraceHResult("VelmoraTasksPaneView", 839, E_FAIL);
    // Tested before anything is changed, so a refused switch leaves the current and previous view
    // as they were.
    if (pTask->nPageIndex != -1 && m_PageSlots[static_cast<size_t>(pTask->nPageIndex)].bMaking)
        return E_PENDING;
    // Both are set before the page is made, so code that runs during the making already finds the
    // new view as the current one.
    m_nPreviousView = m_nCurrentView;
    m_nCurrentView = nView;

    const int nPage = PageIndexOf(*pTask);
    if (nPage == -1) {
        // Without a page the highlight goes to the radio task, if it is in the pane. The call
        // overwrites both handles with those of that task.
        if (m_Model.FindTask(VIEW_RADIO, &nGroupHandle, &nTaskHandle) != nullptr && nGroupHandle >= 0 &&
            nTaskHandle >= 0)
            m_TasksPane.SetHighlightedTask(nGroupHandle, nTaskHandle);
        return S_FALSE;
    }
    // Written only once a page exists, so a view without one is not stored as the last view.
    AfxGetApp()->WriteProfileInt(kAppRootSection, kAppLastViewKey, nView);
    CKORSplitterWnd& splitter = *m_pMainFrame->m_pSplitter;
    splitter.SwitchView(nPage);
    // The page takes the second pane: row 0, column 1 side by side, otherwise row 1, column 0.
    int nRow = splitter.m_bSideBySide ? 0 : 1;
    int nCol = splitter.m_bSideBySide ? 1 : 0;
    m_pMainFrame->SetActiveView(static_cast<CView*>(splitter.GetPane(nRow, nCol)), TRUE);
    // A hidden task has handle -1; its page can still be shown, but there is nothing to highlight.
    if (nGroupHandle >= 0 && nTaskHandle >= 0)
        m_TasksPane.SetHighlightedTask(nGroupHandle, nTaskHandle);
    return S_OK;
}

// SwitchToView makes the view just left the previous one, so a second call goes back again: from
// view 5 with 3 before it, the first call opens 3 and the next opens 5.
HRESULT CTasksPaneView::SwitchToPreviousView()
{
    if (m_nPreviousView == -1)
        return TraceHResult("VelmoraTasksPaneView", 883, E_FAIL);
    HRESULT hr = SwitchToView(m_nPreviousView);
    // S_FALSE is no failure code, so a view without a page still ends in S_OK.
    if (FAILED(hr))
        return TraceHResult("VelmoraTasksPaneView", 879, hr);
    return S_OK;
}

void CTasksPaneView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* pOld = memory.SelectObject(&m_BottomPicture);
    // Placed against the lower edge: in a client area 600 high, a picture 80 high starts at 520.
    pDC->BitBlt(0, client.Height() - m_nPictureHeight, m_nPictureWidth, m_nPictureHeight, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because a bitmap still selected in a device context cannot
    // be deleted or selected into another.
    memory.SelectObject(pOld);
}

void CTasksPaneView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Sizes can arrive before BuildTaskPane has created the control. The strip below it is left
    // free for the picture that OnDraw paints.
    if (m_TasksPane.m_hWnd != nullptr)
        m_TasksPane.MoveWindow(0, 0, cx, cy - m_nPictureHeight, TRUE);
}

int CTasksPaneView::OnMouseActivate(CWnd*, UINT, UINT)
{
    // Goes straight to the default window procedure. CView's own handler would make this the
    // active view and take that role from the page.
    return static_cast<int>(Default());
}

BOOL CTasksPaneView::OnSwitchCommand(UINT nID)
{
    for (const SwitchCommand& command : kSwitchCommands) {
        if (command.nCommand == nID) {
            SwitchToView(command.nView);
            break;
        }
    }
    // TRUE ends the routing of the command, whatever the switch answered.
    return TRUE;
}

void CTasksPaneView::OnHelpTask()
{
    TonwharfGetApp()->OnHelp();
}

void CTasksPaneView::OnAboutTask()
{
    CTonwharfApp* pApp = TonwharfGetApp();
    CKorAboutDialog dialog(this);
    dialog.SetPoweredBy("Powered by QVM2", "Pellworth Media partner codecs", TRUE);
    dialog.m_nLogo1 = kCodecLogo;
    dialog.m_nLogo2 = kPartnerLogo;
    dialog.SetLinks(kCodecFamilyAddress, kPartnerAddress, "");
    dialog.m_strExtraText = LoadModuleString(IDS_MPEG4_LICENCE_NOTICE);
    dialog.m_strTitle = pApp->m_strDisplayName;
    CKORVersionResource version;
    CString text;
    if (version.LoadOwnModule())
        text = version.GetProductVersion();
    // A version stored as 1,2,3,4 is shown as 1.2.3.4. If the resource could not be loaded, the
    // text stays empty.
    text.Replace(",", ".");
    dialog.SetProductVersion(text);
    dialog.m_hIcon = pApp->m_hAppIcon;
    // Runs last, since the fields set above must be filled before the dialog opens.
    RunAboutDialog(dialog);
}

// An empty program means that the locator found none; nothing is started and no message appears.
void CTasksPaneView::Start(const ProgramToStart& program)
{
    if (!program.strProgram.IsEmpty())
        GetShellLauncher().Open(AfxGetMainWnd()->GetSafeHwnd(), program.strProgram, nullptr, program.strFolder,
                                SW_SHOW);
}

void CTasksPaneView::OnPlayerTask()
{
    Start(m_Programs.FindPlayer());
}

void CTasksPaneView::OnMediaPlayerTask()
{
    CWaitCursor wait;
    const ProgramToStart player = m_Programs.MediaPlayer();
    // The locator does not test whether the file exists, so it is tested here; a missing
    // registration and a missing file lead to the same message.
    if (!player.strProgram.IsEmpty() && FileExists(player.strProgram))
        Start(player);
    else
        AfxMessageBox(LoadModuleString(IDS_NO_MEDIA_PLAYER), MB_OK | MB_ICONERROR, IDS_NO_MEDIA_PLAYER);
}

void CTasksPaneView::OnWaitTask()
{
    CWaitCursor wait;
}

void CTasksPaneView::OnLabelEditorTask()
{
    Start(m_Programs.LabelEditor());
}

void CTasksPaneView::OnRadioPortalTask()
{
    // The shell picks the program for the address, so neither parameters nor a working folder are
    // given.
    GetShellLauncher().Open(AfxGetMainWnd()->GetSafeHwnd(), kRadioPortalAddress, nullptr, nullptr, SW_SHOW);
}

void CTasksPaneView::OnStationPortalTask()
{
    RunStationSearch(kStationPortalAddress);
}

void CTasksPaneView::OnOnlineSearchTask()
{
    RunStationSearch("");
}

void CTasksPaneView::RunStationSearch(LPCSTR lpszStartUrl)
{
    CStationOnlineSearchDlg dialog(AfxGetMainWnd());
    // Set before DoModal, which returns only after the dialog has closed.
    dialog.m_strStartUrl = lpszStartUrl;
    dialog.DoModal();
}
