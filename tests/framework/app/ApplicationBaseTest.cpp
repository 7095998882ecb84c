// The application base after its start-up: what the start-up set, the
// command line, the activation hand-over, the message filter and F5.
#include "AppTestApp.h"
#include "KorHandOverQueue.h"
#include "KorRegistry.h"
#include "KorSharedMem.h"
#include "KorTrace.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dbt.h>
#include <string>
#include <vector>

namespace {

CString ProgramPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Dispatches what is already in the thread's queue and returns once it is empty, so a posted
// message reaches its window before the test checks for it. WM_QUIT is taken out like the others
// and does not end the loop early.
void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Plays a second start without a second process by writing to the block that holds the handed-over
// arguments. lstrcpynA cuts the text to the slot's size less one and adds the terminator. The
// ASSERT leaves this helper, not the calling test, and the index is not checked, so i must be a
// slot of the block.
void SetSharedArgument(int i, LPCSTR text)
{
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    ASSERT_NE(nullptr, block);
    lstrcpynA(block->arguments[i], text, sizeof(block->arguments[i]));
}

TEST(ApplicationStartup, TheStartUpSetsTheNamesTheRootAndTheWindows)
{
    EXPECT_STRCASEEQ(ProgramPath(), theApp.m_strExePath);
    EXPECT_EQ(RegisterWindowMessageA("framework_app_tests.exe_activation_message"), KorGetActivationMessage());
    EXPECT_STREQ("BravikTests", theApp.m_pszRegistryKey);
    EXPECT_STREQ("FrameworkAppTests", theApp.m_pszProfileName);
    // The product root ends with a backslash and the registry key path does not, so the two can't
    // be swapped where a subkey is appended.
    EXPECT_STREQ("SOFTWARE\\BravikTests\\FrameworkAppTests\\", KorGetProductRoot());
    EXPECT_STREQ("SOFTWARE\\BravikTests\\FrameworkAppTests", theApp.GetRegistryKeyPath());
    EXPECT_TRUE(theApp.m_bProgramFolderWritable);
    EXPECT_FALSE(testsupport::FolderExistsAt(testsupport::ProgramFolder() + "init"));
    EXPECT_TRUE(theApp.m_bDefaultFontLoaded);
    // The device-change window waits for the first idle moment.
    EXPECT_FALSE(theApp.deviceWindowBeforeIdle);
    EXPECT_NE(nullptr, theApp.m_DeviceChangeHandler.m_hWnd);
    EXPECT_NE(nullptr, dynamic_cast<CFileTrace*>(g_KorTraceDumpContext.m_pFile));
    EXPECT_EQ(0u, theApp.m_nSplashBitmapId);
    EXPECT_EQ(afxHTMLHelp, theApp.m_eHelpType);
    // Slot 0 is compared as the start-up left it. The command-line test below stores a faked
    // program path there and clears slot 1 alone afterwards, so this check has to run before it.
    EXPECT_STRCASEEQ(ProgramPath(), KorGetSharedArgument(0));
}

TEST(ApplicationStartup, TheDeviceSearchRunsOnTheManagersWorker)
{
    // The search loads the disc library: it waits for the first idle moment too.
    EXPECT_FALSE(theApp.deviceSearchBeforeIdle);
    KOR::TaskManager& manager = theApp.m_FindDevicesManager;
    EXPECT_STREQ("TaskManager-FindDevices", manager.GetName());
    ASSERT_EQ(1, manager.GetTaskCount());
    HRESULT hr = manager.WaitForCompletion(5000);
    // Either result of the wait is accepted. That the search ran to its end is shown by the task's
    // state and the scan count below.
    EXPECT_TRUE(hr == S_OK || hr == E_UNEXPECTED);
    EXPECT_EQ(KOR::TaskCompleted, manager.GetTask(0)->GetState());
    EXPECT_GE(Cutlane::g_Devices.GetScanCount(), 1);
}

TEST(ApplicationStartup, ARepeatedStartUpSucceedsAndSearchesAgain)
{
    LONG scans = Cutlane::g_Devices.GetScanCount();
    // A leftover "close" in slot 1 would end the start, so it is emptied first. OnIdle(0) then
    // supplies the idle moment that the search waits for. A task count of 1 shows that the second
    // start-up does not pile its task on top of the first one's.
    SetSharedArgument(1, "");
    ASSERT_TRUE(theApp.InitApplication());
    theApp.OnIdle(0);
    EXPECT_EQ(1, theApp.m_FindDevicesManager.GetTaskCount());
    EXPECT_EQ(S_OK, theApp.m_FindDevicesManager.WaitForCompletion(5000));
    EXPECT_EQ(scans + 1, Cutlane::g_Devices.GetScanCount());
}

TEST(ApplicationStartup, OnlyTheArgumentCloseItselfEndsTheStart)
{
    // The argument is compared as a whole and without regard to case. "enclosed.pls" contains the
    // word and "closer" begins with it, and both still start.
    const struct
    {
        LPCSTR argument;
        BOOL starts;
    } cases[] = {{"close", FALSE}, {"CLOSE", FALSE}, {"enclosed.pls", TRUE}, {"closer", TRUE}, {"", TRUE}};
    for (const auto& c : cases) {
        SetSharedArgument(1, c.argument);
        EXPECT_EQ(c.starts, theApp.InitApplication()) << c.argument;
        // Lets the search of a successful start run out before the next case starts the
        // application again. The result of the wait is not checked, since a refused start may have
        // no search to wait for.
        theApp.OnIdle(0);
        theApp.m_FindDevicesManager.WaitForCompletion(5000);
    }
    SetSharedArgument(1, "");
}

// Fakes the program's arguments for ParseCommandLine.
class FakeArguments
{
public:
    // Points the runtime's __argc and __argv at the vector and keeps the old values for the
    // destructor. The strings themselves are not copied and must outlive the object.
    explicit FakeArguments(std::vector<const char*> args)
        : m_args(std::move(args)), m_savedArgc(__argc), m_savedArgv(__argv)
    {
        // The null pointer fills argv[argc], which C programs may rely on, and is not counted: six
        // strings make a vector of seven and an __argc of 6. It is added before data() is taken,
        // because push_back may move the storage.
        m_args.push_back(nullptr);
        __argc = static_cast<int>(m_args.size() - 1);
        __argv = const_cast<char**>(m_args.data());
    }
    ~FakeArguments()
    {
        __argc = m_savedArgc;
        __argv = m_savedArgv;
    }

private:
    std::vector<const char*> m_args;
    int m_savedArgc;
    char** m_savedArgv;
};

TEST(ApplicationCommandLine, ArgumentsGoIntoTheSharedBlockAndSwitchesAreTaken)
{
    std::string longArgument(300, 'x');
    {
        // The inner block ends the fake before the checks and so puts the real arguments back.
        // longArgument is declared outside it because its pointer alone is handed over.
        FakeArguments args({"C:\\Program\\bravik.exe", "/f3", "-REGSERVER", "third", longArgument.c_str(), "fifth"});
        // /f3 is taken up because 3 is in the list of start views while the line is parsed. The
        // list is emptied again so that the second half can show the opposite.
        theApp.m_arrStartViews.Add(3);
        theApp.ParseCommandLine();
        theApp.m_arrStartViews.RemoveAll();
    }
    EXPECT_EQ(3, theApp.m_nStartView);
    EXPECT_STREQ("/f3", theApp.m_strStartViewArg);
    EXPECT_TRUE(theApp.m_cmdInfo.m_bRegServer);
    EXPECT_FALSE(theApp.m_cmdInfo.m_bShowSplash);
    // Slots follow the argv index, and a switch keeps its place: "/f3" is in slot 1 and
    // "-REGSERVER" takes slot 2, so "third" is found in slot 3.
    EXPECT_STREQ("C:\\Program\\bravik.exe", KorGetSharedArgument(0));
    EXPECT_STREQ("/f3", KorGetSharedArgument(1));
    EXPECT_STREQ("third", KorGetSharedArgument(3));
    // The 300 characters are cut to 259, which with the terminator fill 260 bytes.
    EXPECT_EQ(std::string(259, 'x'), KorGetSharedArgument(4).str());

    theApp.m_nStartView = -1;
    theApp.m_strStartViewArg.Empty();
    theApp.m_cmdInfo.m_bRegServer = FALSE;
    {
        // Without known start views /f is not taken up.
        FakeArguments args({"bravik.exe", "/f5", "/unregserver"});
        theApp.ParseCommandLine();
    }
    EXPECT_EQ(-1, theApp.m_nStartView);
    EXPECT_TRUE(theApp.m_cmdInfo.m_bUnregServer);
    // This command line has just three arguments, indexes 0 to 2, so the "third" of the longer one
    // before it must have been wiped from slot 3.
    EXPECT_STREQ("", KorGetSharedArgument(3));
    theApp.m_cmdInfo.m_bUnregServer = FALSE;
    SetSharedArgument(1, "");
}

// A main window that records what reaches it.
class CRecordingMainWnd : public CFrameWnd
{
public:
    int closes = 0;
    int activated = 0;
    // CFrameWnd deletes itself here. This window is a member of the fixture, so the override has
    // to keep that from happening.
    void PostNcDestroy() override {}

protected:
    // The base handler is not called, so a WM_CLOSE is counted and the window lives on until
    // TearDown destroys it.
    void OnClose() { ++closes; }
    LRESULT OnActivated(WPARAM, LPARAM)
    {
        ++activated;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingMainWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_KOR_ACTIVATED, &CRecordingMainWnd::OnActivated)
END_MESSAGE_MAP()

class ApplicationMessages : public testing::Test
{
protected:
    void SetUp() override
    {
        // Created without WS_VISIBLE, so a test that later finds the window visible knows that the
        // activation showed it.
        ASSERT_TRUE(mainWnd.Create(nullptr, "main", WS_OVERLAPPEDWINDOW));
        theApp.m_pMainWnd = &mainWnd;
        theApp.openedArguments.clear();
    }
    void TearDown() override
    {
        // The application object outlives the fixture. Its pointer to the window and its hook are
        // cleared before the window goes, so nothing of this test is reached from the next one.
        theApp.m_pMainWnd = nullptr;
        theApp.onOpen = nullptr;
        mainWnd.DestroyWindow();
        SetSharedArgument(1, "");
        // The main window's end asks the loop to quit; this test has no loop.
        MSG msg;
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    // Hands a message straight to PreTranslateMessage, past the queue and without dispatching it.
    // TRUE means that the application has taken the message and a message loop would drop it.
    // Without hWnd the message is addressed to mainWnd, even while m_pMainWnd is null.
    BOOL Filter(UINT message, WPARAM wParam = 0, HWND hWnd = nullptr)
    {
        MSG msg = {};
        msg.hwnd = hWnd != nullptr ? hWnd : mainWnd.m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        return theApp.PreTranslateMessage(&msg);
    }

    CRecordingMainWnd mainWnd;
};

class ApplicationActivation : public ApplicationMessages
{
protected:
    // The last activation may belong to the test before, so the second is waited out here, with
    // 100 ms to spare, and the first activation of the test counts as new.
    void SetUp() override
    {
        ApplicationMessages::SetUp();
        // Activations closer than a second to the last one count as the same.
        Sleep(1100);
    }
};

TEST_F(ApplicationActivation, ABurstOfActivationsOpensArgumentOneOnce)
{
    SetSharedArgument(1, "C:\\Music\\song.pls");
    UINT activation = KorGetActivationMessage();
    EXPECT_TRUE(Filter(activation));
    // The repeats fall within the same second. They are swallowed with TRUE like the first, but
    // open nothing and send no further WM_KOR_ACTIVATED.
    EXPECT_TRUE(Filter(activation));
    EXPECT_TRUE(Filter(activation));
    ASSERT_EQ(1u, theApp.openedArguments.size());
    EXPECT_EQ("C:\\Music\\song.pls", theApp.openedArguments[0]);
    EXPECT_EQ(1, mainWnd.activated);
    EXPECT_TRUE(mainWnd.IsWindowVisible());
}

TEST_F(ApplicationActivation, CloseInAnyCaseClosesTheMainWindow)
{
    SetSharedArgument(1, "Close");
    EXPECT_TRUE(Filter(KorGetActivationMessage()));
    PumpPending();
    EXPECT_EQ(1, mainWnd.closes);
    EXPECT_TRUE(theApp.openedArguments.empty());
}

// A question of the start (the update question) is up before the main window.
TEST_F(ApplicationActivation, HandOversBeforeTheMainWindowAreActedOnOnceItIsUp)
{
    theApp.m_pMainWnd = nullptr;
    SetSharedArgument(1, "C:\\Music\\song.pls");
    EXPECT_TRUE(Filter(KorGetActivationMessage()));
    // Puts the second activation outside the second in which it would pass for a repeat of the
    // first.
    Sleep(1100);
    // Overwrites the slot that held the song, so the first argument must have been saved when its
    // activation came. Reading slot 1 later would find "close" twice.
    SetSharedArgument(1, "close");
    EXPECT_TRUE(Filter(KorGetActivationMessage()));
    EXPECT_TRUE(theApp.openedArguments.empty());

    theApp.m_pMainWnd = &mainWnd;
    theApp.ActOnPendingActivations();
    PumpPending();
    EXPECT_EQ(std::vector<std::string>{"C:\\Music\\song.pls"}, theApp.openedArguments);
    EXPECT_EQ(1, mainWnd.activated);
    EXPECT_EQ(1, mainWnd.closes);
}

TEST_F(ApplicationActivation, AnEmptyArgumentOnlyRestoresTheMainWindow)
{
    // No argument is set here: the test needs slot 1 empty, as TearDown leaves it.
    mainWnd.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(Filter(KorGetActivationMessage()));
    EXPECT_FALSE(mainWnd.IsIconic());
    EXPECT_TRUE(theApp.openedArguments.empty());
    EXPECT_EQ(0, mainWnd.activated);
}

TEST_F(ApplicationActivation, AnActivationWhileTheHandlerIsBusyIsNotTakenAsOne)
{
    SetSharedArgument(1, "first.pls");
    // Static so that the lambda can write to it without a capture. It starts as TRUE, so the FALSE
    // expected below can only come from the nested call.
    static BOOL s_nestedResult = TRUE;
    // Runs in the middle of opening first.pls, so the nested activation meets a busy handler. It
    // is refused with FALSE, and first.pls is not opened again although slot 1 still holds it.
    theApp.onOpen = [](CAppTestApp& app) {
        MSG msg = {};
        msg.message = KorGetActivationMessage();
        s_nestedResult = app.PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(Filter(KorGetActivationMessage()));
    EXPECT_FALSE(s_nestedResult);
    EXPECT_EQ(1u, theApp.openedArguments.size());
}

// Second starts queue their argument and broadcast the activation with
// KOR_ACTIVATION_QUEUED; each copy of a broadcast reaches the filter.
class QueuedActivation : public ApplicationMessages
{
public:
    bool HandOver(LPCSTR argument) { return secondStarts.Push(argument); }
    // The flag in wParam makes the application take its arguments from the queue instead of slot
    // 1. The rule that treats activations within a second as one does not apply, so the tests of
    // this fixture broadcast without a pause.
    BOOL Broadcast() { return Filter(KorGetActivationMessage(), KOR_ACTIVATION_QUEUED); }

protected:
    // The queue is found by a name made from the program's path. With the same path this object
    // reaches the queue that the application reads, as a second process would.
    CKorHandOverQueue secondStarts{CKorHandOverQueue::NameOfProgram(theApp.m_strExePath)};
};

TEST_F(QueuedActivation, StartsCloseTogetherAreEachActedOnInTheirOrder)
{
    ASSERT_TRUE(HandOver("first.pls"));
    EXPECT_TRUE(Broadcast());
    ASSERT_TRUE(HandOver("second.pls"));
    ASSERT_TRUE(HandOver("Close"));
    // The copies of one broadcast: the first takes what is queued, the others find nothing.
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_TRUE(Broadcast());
    PumpPending();
    // "Close" is a command and not a file: it adds to closes, but neither to the opened arguments
    // nor to the activations. Three hand-overs therefore give two, two and one.
    EXPECT_EQ((std::vector<std::string>{"first.pls", "second.pls"}), theApp.openedArguments);
    EXPECT_EQ(2, mainWnd.activated);
    EXPECT_EQ(1, mainWnd.closes);
}

TEST_F(QueuedActivation, AHandOverWhileTheHandlerIsBusyIsActedOnAfterTheCurrentOne)
{
    static QueuedActivation* s_test = nullptr;
    s_test = this;
    theApp.onOpen = [](CAppTestApp& app) {
        // The new argument is already in openedArguments when the hook runs. Without the size
        // check, opening during.pls would queue another during.pls, and so on without end.
        if (app.openedArguments.size() == 1 && s_test->HandOver("during.pls"))
            s_test->Broadcast();
    };
    ASSERT_TRUE(HandOver("first.pls"));
    EXPECT_TRUE(Broadcast());
    EXPECT_EQ((std::vector<std::string>{"first.pls", "during.pls"}), theApp.openedArguments);
}

TEST_F(QueuedActivation, HandOversBeforeTheMainWindowWaitForIt)
{
    theApp.m_pMainWnd = nullptr;
    ASSERT_TRUE(HandOver("first.pls"));
    EXPECT_TRUE(Broadcast());
    // A start whose broadcast came before any window of this instance.
    ASSERT_TRUE(HandOver("second.pls"));
    EXPECT_TRUE(theApp.openedArguments.empty());

    theApp.m_pMainWnd = &mainWnd;
    // first.pls was announced by a broadcast and second.pls was not, so this call must look into
    // the queue itself and not rely on a broadcast having been noted.
    theApp.ActOnPendingActivations();
    EXPECT_EQ((std::vector<std::string>{"first.pls", "second.pls"}), theApp.openedArguments);
}

TEST_F(ApplicationMessages, WithTheFilterOffEveryMessageIsDropped)
{
    // The flag belongs to the shared application object and is set back to TRUE below, or the
    // filter would swallow the messages of later tests.
    theApp.m_bMessageFilterOn = FALSE;
    EXPECT_TRUE(Filter(WM_KEYDOWN, 'A'));
    EXPECT_TRUE(Filter(WM_NULL));
    theApp.m_bMessageFilterOn = TRUE;
    EXPECT_FALSE(Filter(WM_NULL));
}

class NodesObserver : public DeviceChangeObserver
{
public:
    int changes = 0;
    void OnDevNodesChanged() override { ++changes; }
};

TEST_F(ApplicationMessages, F5MakesTheDeviceListsRescanWhenTheSearchIsOn)
{
    NodesObserver observer;
    // The handler holds a pointer to this local object, so RemoveObserver must be reached before
    // the test ends. The checks in between are EXPECTs, which do not leave early.
    theApp.m_DeviceChangeHandler.AddObserver(&observer);
    LONG scans = Cutlane::g_Devices.GetScanCount();
    // F5 is not swallowed. The device change that it sets off reaches the observers by the time
    // the pending messages have been pumped.
    EXPECT_FALSE(Filter(WM_KEYDOWN, VK_F5));
    PumpPending();
    EXPECT_EQ(1, observer.changes);
    // The disc device list hears it too and scans on its own thread.
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // reading of 0x00000010 give 32 ms.
    while (Cutlane::g_Devices.GetScanCount() == scans && GetTickCount() - start < 5000)
        Sleep(10);
    EXPECT_EQ(scans + 1, Cutlane::g_Devices.GetScanCount());

    theApp.m_bFindDevices = FALSE;
    Filter(WM_KEYDOWN, VK_F5);
    PumpPending();
    theApp.m_bFindDevices = TRUE;
    // Still 1: with the search switched off, the second F5 told the observer nothing.
    EXPECT_EQ(1, observer.changes);
    theApp.m_DeviceChangeHandler.RemoveObserver(&observer);
}

TEST_F(ApplicationMessages, RestoringTheMainWindowRestoresTheProgressDialog)
{
    CWnd progress;
    ASSERT_TRUE(
        progress.CreateEx(0, nullptr, "progress", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // The application knows the progress window through this entry, which is taken out again
    // before the local CWnd is gone. Filter does not dispatch the SC_RESTORE, so the filter itself
    // has to restore both windows.
    theApp.m_CurrentDialogs.Name(&progress);
    mainWnd.ShowWindow(SW_MINIMIZE);
    progress.ShowWindow(SW_MINIMIZE);
    Filter(WM_SYSCOMMAND, SC_RESTORE);
    theApp.m_CurrentDialogs.Forget(&progress);
    EXPECT_FALSE(mainWnd.IsIconic());
    EXPECT_FALSE(progress.IsIconic());
}

// A view that records the size-move messages it gets.
class CRecordingView : public CView
{
public:
    int sizeMoves = 0;
    void OnDraw(CDC*) override {}
    // CView deletes itself here, which must not happen to a view that is a local variable of the
    // test.
    void PostNcDestroy() override {}

protected:
    LRESULT OnSizeMove(WPARAM, LPARAM)
    {
        ++sizeMoves;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingView, CView)
    ON_MESSAGE(WM_ENTERSIZEMOVE, &CRecordingView::OnSizeMove)
    ON_MESSAGE(WM_EXITSIZEMOVE, &CRecordingView::OnSizeMove)
END_MESSAGE_MAP()

TEST_F(ApplicationMessages, TheSubclassedMainWindowPassesSizeMovesToItsViews)
{
    CRecordingView view;
    ASSERT_TRUE(
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &mainWnd, AFX_IDW_PANE_FIRST));
    theApp.m_bSubclassMainWnd = TRUE;
    // Setting the flag hooks nothing yet. The filter subclasses the window when the next message
    // passes through it, and WM_NULL serves for that.
    Filter(WM_NULL);
    EXPECT_TRUE(theApp.m_bMainWndSubclassed);
    mainWnd.SendMessage(WM_ENTERSIZEMOVE);
    mainWnd.SendMessage(WM_EXITSIZEMOVE);
    // The view gets each from the hook and, as a child, nothing from the frame itself.
    EXPECT_EQ(2, view.sizeMoves);
    theApp.m_bSubclassMainWnd = FALSE;
    // The mark belongs to this test's window, which TearDown destroys. It is cleared with the flag
    // so that it does not stand for the next main window.
    theApp.m_bMainWndSubclassed = false;
    view.DestroyWindow();
}

TEST(ApplicationHelp, TheProgramsOwnHelpFileComesFirst)
{
    // The program's path without its extension, so that the help files are looked for beside the
    // program under its own name.
    CString base = theApp.m_strExePath.Left(theApp.m_strExePath.ReverseFind('.'));
    CString found;
    EXPECT_FALSE(theApp.FindHelpFile(&found));
    EXPECT_TRUE(found.IsEmpty());

    testsupport::WriteFileBytes(base + ".pdf", "pdf");
    EXPECT_TRUE(theApp.FindHelpFile(&found));
    EXPECT_STRCASEEQ(base + ".pdf", found);
    // With both files present the .chm wins, while GetPdfHelpPath still names the .pdf.
    testsupport::WriteFileBytes(base + ".chm", "chm");
    EXPECT_TRUE(theApp.FindHelpFile(&found));
    EXPECT_STRCASEEQ(base + ".chm", found);
    EXPECT_STRCASEEQ(base + ".pdf", theApp.GetPdfHelpPath());
    // Both files lie beside the test program. Left there, they would make the first FindHelpFile
    // of the next run succeed.
    DeleteFileA(base + ".chm");
    DeleteFileA(base + ".pdf");
}

TEST(ApplicationSingleInstance, TheMutexIsNamedAfterTheProgramAndCreatedOnlyOnce)
{
    // Without a product id in the version block the program's file name names it.
    EXPECT_STREQ("Global\\framework_app_tests.exe is running", theApp.BuildInstanceObjectName(" is running"));
    CString name;
    // The process id keeps two test runs side by side from meeting in the same mutex.
    name.Format("BravikTests-Mutex-%lu", GetCurrentProcessId());
    EXPECT_TRUE(KorCreateSingleInstanceMutex(name));
    // The same name a second time finds the mutex of the first call, which is how a second start
    // would notice the first.
    EXPECT_FALSE(KorCreateSingleInstanceMutex(name));
}

}  // namespace
