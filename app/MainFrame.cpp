/*
 * Builds the main window and handles what reaches it from the tray icon, the shell, a second start
 * and the keyboard. OnCreateClient fills the application's shared m_nid record and creates the
 * splitter, the task pane and the start view; OnSize later hands that record to the shell, and the
 * destructor takes the icon away. Tray clicks lead to a restore, the menu or ToggleRadioRecording.
 * A close passes through OnClose, which may refuse it, defer it or ask first; ActOnDeferredClose
 * posts a deferred one again.
 */
#include "MainFrame.h"

#include "AppProfileKeys.h"
#include "MainFrameRules.h"
#include "ModalWindows.h"
#include "PaneTabCycle.h"
#include "TasksPaneView.h"
#include "TonwharfApp.h"
#include "TrayIcon.h"
#include "ViewTable.h"
#include "res/BravikResource.h"

#include <IRadioForm.h>
#include <RadioResource.h>

#include <BCGCBProInc.h>
#include <dde.h>
#include <KorAppHelpers.h>

IMPLEMENT_DYNCREATE(CMainFrame, CBCGFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CBCGFrameWnd)
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_MESSAGE(WM_TRAYNOTIFY, &CMainFrame::OnTrayNotify)
    ON_MESSAGE(WM_QUERYDRAGICON, &CMainFrame::OnQueryDragIcon)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_DDE_EXECUTE, &CMainFrame::OnDdeExecute)
    ON_MESSAGE(WM_FINISH_START, &CMainFrame::OnFinishStart)
    ON_COMMAND(ID_TRAY_RESTORE, &CMainFrame::OnTrayRestore)
    ON_COMMAND(ID_TRAY_HELP, &CMainFrame::OnTrayHelp)
    ON_COMMAND(ID_TRAY_EXIT, &CMainFrame::OnTrayExit)
    ON_COMMAND(ID_TRAY_RECORD, &CMainFrame::OnTrayRecording)
    ON_COMMAND(ID_TRAY_STOP_RECORDING, &CMainFrame::OnTrayRecording)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    InitTrayRecord(TonwharfGetApp()->m_nid);
}

CMainFrame::~CMainFrame()
{
    CTonwharfApp* pApp = TonwharfGetApp();
    pApp->m_nid.hIcon = nullptr;
    if (m_bTrayIconAdded)
        Shell_NotifyIconA(NIM_DELETE, &pApp->m_nid);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    CTonwharfApp* pApp = TonwharfGetApp();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(pApp->m_hAppIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pApp->m_hAppIcon));

    // The record needs the window handle, which exists by now. It is only prepared here: no icon
    // shows until OnSize adds it.
    pApp->m_nid.hWnd = m_hWnd;
    pApp->m_nid.uCallbackMessage = WM_TRAYNOTIFY;
    pApp->SetTrayRecordingIcon(false);
    SetTrayTip(pApp->m_nid, pApp->m_strAppTitle);

    // Menus show the images of these toolbars' commands.
    CBCGToolBar::AddToolBarForImageCollection(IDR_MENU_IMAGES);
    CBCGToolBar::AddToolBarForImageCollection(IDR_FILES_TOOLBAR);

    m_pSplitter = std::make_unique<CKORSplitterWnd>();
    m_pSplitter->CreateSideBySide(this, RUNTIME_CLASS(CTasksPaneView), pContext);
    m_pTasksPaneView = static_cast<CTasksPaneView*>(m_pSplitter->GetPane(0, 0));
    m_pTasksPaneView->BuildTaskPane();

    // A view named on the command line opens without the task pane: column 0 is hidden.
    if (pApp->m_nStartView != -1)
        m_pSplitter->HideColumn(0);
    // VIEW_COUNT is the fallback for a missing last view. It is one past the valid views, so
    // ChooseStartView turns it into the general settings view.
    int nView = ChooseStartView(
        pApp->m_nStartView,
        static_cast<int>(pApp->GetProfileInt(kAppRootSection, kAppStartViewKey, kAppStartViewDefault)),
        static_cast<int>(pApp->GetProfileInt(kAppRootSection, kAppLastViewKey, VIEW_COUNT)));
    m_pTasksPaneView->ShowStartView(nView);
    m_pSplitter->LoadLayout();
    return TRUE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An id of 0 is excluded because 0 is WM_NULL, which would otherwise be taken for an
    // activation.
    if (message != 0 && message == KorGetActivationMessage()) {
        auto* pApp = dynamic_cast<CKORWinAppBase*>(AfxGetApp());
        if (pApp != nullptr && pApp->HandleActivationMessage(message, wParam))
            return 0;
    }
    return CBCGFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CBCGFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The pointer is still null for commands that arrive before OnCreateClient has made the pane.
    return m_pTasksPaneView != nullptr && m_pTasksPaneView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

