// The application object's start-up, main frame and task pane in this
// process: the offered views in their groups, the view switch and its
// edge cases, a playlist handed to the radio page, and a close that is
// refused while work runs.
#include <BCGCBProInc.h>
#include <ConvertDVD/ExtractPageHost.h>
#include <ConvertPageHost.h>
#include <IRadioForm.h>
#include <KorMessagePump.h>
#include <KorSharedMem.h>
#include <MainFrame.h>
#include <StationList.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "res/BravikResource.h"
#include "MessageBoxAnswerer.h"
#include "support/ProgramProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

CTonwharfApp theApp;

namespace {

const char kProfileKey[] = "Software\\BravikTests\\ShellWindowTests";

// What was done before the message loop ran.
bool g_codecBeforeTheLoop = false;
bool g_windowShownBeforeTheLoop = false;
int g_pagesBeforeTheLoop = -1;
bool g_deviceSearchBeforeTheLoop = false;

class ShellEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        testsupport::ResetProgramProfile(kProfileKey);
        ASSERT_TRUE(theApp.InitApplication());
        ASSERT_TRUE(theApp.InitInstance());
        g_codecBeforeTheLoop = theApp.m_bAcmMp3Codec;
        g_windowShownBeforeTheLoop = theApp.m_pMainFrame->IsWindowVisible() != FALSE;
        g_pagesBeforeTheLoop = theApp.m_pMainFrame->m_pSplitter->GetViewCount();
        g_deviceSearchBeforeTheLoop = theApp.m_FindDevicesManager.GetTaskCount() != 0;
        // What the message loop does first: the pages not shown at start are made.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    void TearDown() override { testsupport::EndProgramInProcess(theApp, kProfileKey); }
};

const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new ShellEnvironment);

CTasksPaneView& TaskPane()
{
    return *theApp.m_pMainFrame->m_pTasksPaneView;
}

std::vector<std::vector<std::string>> ShownGroups()
{
    std::vector<std::vector<std::string>> groups;
    CKORTasksPane& pane = TaskPane().GetTasksPane();
    for (int g = 0; g < pane.GetGroupCount(); ++g) {
        std::vector<std::string> names{std::string(pane.GetTaskGroup(g)->m_strName)};
        for (int t = 0; t < pane.GetTaskCount(g); ++t)
            names.push_back(std::string(pane.GetTask(g, t)->m_strName));
        groups.push_back(names);
    }
    return groups;
}

std::string ActivePageHeader()
{
    CView* pView = theApp.m_pMainFrame->GetActiveView();
    if (pView == nullptr || !pView->IsWindowVisible())
        return std::string();
    CString text;
    if (CWnd* pHeader = pView->GetDlgItem(1010))
        pHeader->GetWindowText(text);
    return std::string(text);
}

// Every page reads the encoders when it is made, the start page included.
TEST(ShellWindow, TheMp3CodecIsRegisteredBeforeAnyPageIsMade)
{
    EXPECT_TRUE(g_codecBeforeTheLoop);
    EXPECT_TRUE(theApp.m_bAcmMp3Codec);
}

TEST(ShellWindow, TheMainWindowShowsBeforeItsStartPageIsMade)
{
    EXPECT_TRUE(g_windowShownBeforeTheLoop);
    EXPECT_EQ(0, g_pagesBeforeTheLoop);
    // The loop's first turn made the start page, which then took the pane's
    // size and laid out its controls for it: Apply keeps to the bottom-right corner.
    CWnd* pPage = TaskPane().GetPage(VIEW_GENERAL_SETTINGS);
    ASSERT_NE(nullptr, pPage);
    CRect page, apply;
    pPage->GetClientRect(&page);
    pPage->GetDlgItem(IDC_APPLY)->GetWindowRect(&apply);
    pPage->ScreenToClient(&apply);
    EXPECT_GT(page.Width(), 400);
    EXPECT_GT(page.Height(), 400);
    EXPECT_LT(page.bottom - apply.bottom, 30);
    EXPECT_LT(page.right - apply.right, 30);
}

// It loads the disc library: it starts with the end of the start, not
// before the main window shows, and not only at the first idle moment.
TEST(ShellWindow, TheDeviceSearchStartsOnceTheMainWindowIsUp)
{
    EXPECT_FALSE(g_deviceSearchBeforeTheLoop);
    EXPECT_EQ(1, theApp.m_FindDevicesManager.GetTaskCount());
}

