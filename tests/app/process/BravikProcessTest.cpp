// Bravik as real processes under an X server: it starts to its main window
// with the stored page, a task command switches the page and stores it, the
// next start opens it, and a second start with "close" ends the first. A
// picture of the main window is kept beside the test programs.
#include "ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using processtests::ChildProcess;
using processtests::WaitUntil;

const char kProfileKey[] = "Software\\Pellworth Media\\Bravik";
const UINT kCaptureTask = 2070;
const int kHeaderId = 1010;

CString BravikPath()
{
    return testsupport::ProgramFolder() + "Bravik.exe";
}

HWND MainWindow()
{
    HWND hWnd = FindWindowA(nullptr, "Bravik");
    return hWnd != nullptr && IsWindowVisible(hWnd) ? hWnd : nullptr;
}

BOOL CALLBACK FindShownHeader(HWND hWnd, LPARAM lParam)
{
    if (GetDlgCtrlID(hWnd) == kHeaderId && IsWindowVisible(hWnd)) {
        char text[256] = {};
        GetWindowTextA(hWnd, text, sizeof(text));
        *reinterpret_cast<std::string*>(lParam) = text;
        return FALSE;
    }
    return TRUE;
}

// The header of the page that the main window shows.
std::string ShownPage()
{
    std::string header;
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindShownHeader, reinterpret_cast<LPARAM>(&header));
    return header;
}

DWORD StoredView()
{
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof(value);
    RegGetValueA(HKEY_CURRENT_USER, kProfileKey, "LastProjectType", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// The main window as a 24-bit bitmap file.
bool SaveWindowPicture(HWND hWnd, const CString& path)
{
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
    BitBlt(hMemory, 0, 0, width, height, hScreen, rect.left, rect.top, SRCCOPY);
    SelectObject(hMemory, hOld);

    BITMAPINFOHEADER info = {sizeof(info), width, height, 1, 24, BI_RGB};
    int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(hMemory, hBitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(hBitmap);
    DeleteDC(hMemory);
    ReleaseDC(nullptr, hScreen);

    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof(file) + sizeof(info) + pixels.size()), 0, 0,
                             sizeof(file) + sizeof(info)};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(pixels.data(), pixels.size());
    return width > 0 && height > 0 && testsupport::WriteFileBytes(path, bytes);
}

void CloseRunningInstance(ChildProcess& running)
{
    ChildProcess closer(BravikPath(), "close");
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), closer.WaitForExit(20000));
    EXPECT_EQ(0u, running.WaitForExit(20000));
}

TEST(BravikProcess, StartsToItsMainWindowSwitchesPagesAndOpensTheStoredPageNextTime)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    {
        ChildProcess first(BravikPath(), "");
        ASSERT_TRUE(first.Started());
        ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
        // Nothing stored: the general settings page.
        EXPECT_EQ("General", ShownPage());

        RECT rect = {};
        GetWindowRect(MainWindow(), &rect);
        EXPECT_GE(rect.right - rect.left, 800);
        EXPECT_GE(rect.bottom - rect.top, 600);
        EXPECT_TRUE(SaveWindowPicture(MainWindow(), testsupport::ProgramFolder() + "bravik-main-window.bmp"));

        PostMessageA(MainWindow(), WM_COMMAND, kCaptureTask, 0);
        EXPECT_TRUE(WaitUntil([] { return ShownPage() == "Capture Audio"; }, 10000)) << ShownPage();
        EXPECT_EQ(1u, StoredView());
        // Activations less than a second apart count once.
        Sleep(1100);
        CloseRunningInstance(first);
    }
    EXPECT_TRUE(WaitUntil([] { return MainWindow() == nullptr; }, 10000));

    ChildProcess second(BravikPath(), "");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
    EXPECT_EQ("Capture Audio", ShownPage());
    Sleep(1100);
    CloseRunningInstance(second);
}

}  // namespace
