// Worker and user-interface threads started through AfxBeginThread.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <atomic>

namespace {

UINT AFX_CDECL DoubleIt(LPVOID pParam)
{
    return *static_cast<UINT*>(pParam) * 2;
}

TEST(WinThread, AWorkerThreadRunsItsFunctionAndEndsWithItsResult)
{
    UINT input = 21;
    // The thread starts suspended so that m_bAutoDelete can be cleared before any of it runs. A
    // running worker could finish first and delete its own CWinThread, leaving the wait below with
    // a dangling pointer.
    CWinThread* pThread = AfxBeginThread(DoubleIt, &input, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
    DWORD exitCode = 0;
    GetExitCodeThread(pThread->m_hThread, &exitCode);
    // The worker's return value becomes the thread's exit code: 21 * 2 = 42. Waiting on the handle
    // first matters, because a thread still running would report STILL_ACTIVE instead.
    EXPECT_EQ(42u, exitCode);
    delete pThread;
}

// A user-interface thread with a hidden main window; WM_APP asks it to end
// with the code in wParam.
class CTestUIThread : public CWinThread
{
    DECLARE_DYNCREATE(CTestUIThread)
public:
    // Static because the framework creates the object from its runtime class, and atomic because
    // the test thread writes it while the new thread reads it.
    static std::atomic<bool> s_failInit;
    // A manual-reset event that starts unsignalled. InitInstance sets it once the window exists,
    // and it stays set however late the test begins to wait.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Both flags are plain bools written on the user-interface thread. The test reads them after
    // its wait on the thread handle, so the writes are complete by then.
    bool sawItselfAsCurrent = false;
    bool mainWindowWasOwn = false;
    CWnd window;

    ~CTestUIThread() override { CloseHandle(ready); }

    BOOL InitInstance() override
    {
        // Returning FALSE skips the message loop and leads straight to ExitInstance. The ready
        // event stays unset on this path, so a test of it has to wait on the thread handle.
        if (s_failInit)
            return FALSE;
        window.CreateEx(0, nullptr, "ui thread", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        m_pMainWnd = &window;
        // Signalled last: creating the window has given this thread its message queue, and
        // m_pMainWnd is in place for OnEnd to compare.
        SetEvent(ready);
        return TRUE;
    }
    int ExitInstance() override
    {
        // A window can be destroyed only by the thread that created it, so this cannot be left to
        // the destructor, which runs on the test thread. After a failed InitInstance there is no
        // window and the call does nothing.
        window.DestroyWindow();
        return CWinThread::ExitInstance();
    }

protected:
    void OnEnd(WPARAM wParam, LPARAM)
    {
        sawItselfAsCurrent = AfxGetThread() == this;
        mainWindowWasOwn = AfxGetMainWnd() == &window;
        // The code travels in WM_QUIT's wParam to CWinThread::ExitInstance, whose result ends the
        // thread. Posting 9 therefore gives exit code 9.
        PostQuitMessage(static_cast<int>(wParam));
    }

    DECLARE_MESSAGE_MAP()
};

std::atomic<bool> CTestUIThread::s_failInit{false};

IMPLEMENT_DYNCREATE(CTestUIThread, CWinThread)

BEGIN_MESSAGE_MAP(CTestUIThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP, &CTestUIThread::OnEnd)
END_MESSAGE_MAP()

CTestUIThread* StartUIThread()
{
    auto* pThread = static_cast<CTestUIThread*>(
        AfxBeginThread(RUNTIME_CLASS(CTestUIThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (pThread != nullptr) {
        pThread->m_bAutoDelete = FALSE;
        pThread->ResumeThread();
    }
    return pThread;
}

TEST(WinThread, AUserInterfaceThreadRunsItsLoopUntilItQuits)
{
    CTestUIThread::s_failInit = false;
    CTestUIThread* pThread = StartUIThread();
    ASSERT_NE(nullptr, pThread);
    // PostThreadMessage fails for a thread that has no message queue yet, so the test waits for
    // the event before posting.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->ready, 5000));
    ASSERT_TRUE(pThread->PostThreadMessage(WM_APP, 9, 0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
    DWORD exitCode = 0;
    GetExitCodeThread(pThread->m_hThread, &exitCode);
    EXPECT_EQ(9u, exitCode);
    EXPECT_TRUE(pThread->sawItselfAsCurrent);
    EXPECT_TRUE(pThread->mainWindowWasOwn);
    // ExitInstance destroyed the window on its own thread, which also cleared the handle in the
    // object.
    EXPECT_EQ(nullptr, pThread->window.m_hWnd);
    delete pThread;
}

TEST(WinThread, AFailedInitInstanceEndsTheThreadThroughExitInstance)
{
    CTestUIThread::s_failInit = true;
    CTestUIThread* pThread = StartUIThread();
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
    // Starting at 1 makes sure that the 0 expected below was really written by GetExitCodeThread.
    DWORD exitCode = 1;
    GetExitCodeThread(pThread->m_hThread, &exitCode);
    EXPECT_EQ(0u, exitCode);
    delete pThread;
    CTestUIThread::s_failInit = false;
}

TEST(WinThread, TheApplicationIsTheThreadThatBuildsIt)
{
    EXPECT_EQ(nullptr, AfxGetThread());
    {
        CWinApp app("Thread Test");
        // Constructing the application makes it the current thread object, and the end of this
        // scope takes it away again.
        EXPECT_EQ(&app, AfxGetThread());
        EXPECT_EQ(nullptr, AfxGetMainWnd());
    }
    EXPECT_EQ(nullptr, AfxGetThread());
}

// Counts the idle command-UI updates it receives.
class CIdleCounter : public CWnd
{
public:
    int updates = 0;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++updates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleCounter, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CIdleCounter::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TEST(WinThread, IdleTimeUpdatesTheCommandUIOfTheVisibleMainWindowAndItsDescendants)
{
    CWinApp app("Idle Test");
    CIdleCounter main, child, grandchild;
    ASSERT_TRUE(
        main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &main, 1));
    // A window of the system's own between them: the update passes it by.
    HWND hStatic = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, child, nullptr, nullptr,
                                     nullptr);
    // Created without WS_VISIBLE on purpose: visibility counts for the main window, not for its
    // descendants.
    ASSERT_TRUE(grandchild.Create(nullptr, "grandchild", WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(hStatic), 2));
    app.m_pMainWnd = &main;

    app.OnIdle(0);
    EXPECT_EQ(0, main.updates) << "a hidden main window is not updated";
    EXPECT_EQ(0, child.updates);

    main.ShowWindow(SW_SHOW);
    EXPECT_TRUE(app.OnIdle(0));
    // The update belongs to the first idle step, so a call with count 1 leaves each counter at 1.
    app.OnIdle(1);
    EXPECT_EQ(1, main.updates);
    EXPECT_EQ(1, child.updates);
    EXPECT_EQ(1, grandchild.updates) << "hidden descendants are updated too";

    // Cleared before the window goes, because MFC posts WM_QUIT when a thread's main window is
    // destroyed, and that message would stay in the queue for later tests.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// Counts its timer ticks and ends the message loop after the last.
class CTickingIdleCounter : public CIdleCounter
{
public:
    static constexpr int kTicks = 60;
    int ticks = 0;

protected:
    void OnTimer(UINT_PTR)
    {
        // Comparing with == posts the quit message once, even if another tick is dispatched before
        // the loop ends.
        if (++ticks == kTicks)
            AfxPostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingIdleCounter, CIdleCounter)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(WinThread, TimerTicksRestartTheIdleCommandUIUpdateOnlyNowAndThen)
{
    CWinApp app("Timer Idle Test");
    CTickingIdleCounter main;
    ASSERT_TRUE(
        main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    app.m_pMainWnd = &main;
    main.SetTimer(1, 10, nullptr);

    const ULONGLONG start = ::GetTickCount64();
    app.Run();
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    EXPECT_EQ(CTickingIdleCounter::kTicks, main.ticks);
    // A command state that only a timer changes still shows, but the
    // ticks are no reason to walk the windows after each of them.
    EXPECT_GE(main.updates, 2) << elapsed << " ms";
    // The bound grows with the measured time, since timers may run slower than the 10 ms asked
    // for. After 940 ms it allows 2 + 940 / 250 = 5 updates, far fewer than the 60 ticks.
    EXPECT_LE(static_cast<ULONGLONG>(main.updates), 2 + elapsed / 250) << elapsed << " ms";

    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