TEST(ShellWindow, TheTaskPaneShowsTheOfferedViewsInTheirGroups)
{
    // No help file beside the tests: the Help task is hidden.
    EXPECT_EQ((std::vector<std::vector<std::string>>{
                  {"Main Functions", "Convert", "Extract Audio CD/DVD", "Capture Audio", "Internet Radio Recorder"},
                  {"Settings", "General", "View"},
                  {"Help", "Update", "Info About"}}),
              ShownGroups());
    // The first start shows the general settings.
    EXPECT_EQ(VIEW_GENERAL_SETTINGS, TaskPane().m_nCurrentView);
    EXPECT_EQ("General", ActivePageHeader());
}

TEST(ShellWindow, AViewSwitchShowsItsPageStoresItAndHighlightsItsTask)
{
    ASSERT_EQ(S_OK, theApp.SwitchToView(VIEW_CAPTURE));
    EXPECT_EQ("Capture Audio", ActivePageHeader());
    EXPECT_EQ(1, static_cast<int>(theApp.GetProfileInt("", "LastProjectType", -1)));
    EXPECT_EQ(0, TaskPane().GetTasksPane().GetHighlightedGroup());
    EXPECT_EQ(2, TaskPane().GetTasksPane().GetHighlightedTask());

    // The help view has a task but no page: the page stays, the radio task is highlighted.
    EXPECT_EQ(S_FALSE, theApp.SwitchToView(VIEW_HELP));
    EXPECT_EQ("Capture Audio", ActivePageHeader());
    EXPECT_EQ(VIEW_HELP, TaskPane().m_nCurrentView);
    EXPECT_EQ(3, TaskPane().GetTasksPane().GetHighlightedTask());
    // A view without a task fails and changes nothing.
    EXPECT_EQ(E_FAIL, theApp.SwitchToView(VIEW_DUMMY));
    EXPECT_EQ(VIEW_HELP, TaskPane().m_nCurrentView);

    // Back to the previous view and forth again.
    ASSERT_EQ(S_OK, theApp.SwitchToView(VIEW_CONVERT));
    ASSERT_EQ(S_OK, TaskPane().SwitchToPreviousView());
    EXPECT_EQ(VIEW_HELP, TaskPane().m_nCurrentView);
    ASSERT_EQ(S_OK, TaskPane().SwitchToPreviousView());
    EXPECT_EQ(VIEW_CONVERT, TaskPane().m_nCurrentView);
    EXPECT_EQ("Convert", ActivePageHeader());
}

TEST(ShellWindow, AHiddenTaskKeepsItsPage)
{
    theApp.WriteProfileInt("", "HideCapture", 1);
    TaskPane().RebuildTaskPane();
    EXPECT_EQ(
        (std::vector<std::string>{"Main Functions", "Convert", "Extract Audio CD/DVD", "Internet Radio Recorder"}),
        ShownGroups()[0]);
    EXPECT_EQ(S_OK, theApp.SwitchToView(VIEW_CAPTURE));
    EXPECT_EQ("Capture Audio", ActivePageHeader());
    theApp.WriteProfileInt("", "HideCapture", 0);
    TaskPane().RebuildTaskPane();
}

TEST(ShellWindow, APlaylistIsHandedToTheRadioPage)
{
    ASSERT_EQ(S_OK, theApp.SwitchToView(VIEW_CONVERT));
    testsupport::TempFolder temp;
    theApp.OpenFileInRadioView(temp / "missing.pls");
    EXPECT_EQ("Convert", ActivePageHeader());

    CString playlist = temp / "new.pls";
    CString url;
    url.Format("http://127.0.0.1:1/window-test-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    testsupport::WriteFileBytes(playlist, std::string("[playlist]\r\nNumberOfEntries=1\r\nFile1=") + std::string(url) +
                                              "\r\nTitle1=Window Test Radio\r\n");
    int before = g_pRadioForm->GetStationList()->GetCount();
    theApp.OnOpenArgument(playlist);
    EXPECT_EQ("Internet Radio Recorder", ActivePageHeader());
    EXPECT_EQ(before + 1, g_pRadioForm->GetStationList()->GetCount());
    StationEntry* pAdded = g_pRadioForm->GetStationList()->FindByUrl(url);
    ASSERT_NE(nullptr, pAdded);
    // The new station is selected and played.
    EXPECT_EQ(pAdded, g_pRadioForm->m_ListCtrl.GetEntry());
    EXPECT_EQ(pAdded->GetInfo(), g_pRadioForm->GetPlayingStation());
    // The station file that the list writes back stays as it was.
    g_pRadioForm->StopPlayback();
    g_pRadioForm->CleanupStationMessages(pAdded->GetInfo());
    g_pRadioForm->GetStationList()->DeleteStation(pAdded);
}

