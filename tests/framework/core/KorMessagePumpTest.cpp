/*
 * Checks KorPumpMessages with real messages in the queue of the test thread. Post queues WM_APP
 * messages for a window whose procedure counts them in g_received, and the tests compare that
 * count with what the pump should have dispatched under a time limit, a window filter or a quit
 * message. The queue is shared by all tests of the thread, so the fixture drains it before and
 * after each one.
 */
#include "KorMessagePump.h"

#include <gtest/gtest.h>

namespace {

int g_received = 0;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++g_received;
    // The default handling of WM_PAINT validates the window, which the last test relies on.
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

class PumpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BravikPumpTest";
        // Fails from the second test on because the class is still registered; the window can be
        // created all the same.
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
        // Messages from creating the window are drained first and the counter is cleared after
        // that. The largest DWORD means no limit.
        KorPumpMessages(nullptr, static_cast<DWORD>(-1));
        g_received = 0;
    }
    void TearDown() override
    {
        DestroyWindow(m_hWnd);
        KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    }
    void Post(int n)
    {
        for (int i = 0; i < n; ++i)
            PostMessageA(m_hWnd, WM_APP, 0, 0);
    }
    HWND m_hWnd = nullptr;
};

}  // namespace

TEST_F(PumpTest, WithoutLimitEveryQueuedMessageIsDispatched)
{
    Post(3);
    EXPECT_FALSE(KorPumpMessages(nullptr, static_cast<DWORD>(-1)));
    EXPECT_EQ(3, g_received);
}

TEST_F(PumpTest, ALimitOfZeroTakesNothingAfterTheFirstCheck)
{
    Post(3);
    KorPumpMessages(nullptr, 0);
    // The limit is checked after a message is dispatched, so even 0 lets one through.
    EXPECT_EQ(1, g_received);
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    EXPECT_EQ(3, g_received);
}

TEST_F(PumpTest, QuitEndsThePumpAndIsConsumed)
{
    Post(1);
    PostQuitMessage(5);
    Post(1);
    EXPECT_TRUE(KorPumpMessages(nullptr, static_cast<DWORD>(-1)));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    // Counted only after another pump, so it does not matter whether the second message came
    // before or after the quit.
    EXPECT_EQ(2, g_received);
}

TEST_F(PumpTest, AWindowFilterLeavesOtherMessagesQueued)
{
    Post(2);
    // A thread message belongs to no window and so does not match the filter.
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    KorPumpMessages(m_hWnd, static_cast<DWORD>(-1));
    EXPECT_EQ(2, g_received);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
}

TEST_F(PumpTest, OneWindowsMessagesLeaveTheOthersQueuedButPaintEveryWindow)
{
    HWND hOther = CreateWindowA("BravikPumpTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    InvalidateRect(hOther, nullptr, TRUE);
    PostMessageA(hOther, WM_APP, 0, 0);
    KorPumpMessages(m_hWnd, static_cast<DWORD>(-1));
    EXPECT_EQ(0, g_received);
    // An empty update region shows that the other window was painted, although its WM_APP message
    // stayed queued.
    EXPECT_FALSE(GetUpdateRect(hOther, nullptr, FALSE));
    DestroyWindow(hOther);
}
