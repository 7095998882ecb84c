// Two real instances of the framework demo: the second hands argument 1 to
// the first and ends; "close" ends the first. F5 in the running instance
// makes the device lists rescan.
#include "ChildProcess.h"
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

    // Activations less than a second apart count once: wait between starts.
    ChildProcess second(DemoPath(), "\"C:\\Music\\some playlist.pls\"");
    EXPECT_EQ(kRefused, second.WaitForExit(10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Argument handed over: C:\\Music\\some playlist.pls"); }, 10000));
    Sleep(1100);

    // A file whose name contains "close" is a file like any other.
    ChildProcess third(DemoPath(), "enclosed.pls");
    EXPECT_EQ(kRefused, third.WaitForExit(10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Argument handed over: enclosed.pls"); }, 10000));
    EXPECT_EQ(kNoExit, first.WaitForExit(0));
    Sleep(1100);

    // F5 in the running instance: every observer hears that the devices changed,
    // and the disc device list scans again.
    PostMessageA(DemoWindow(), WM_KEYDOWN, VK_F5, 0);
    EXPECT_TRUE(WaitUntil([] { return LogContains("Devices changed: the drive lists rescan"); }, 10000));
    EXPECT_TRUE(WaitUntil([] { return LogContains("Disc device scan 2 finished"); }, 10000));

    ChildProcess closer(DemoPath(), "CLOSE");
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