TEST(ShellWindow, ClosingIsRefusedWhileADiscOrAConversionRuns)
{
    HWND hMain = theApp.m_pMainFrame->m_hWnd;
    for (int busy = 0; busy < 2; ++busy) {
        theApp.m_bDiscBusy = busy == 0;
        const CKorBusyClaim conversion(busy == 1 ? &theApp.m_ConvertBusy : nullptr);
        MessageBoxAnswerer answerer;
        SendMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_EQ("Please finish the current process first!", answerer.Text());
        EXPECT_TRUE(IsWindow(hMain));
    }
    theApp.m_bDiscBusy = false;
}

// A conversion's and an extraction's runs that overlap and end in either
// order: the close is refused until the last of them has ended.
TEST(ShellWindow, ClosingIsRefusedUntilTheLastOfTwoOverlappingRunsHasEnded)
{
    HWND hMain = theApp.m_pMainFrame->m_hWnd;
    for (const bool conversionEndsFirst : {true, false}) {
        std::optional<CKorBusyClaim> conversion(std::in_place, &ConvertGetPageHost()->ConvertBusyClaims());
        std::optional<CKorBusyClaim> extraction(std::in_place, &ExtractGetPageHost()->ConvertBusyClaims());
        (conversionEndsFirst ? conversion : extraction).reset();
        {
            MessageBoxAnswerer answerer;
            SendMessageA(hMain, WM_CLOSE, 0, 0);
            EXPECT_EQ("Please finish the current process first!", answerer.Text()) << conversionEndsFirst;
            EXPECT_TRUE(IsWindow(hMain));
        }
        (conversionEndsFirst ? extraction : conversion).reset();
        EXPECT_FALSE(theApp.m_ConvertBusy.IsBusy()) << conversionEndsFirst;
    }
}