RECT ScreenWorkArea()
{
    RECT workArea = {};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0))
        workArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return workArea;
}

}  // namespace

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while a key is down, so this takes Tab with or without Shift but
    // leaves Ctrl+Tab and Alt+Tab alone. Shift is passed on to PaneTabTarget as a flag. When that
    // returns no target, the base class handles the key as usual.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0 && m_pTasksPaneView != nullptr && m_pTasksPaneView->m_nCurrentView >= 0) {
        CWnd* pPage = m_pTasksPaneView->GetPage(m_pTasksPaneView->m_nCurrentView);
        const HWND hTarget = PaneTabTarget(pPage != nullptr ? pPage->GetSafeHwnd() : nullptr,
                                           m_pTasksPaneView->GetTasksPane().GetSafeHwnd(), ::GetFocus(),
                                           ::GetKeyState(VK_SHIFT) < 0);
        if (hTarget != nullptr) {
            ::SetFocus(hTarget);
            return TRUE;
        }
    }
    return CBCGFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::PlaceAtStart()
{
    CClientDC dc(nullptr);
    const int nDpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int nDpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const RECT workArea = ScreenWorkArea();
    // At 96 DPI and a work area of 1920 by 1040 starting at 0,0 the size is 1024 by 720, which
    // puts the window at x = (1920 - 1024) / 2 = 448 and y = (1040 - 720) / 2 = 160. The work
    // area's left and top are added because a taskbar on those sides moves its origin.
    const SIZE size = InitialWindowSize(MinimumTrackSize(nDpiX, nDpiY),
                                        {workArea.right - workArea.left, workArea.bottom - workArea.top}, nDpiX, nDpiY);
    const int x = workArea.left + (workArea.right - workArea.left - size.cx) / 2;
    const int y = workArea.top + (workArea.bottom - workArea.top - size.cy) / 2;
    SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
    CClientDC dc(nullptr);
    SIZE minimum = MinimumTrackSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    pInfo->ptMinTrackSize = {minimum.cx, minimum.cy};
    RECT workArea = {};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0)) {
        pInfo->ptMaxPosition = {workArea.left, workArea.top};
        pInfo->ptMaxSize = {workArea.right - workArea.left, workArea.bottom - workArea.top};
    } else {
        pInfo->ptMaxPosition = {0, 0};
        pInfo->ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    }
}

// The icon joins the notification area when the window is minimised.
void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CBCGFrameWnd::OnSize(nType, cx, cy);
    // A failed add leaves the flag false, so the next minimise tries again. The flag also keeps a
    // second icon from being added and tells the destructor whether there is one to delete.
    if (nType == SIZE_MINIMIZED && !m_bTrayIconAdded)
        m_bTrayIconAdded = Shell_NotifyIconA(NIM_ADD, &TonwharfGetApp()->m_nid) != FALSE;
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam)
{
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP:
        KillTimer(ID_TRAY_CLICK_TIMER);
        // The release does not act at once: OnTimer toggles the recording when 500 ms have passed.
        // Another release within that time restarts the wait.
        SetTimer(ID_TRAY_CLICK_TIMER, 500, nullptr);
        return 1;
    case WM_LBUTTONDBLCLK:
        KillTimer(ID_TRAY_CLICK_TIMER);
        TonwharfGetApp()->RestoreMainWindow();
        return 1;
    case WM_RBUTTONUP:
        ShowTrayMenu();
        return 1;
    case WM_RBUTTONDBLCLK:
        KillTimer(ID_TRAY_CLICK_TIMER);
        // The release that ends this double-click arrives as one more WM_RBUTTONUP. The flag makes
        // ShowTrayMenu skip that one and is cleared there, so the next right click shows the menu
        // again.
        m_bSuppressTrayMenu = true;
        ToggleRadioRecording();
        return 1;
    default:
        return 0;
    }
}

LRESULT CMainFrame::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(TonwharfGetApp()->m_hAppIcon);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    Default();
    if (nIDEvent != ID_TRAY_CLICK_TIMER)
        return;
    // A window timer repeats until it is killed; without this the recording would toggle every 500
    // ms.
    KillTimer(ID_TRAY_CLICK_TIMER);
    ToggleRadioRecording();
}

void CMainFrame::ToggleRadioRecording()
{
    if (m_pTasksPaneView != nullptr)
        m_pTasksPaneView->SwitchToView(VIEW_RADIO);
    if (g_pRadioForm != nullptr)
        g_pRadioForm->ToggleTitleRecording();
}

