// Two real instances of the framework demo: the second hands argument 1 to
// the first and ends; "close" ends the first. F5 in the running instance
// makes the device lists rescan.
#include "ChildProcess.h"
#include "KorHandOverQueue.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace processtests {
namespace {

const char kDemoTitle[] = "Bravik framework demo";
const DWORD kNoExit = STILL_ACTIVE;
// InitApplication refused the start.
const DWORD kRefused = static_cast<DWORD>(-1);

CString DemoPath()
{
    return testsupport::ProgramFolder() + "FrameworkDemo.exe";
}

HWND DemoWindow()
{
    return FindWindowA(nullptr, kDemoTitle);
}

// The demo's log: the text of its edit control.
std::string DemoLog()
{
    HWND hLog = GetDlgItem(DemoWindow(), 1);
    if (hLog == nullptr)
        return std::string();
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(hLog, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::string();
    std::vector<char> text(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(hLog, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    return std::string(text.data(), copied);
}

bool LogContains(const std::string& text)
{
    return DemoLog().find(text) != std::string::npos;
}

TEST(SingleInstance, LaterStartsHandOverTheirArgumentAndCloseEndsTheRunningInstance)
{
    ASSERT_EQ(nullptr, DemoWindow()) << "another demo instance runs";
    ChildProcess first(DemoPath(), "");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitUntil([] { return LogContains("Disc device scan 1 finished"); }, 20000));

    // Starts one right after the other: each hand-over is acted on.
    ChildProcess second(DemoPath(), "\"C:\\Music\\some playlist.pls\"");
    EXPECT_EQ(kRefused, second.WaitForExit(10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Argument handed over: C:\\Music\\some playlist.pls"); }, 10000));

    // A file whose name contains "close" is a file like any other.
    ChildProcess third(DemoPath(), "enclosed.pls");
    EXPECT_EQ(kRefused, third.WaitForExit(10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Argument handed over: enclosed.pls"); }, 10000));
    EXPECT_EQ(kNoExit, first.WaitForExit(0));

    // F5 in the running instance: every observer hears that the devices changed,
    // and the disc device list scans again.
    PostMessageA(DemoWindow(), WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(WaitUntil([] { return LogContains("Devices changed: the drive lists rescan"); }, 10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Disc device scan 2 finished"); }, 10000));

    ChildProcess closer(DemoPath(), "CLOSE");
    EXPECT_EQ(kRefused, closer.WaitForExit(10000));
    EXPECT_EQ(0u, first.WaitForExit(10000));
}

// The framework's message box: its text and its first button.
const int kMessageBoxText = 50041;
const int kMessageBoxFirstButton = 50035;

BOOL CALLBACK FindMessageBoxProc(HWND hWnd, LPARAM lParam)
{
    if (!IsWindowVisible(hWnd) || GetDlgItem(hWnd, kMessageBoxText) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

HWND FindMessageBox()
{
    HWND hBox = nullptr;
    EnumWindows(FindMessageBoxProc, reinterpret_cast<LPARAM>(&hBox));
    return hBox;
}

TEST(SingleInstance, AStartThatFindsTheHandOverQueueFullSaysSoAndWhatWaitsIsKept)
{
    ASSERT_EQ(nullptr, DemoWindow()) << "another demo instance runs";
    ChildProcess first(DemoPath(), "");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitUntil([] { return LogContains("Disc device scan 1 finished"); }, 20000));

    // Starts whose broadcasts have not reached the running instance yet.
    CKorHandOverQueue queue(CKorHandOverQueue::NameOfProgram(DemoPath()));
    ASSERT_TRUE(queue.IsOpen());
    for (int i = 0; i < CKorHandOverQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Push("waiting" + CString(std::to_string(i).c_str()) + ".pls"));

    ChildProcess refused(DemoPath(), "\"one too many.pls\"");
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hBox = FindMessageBox()) != nullptr; }, 20000));
    char text[512] = {};
    GetDlgItemTextA(hBox, kMessageBoxText, text, sizeof(text));
    EXPECT_NE(nullptr, strstr(text, "\"one too many.pls\"")) << text;
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(kMessageBoxFirstButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hBox, kMessageBoxFirstButton)));
    EXPECT_EQ(kRefused, refused.WaitForExit(10000));

    // Their broadcasts arrive: every waiting argument is acted on, in its order.
    const UINT activation = RegisterWindowMessageA("frameworkdemo.exe_activation_message");
    PostMessageA(HWND_BROADCAST, activation, 1, 0);
    const std::string last = "Argument handed over: waiting" + std::to_string(CKorHandOverQueue::kCapacity - 1);
    EXPECT_TRUE(WaitUntil([&] { return LogContains(last); }, 10000));
    std::string::size_type at = 0;
    for (int i = 0; i < CKorHandOverQueue::kCapacity; ++i) {
        at = DemoLog().find("Argument handed over: waiting" + std::to_string(i) + ".pls", at);
        EXPECT_NE(std::string::npos, at) << i;
    }
    EXPECT_FALSE(LogContains("one too many"));

    ChildProcess closer(DemoPath(), "close");
    EXPECT_EQ(kRefused, closer.WaitForExit(10000));
    EXPECT_EQ(0u, first.WaitForExit(10000));
}

TEST(SingleInstance, CloseWithoutARunningInstanceEndsAtOnceWithoutAWindow)
{
    ASSERT_EQ(nullptr, DemoWindow()) << "another demo instance runs";
    ChildProcess alone(DemoPath(), "close");
    EXPECT_EQ(kRefused, alone.WaitForExit(10000));
    EXPECT_EQ(nullptr, DemoWindow());
}

}  // namespace
}  // namespace processtests
