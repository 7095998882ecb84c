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
    CWinThread* pThread = AfxBeginThread(DoubleIt, &input, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
    DWORD exitCode = 0;
    GetExitCodeThread(pThread->m_hThread, &exitCode);
    EXPECT_EQ(42u, exitCode);
    delete pThread;
}

// A user-interface thread with a hidden main window; WM_APP asks it to end
// with the code in wParam.
class CTestUIThread : public CWinThread
{
    DECLARE_DYNCREATE(CTestUIThread)
public:
    static std::atomic<bool> s_failInit;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool sawItselfAsCurrent = false;
    bool mainWindowWasOwn = false;
    CWnd window;

    ~CTestUIThread() override { CloseHandle(ready); }

    BOOL InitInstance() override
    {
        if (s_failInit)
            return FALSE;
        window.CreateEx(0, nullptr, "ui thread", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        m_pMainWnd = &window;
        SetEvent(ready);
        return TRUE;
    }
    int ExitInstance() override
    {
        window.DestroyWindow();
        return CWinThread::ExitInstance();
    }

protected:
    void OnEnd(WPARAM wParam, LPARAM)
    {
        sawItselfAsCurrent = AfxGetThread() == this;
        mainWindowWasOwn = AfxGetMainWnd() == &window;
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
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->ready, 5000));
    ASSERT_TRUE(pThread->PostThreadMessage(WM_APP, 9, 0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
    DWORD exitCode = 0;
    GetExitCodeThread(pThread->m_hThread, &exitCode);
    EXPECT_EQ(9u, exitCode);
    EXPECT_TRUE(pThread->sawItselfAsCurrent);
    EXPECT_TRUE(pThread->mainWindowWasOwn);
    EXPECT_EQ(nullptr, pThread->window.m_hWnd);
    delete pThread;
}

TEST(WinThread, AFailedInitInstanceEndsTheThreadThroughExitInstance)
{
    CTestUIThread::s_failInit = true;
    CTestUIThread* pThread = StartUIThread();
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 5000));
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
        EXPECT_EQ(&app, AfxGetThread());
        EXPECT_EQ(nullptr, AfxGetMainWnd());
    }
    EXPECT_EQ(nullptr, AfxGetThread());
}

}  // namespace