void CMainFrame::ShowTrayMenu()
{
    if (m_bSuppressTrayMenu) {
        m_bSuppressTrayMenu = false;
        return;
    }
    CTonwharfApp* pApp = TonwharfGetApp();
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The menu is loaded afresh for each click, so the entries deleted below are back the next
    // time.
    HMENU hMenu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRAYMENU));
    if (hMenu == nullptr)
        return;
    HMENU hPopup = GetSubMenu(hMenu, 0);
    // Playing keeps the record command, recording keeps the stop command, and any other radio
    // state loses both.
    if (pApp->m_nRadioState != RADIO_PLAYING)
        DeleteMenu(hPopup, ID_TRAY_RECORD, MF_BYCOMMAND);
    if (pApp->m_nRadioState != RADIO_RECORDING)
        DeleteMenu(hPopup, ID_TRAY_STOP_RECORDING, MF_BYCOMMAND);
    if (pApp->GetChmHelpPath().IsEmpty() && pApp->GetPdfHelpPath().IsEmpty())
        DeleteMenu(hPopup, ID_TRAY_HELP, MF_BYCOMMAND);
    // The menu's right edge at the cursor, its commands to the frame.
    CBCGPopupMenu::m_bForceShadow = TRUE;
    CBCGPopupMenu* pPopup = g_pContextMenuManager != nullptr ? g_pContextMenuManager->ShowPopupMenu(
                                                                   hPopup, cursor.x, cursor.y, this, TRUE, TRUE, FALSE)
                                                             : nullptr;
    if (pPopup != nullptr)
        pPopup->SetForegroundWindow();
    DestroyMenu(hMenu);
}

// The order of the checks matters. Running disc or conversion work refuses the close outright, an
// open modal window defers it, and only then is the quit question asked, so a deferred close asks
// it when it comes round again. Playback stops after the last point at which the user can still
// say no.
void CMainFrame::OnClose()
{
    CTonwharfApp* pApp = TonwharfGetApp();
    if (pApp->m_bDiscBusy || pApp->m_ConvertBusy.IsBusy()) {
        AfxMessageBox(LoadModuleString(IDS_FINISH_PROCESS_FIRST), MB_OK, IDS_FINISH_PROCESS_FIRST);
        return;
    }
    // A modal window's loop dispatched the close: the code after the window
    // still uses its page. The close waits until the program is idle again.
    if (IsModalWindowOpen()) {
        m_bCloseDeferred = true;
        return;
    }
    if (!m_strQuitQuestion.IsEmpty() &&
        AfxMessageBox(m_strQuitQuestion, MB_YESNO | MB_ICONINFORMATION, IDS_RADIO_QUIT_WHILE_RECORDING) == IDNO)
        return;
    pApp->m_bMessageFilterOn = FALSE;
    if (g_pRadioForm != nullptr)
        g_pRadioForm->StopPlayback();
    CBCGFrameWnd::OnClose();
}

void CMainFrame::ActOnDeferredClose()
{
    if (!m_bCloseDeferred || IsModalWindowOpen())
        return;
    // The flag is cleared before posting, so one deferred close gives one new WM_CLOSE. That
    // message runs through OnClose from the top, as work may have started in the meantime.
    m_bCloseDeferred = false;
    PostMessage(WM_CLOSE);
}

LRESULT CMainFrame::OnFinishStart(WPARAM, LPARAM)
{
    // Paints the areas that are already waiting for it, in the frame and its children, so the
    // window is visible before FinishStart takes its time.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TonwharfGetApp()->FinishStart();
    return 0;
}

// The shell's request, such as [open("path")]: a longer text than the frame
// takes is refused without an answer, as a cut one could name another file.
LRESULT CMainFrame::OnDdeExecute(WPARAM wParam, LPARAM lParam)
{
    const int kMaxCommand = 2 * MAX_PATH - 1;
    UINT_PTR unused = 0;
    UINT_PTR data = 0;
    if (!UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data))
        return 0;
    auto hData = reinterpret_cast<HGLOBAL>(data);
    auto* lpszText = static_cast<LPCSTR>(GlobalLock(hData));
    if (lpszText == nullptr)
        return 0;
    // The scan stops at 520 characters, one more than the limit of 2 * 260 - 1 = 519. A text of
    // 519 passes, while any longer one measures 520 and is refused below, without reading on
    // through the block.
    const size_t length = strnlen(lpszText, kMaxCommand + 1);
    // The command needs its own copy, because the acknowledgement hands the memory back to the
    // sender.
    CString strCommand(lpszText, static_cast<int>(length));
    GlobalUnlock(hData);
    if (length > static_cast<size_t>(kMaxCommand))
        return 0;
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, 0x8000, data));
    // The acknowledgement is posted first, so the sender need not wait for the command to finish.
    // A disabled frame, as under a modal dialog, has acknowledged the request but does not run it.
    if (IsWindowEnabled())
        AfxGetApp()->OnDDECommand(strCommand.GetBuffer());
    return 0;
}

void CMainFrame::OnTrayRestore()
{
    TonwharfGetApp()->RestoreMainWindow();
}

void CMainFrame::OnTrayHelp()
{
    TonwharfGetApp()->OnHelp();
}

void CMainFrame::OnTrayExit()
{
    // Posted rather than called, so the menu command returns first and the close still meets every
    // check in OnClose.
    PostMessage(WM_CLOSE);
}

void CMainFrame::OnTrayRecording()
{
    // Record and stop share this handler, since ShowTrayMenu leaves at most one of them in the
    // menu.
    ToggleRadioRecording();
}