namespace {

// What the metadata dialog and the main window showed while the dialog was open.
struct CurrentDialogSight
{
    HWND hMain = nullptr;
    bool dialogSeen = false;
    bool mainMinimised = false, dialogMinimised = false;
    bool mainRestored = false, dialogRestored = false;
};
CurrentDialogSight g_sight;

// Minimises the dialog that the main window shows, then restores the main
// window through the application's message filter, and closes the dialog.
VOID CALLBACK MinimiseAndRestore(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    const HWND hDialog = GetLastActivePopup(g_sight.hMain);
    if (hDialog == g_sight.hMain)
        return;
    KillTimer(nullptr, idEvent);
    g_sight.dialogSeen = true;
    SendMessageA(hDialog, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    g_sight.mainMinimised = IsIconic(g_sight.hMain) != FALSE;
    g_sight.dialogMinimised = IsIconic(hDialog) != FALSE;
    MSG restore = {g_sight.hMain, WM_SYSCOMMAND, SC_RESTORE, 0, 0, {0, 0}};
    theApp.PreTranslateMessage(&restore);
    g_sight.mainRestored = IsIconic(g_sight.hMain) == FALSE;
    g_sight.dialogRestored = IsIconic(hDialog) == FALSE;
    PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// A dialog that a page opens is the application's current dialog while it is
// open: minimising it takes the main window along, restoring the main window
// brings it back.
TEST(ShellWindow, APagesMetadataDialogIsMinimisedAndRestoredWithTheMainWindow)
{
    IConvertPageHost* host = ConvertGetPageHost();
    ASSERT_NE(nullptr, host);
    g_sight = CurrentDialogSight{};
    g_sight.hMain = theApp.m_pMainFrame->m_hWnd;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, MinimiseAndRestore);
    CString artist, title, comment;
    EXPECT_FALSE(host->EditMetaInformation(theApp.m_pMainFrame, artist, title, comment));
    KillTimer(nullptr, timer);
    ShowWindow(g_sight.hMain, SW_RESTORE);
    ASSERT_TRUE(g_sight.dialogSeen);
    EXPECT_TRUE(g_sight.mainMinimised);
    EXPECT_TRUE(g_sight.dialogMinimised);
    EXPECT_TRUE(g_sight.mainRestored);
    EXPECT_TRUE(g_sight.dialogRestored);
    EXPECT_EQ(nullptr, theApp.m_CurrentDialogs.Current());
}

// A nested message loop (a wait that serves messages) dispatches a second
// start's activation to the window itself, past the application's filter.
TEST(ShellWindow, AnActivationThatANestedLoopDispatchesStillRestoresTheMainWindow)
{
    const UINT activation = KorGetActivationMessage();
    ASSERT_NE(0u, activation);
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    ASSERT_NE(nullptr, block);
    block->arguments[1][0] = '\0';
    HWND hMain = theApp.m_pMainFrame->m_hWnd;
    ShowWindow(hMain, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hMain));
    // Activations closer than a second to the last one count as the same.
    Sleep(1100);
    SendMessageA(hMain, activation, 0, 0);
    EXPECT_FALSE(IsIconic(hMain));
}

TEST(ShellWindow, WhileRecordingClosingAsksAndNoKeepsTheWindow)
{
    HWND hMain = theApp.m_pMainFrame->m_hWnd;
    IRadioPageHost* pHost = RadioGetPageHost();
    ASSERT_EQ(static_cast<IRadioPageHost*>(&theApp), pHost);
    pHost->SetQuitQuestion("You are currently in recording mode.\nDo you really want to quit?");
    {
        // The second button of Yes and No.
        MessageBoxAnswerer answerer(IDC_KOR_MB_BUTTON1 + 1);
        SendMessageA(hMain, WM_CLOSE, 0, 0);
        EXPECT_EQ("You are currently in recording mode.\nDo you really want to quit?", answerer.Text());
    }
    EXPECT_TRUE(IsWindow(hMain));
    pHost->SetQuitQuestion("");
    EXPECT_TRUE(theApp.m_pMainFrame->m_strQuitQuestion.IsEmpty());
    EXPECT_EQ(static_cast<COLORREF>(0xCDCDCD), pHost->GetSelectionColour());
}

// The texts of the open popup menu's items ("" for a separator).
std::vector<std::string> PopupTexts(CBCGPopupMenu* pMenu)
{
    std::vector<std::string> texts;
    CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
    for (int i = 0; i < pBar->GetCount(); ++i)
        texts.emplace_back(pBar->GetMenuItem(i)->m_strText);
    return texts;
}

void ServePostedMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(ShellWindow, TheTrayMenuOffersTheEntriesOfTheRadiosState)
{
    CMainFrame* pMain = theApp.m_pMainFrame;
    // No help file beside the tests: no Help entry.
    struct Case
    {
        int nRadioState;
        std::vector<std::string> texts;
    } cases[] = {
        {RADIO_IDLE, {"", "Restore", "Exit"}},
        {RADIO_PLAYING, {"Record this title", "", "Restore", "Exit"}},
        {RADIO_RECORDING, {"Stop recording", "", "Restore", "Exit"}},
    };
    for (const Case& c : cases) {
        theApp.m_nRadioState = c.nRadioState;
        pMain->SendMessage(WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
        CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu();
        ASSERT_NE(nullptr, pMenu) << c.nRadioState;
        EXPECT_EQ(c.texts, PopupTexts(pMenu)) << c.nRadioState;
        EXPECT_EQ(pMenu->m_hWnd, GetForegroundWindow());
        EXPECT_TRUE(CBCGPopupMenu::m_bForceShadow);
        // The images of the shell's menu commands.
        CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
        const int iRestore = pBar->CommandToIndex(ID_TRAY_RESTORE);
        ASSERT_GE(iRestore, 0);
        EXPECT_GE(pBar->GetMenuItem(iRestore)->GetImage(), 0);
        EXPECT_EQ(CMD_MGR.GetCmdImage(ID_TRAY_RESTORE), pBar->GetMenuItem(iRestore)->GetImage());
        pMenu->CloseMenu();
    }
    theApp.m_nRadioState = RADIO_IDLE;
    // Both toolbars' commands have their images.
    EXPECT_GE(CMD_MGR.GetCmdImage(ID_FILES_MOVE_DOWN), 0);
    EXPECT_GE(CMD_MGR.GetCmdImage(ID_TRAY_EXIT), 0);
}

TEST(ShellWindow, AnEntryChosenInTheTrayMenuReachesTheFrame)
{
    CMainFrame* pMain = theApp.m_pMainFrame;
    pMain->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(pMain->IsIconic());
    pMain->SendMessage(WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    CBCGPopupMenu* pMenu = CBCGPopupMenu::GetActiveMenu();
    ASSERT_NE(nullptr, pMenu);
    // A click on Restore, where the menu holds the mouse.
    CRect item;
    pMenu->GetMenuBar()->GetItemRect(pMenu->GetMenuBar()->CommandToIndex(ID_TRAY_RESTORE), item);
    CPoint point = item.CenterPoint();
    pMenu->GetMenuBar()->ClientToScreen(&point);
    pMenu->ScreenToClient(&point);
    pMenu->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    pMenu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    ServePostedMessages();
    EXPECT_EQ(nullptr, CBCGPopupMenu::GetActiveMenu());
    EXPECT_FALSE(pMain->IsIconic());
}

CRect HeaderRect(CWnd* pPage)
{
    CRect rect;
    pPage->GetDlgItem(1010)->GetWindowRect(rect);
    pPage->ScreenToClient(rect);
    return rect;
}

TEST(ShellWindow, EveryPageShowsItsWholeHeaderAtTheTopRightAndMovesItWithTheWidth)
{
    CMainFrame* pMain = theApp.m_pMainFrame;
    CRect original;
    pMain->GetWindowRect(original);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The smallest main window leaves the least room for the pages.
    pMain->SetWindowPos(nullptr, 0, 0, 800, 600, flags);
    for (int nView : {VIEW_RADIO, VIEW_CAPTURE, VIEW_CONVERT, VIEW_EXTRACT, VIEW_GENERAL_SETTINGS, VIEW_MANAGE_VIEWS,
                      VIEW_UPDATE, VIEW_ABOUT}) {
        ASSERT_EQ(S_OK, theApp.SwitchToView(nView));
        CView* pPage = pMain->GetActiveView();
        CRect client, header = HeaderRect(pPage);
        pPage->GetClientRect(client);
        EXPECT_GE(header.left, client.Width() / 3) << ActivePageHeader() << ": on the right";
        EXPECT_LE(header.right, client.right) << ActivePageHeader() << ": not cut off";
        EXPECT_LT(header.top, 20) << ActivePageHeader() << ": at the top";
    }

    CView* pPage = pMain->GetActiveView();
    const CRect narrow = HeaderRect(pPage);
    pMain->SetWindowPos(nullptr, 0, 0, 900, 600, flags);
    const CRect wide = HeaderRect(pPage);
    EXPECT_EQ(100, wide.left - narrow.left) << "the header follows the right edge";
    EXPECT_EQ(narrow.Width(), wide.Width());
    EXPECT_EQ(narrow.top, wide.top);
    pMain->SetWindowPos(nullptr, 0, 0, original.Width(), original.Height(), flags);
}

}  // namespace

namespace {

// The top-left pixel of the drawn bottom picture.
COLORREF BottomPicturePixel()
{
    CTasksPaneView& pane = TaskPane();
    pane.UpdateWindow();
    CRect client;
    pane.GetClientRect(&client);
    CClientDC dc(&pane);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&canvas);
    pane.OnDraw(&memory);
    const COLORREF pixel = memory.GetPixel(pane.m_nPictureWidth / 2, client.Height() - pane.m_nPictureHeight / 2);
    memory.SelectObject(old);
    return pixel;
}

}  // namespace

TEST(ShellWindow, TheAudioToolsSwapTheBottomPictureAndItKeepsItsSize)
{
    IAudioToolsHost* host = AudioToolsGetHost();
    ASSERT_NE(nullptr, host);
    const int width = TaskPane().m_nPictureWidth;
    const int height = TaskPane().m_nPictureHeight;
    const COLORREF resting = BottomPicturePixel();
    host->ShowTaskPaneBottomPicture(IDB_TASKPANE_BOTTOM_RECORDING);
    EXPECT_NE(resting, BottomPicturePixel());
    EXPECT_EQ(width, TaskPane().m_nPictureWidth);
    EXPECT_EQ(height, TaskPane().m_nPictureHeight);
    host->ShowTaskPaneBottomPicture(IDB_TASKPANE_BOTTOM);
    EXPECT_EQ(resting, BottomPicturePixel());

    {
        const CKorBusyClaim run(&host->ConvertBusyClaims());
        EXPECT_TRUE(theApp.m_ConvertBusy.IsBusy());
    }
    EXPECT_FALSE(theApp.m_ConvertBusy.IsBusy());
}

namespace {

// While it lives, no window can be made as a child of the given parent.
class ChildrenRefused
{
public:
    explicit ChildrenRefused(HWND hParent)
    {
        s_hParent = hParent;
        m_hHook = SetWindowsHookExA(WH_CBT, &Filter, nullptr, GetCurrentThreadId());
    }
    ~ChildrenRefused()
    {
        UnhookWindowsHookEx(m_hHook);
        s_hParent = nullptr;
    }
    ChildrenRefused(const ChildrenRefused&) = delete;
    ChildrenRefused& operator=(const ChildrenRefused&) = delete;

