// The splash window on its own thread: created from the application's
// settings, deaf to WM_CLOSE until the main thread closes it.
#include "FrameworkTestApp.h"
#include "KorSplashWnd.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

namespace {

// The thread starts suspended so that its window class is set before it runs. Without automatic
// deletion the object outlives the thread's end, and the caller can still use the pointer.
CSplashThread* StartSplashThread()
{
    auto* pThread = static_cast<CSplashThread*>(
        AfxBeginThread(RUNTIME_CLASS(CSplashThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    pThread->m_pWndClass = RUNTIME_CLASS(CKORSplashWnd);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    return pThread;
}

class SplashWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        theApp.m_nSplashBitmapId = IDB_TEST_SPLASH;
        theApp.m_bSplashVisible = false;
        theApp.m_bSplashShadow = false;
    }
    // Id 0 means no splash, so later tests do not inherit the bitmap from the shared application
    // object.
    void TearDown() override { theApp.m_nSplashBitmapId = 0; }
};

TEST_F(SplashWindow, ClosingRightAfterTheStartWaitsForTheWindow)
{
    CSplashThread* pThread = StartSplashThread();
    CSplashThread::CloseSplash(&pThread);
    EXPECT_EQ(nullptr, pThread);
}

TEST_F(SplashWindow, TheWindowShowsTheBitmapAndIgnoresWMClose)
{
    CSplashThread* pThread = StartSplashThread();
    // The window is made on the other thread, so m_bCreated and m_pSplashWnd may be read only
    // after this signal. The time limit turns a hang into a failure.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hReady.Get(), 10000));
    ASSERT_TRUE(pThread->m_bCreated);
    HWND hSplash = pThread->m_pSplashWnd->m_hWnd;
    ASSERT_TRUE(IsWindow(hSplash));
    RECT rect;
    GetWindowRect(hSplash, &rect);
    EXPECT_EQ(120, rect.right - rect.left);
    EXPECT_EQ(80, rect.bottom - rect.top);
    EXPECT_FALSE(IsWindowVisible(hSplash));
    EXPECT_TRUE(GetWindowLongA(hSplash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // SendMessage returns only when the splash thread has handled the message, so the next check
    // cannot run too early.
    SendMessageA(hSplash, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hSplash));
    // CloseSplash waits for the ready event, which was taken above.
    SetEvent(pThread->m_hReady.Get());
    CSplashThread::CloseSplash(&pThread);
    EXPECT_FALSE(IsWindow(hSplash));
}

TEST_F(SplashWindow, AWindowThatCannotBeCreatedEndsTheThreadButStillSignals)
{
    auto* pThread = static_cast<CSplashThread*>(
        AfxBeginThread(RUNTIME_CLASS(CSplashThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    // CObject cannot be created dynamically, so the thread gets no window. It still has to signal,
    // since CloseSplash waits for that before it clears the pointer.
    pThread->m_pWndClass = RUNTIME_CLASS(CObject);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    CSplashThread::CloseSplash(&pThread);
    EXPECT_EQ(nullptr, pThread);
}

TEST(SplashWithoutBitmap, CloseSplashReturnsAtOnce)
{
    theApp.m_nSplashBitmapId = 0;
    theApp.CloseSplash();
    EXPECT_EQ(nullptr, theApp.m_pSplashThread);
}

}  // namespace