    bool Installed() const { return m_hHook != nullptr; }

private:
    static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->hwndParent == s_hParent)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static HWND s_hParent;
    HHOOK m_hHook;
};

HWND ChildrenRefused::s_hParent = nullptr;

}  // namespace

// A page that cannot be made does not keep the thread busy making it again:
// the thread's windows paint.
namespace {

// A view added to a group of the task pane for one test, taken out again after it.
class AddedTask
{
public:
    AddedTask(int nGroup, int nView) : m_nGroup(nGroup), m_nView(nView), m_nAdded(TaskPane().AddView(nGroup, nView)) {}
    ~AddedTask()
    {
        if (m_nAdded == 0)
            TaskPane().RemoveView(m_nGroup, m_nView);
    }
    int Result() const { return m_nAdded; }

private:
    int m_nGroup;
    int m_nView;
    int m_nAdded;
};

}  // namespace

TEST(ShellWindow, APageThatCannotBeMadeLeavesTheThreadToPaint)
{
    // The general settings as a task of the Help group too: a page not made yet.
    AddedTask task(TASK_GROUP_HELP, VIEW_GENERAL_SETTINGS);
    ASSERT_EQ(0, task.Result());
    CWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
    {
        ChildrenRefused refused(theApp.m_pMainFrame->m_pSplitter->GetSafeHwnd());
        ASSERT_TRUE(refused.Installed());
        TaskPane().MakeRemainingPages();
        probe.Invalidate();
        KorPumpMessages(nullptr, 2000);
        EXPECT_FALSE(GetUpdateRect(probe.m_hWnd, nullptr, FALSE));
    }
    probe.DestroyWindow();
}

namespace {

// Notes how many pages the splitter holds when it paints.
class PagesAtPaint : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            pages.push_back(theApp.m_pMainFrame->m_pSplitter->GetViewCount());
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> pages;
};

}  // namespace

// A window waiting to be painted while pages are made paints before the last
// of them, not once they are all made.
TEST(ShellWindow, AWindowPaintsWhilePagesAreMade)
{
    // Two pages not made yet.
    AddedTask manageViews(TASK_GROUP_TOOLS, VIEW_MANAGE_VIEWS);
    AddedTask update(TASK_GROUP_TOOLS, VIEW_UPDATE);
    ASSERT_EQ(0, manageViews.Result());
    ASSERT_EQ(0, update.Result());
    const int before = theApp.m_pMainFrame->m_pSplitter->GetViewCount();
    PagesAtPaint probe;
    ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    probe.pages.clear();
    TaskPane().MakeRemainingPages();
    probe.Invalidate();
    KorPumpMessages(nullptr, 5000);
    EXPECT_EQ(before + 2, theApp.m_pMainFrame->m_pSplitter->GetViewCount());
    ASSERT_FALSE(probe.pages.empty());
    EXPECT_LT(probe.pages.front(), before + 2);
    probe.DestroyWindow();
}
