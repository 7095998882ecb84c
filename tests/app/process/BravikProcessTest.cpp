// Bravik as real processes under an X server: it starts to its main window
// with the stored page, a task command switches the page and stores it, the
// next start opens it, and a second start with "close" ends the first; the
// idle capture page costs little processor time. A picture of the main window
// is kept beside the test programs.
#include "ChildProcess.h"
#include "support/HttpTestServer.h"
#include "support/IcyStreamServer.h"
#include "support/ProgramProfile.h"
#include "support/RadioTestStream.h"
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

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    const std::string caption = text;
    // The radio page adds the playing title: "Bravik - Artist - Title".
    if (!IsWindowVisible(hWnd) || (caption != "Bravik" && caption.rfind("Bravik - ", 0) != 0))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

HWND MainWindow()
{
    HWND hWnd = nullptr;
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&hWnd));
    return hWnd;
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

// An empty profile of a program that ran before: the start asks no update question.
void ResetProfile()
{
    testsupport::ResetProgramProfile(kProfileKey);
}

// Closed by a second start with "close"; its main window is gone afterwards.
// The waits are long: a loaded machine may take a while to end both.
void CloseRunningInstance(ChildProcess& running)
{
    // Activations less than a second apart count once.
    Sleep(1100);
    ChildProcess closer(BravikPath(), "close");
    EXPECT_NE(static_cast<DWORD>(STILL_ACTIVE), closer.WaitForExit(60000));
    EXPECT_EQ(0u, running.WaitForExit(60000));
    EXPECT_TRUE(WaitUntil([] { return MainWindow() == nullptr; }, 10000));
}

TEST(BravikProcess, StartsToItsMainWindowSwitchesPagesAndOpensTheStoredPageNextTime)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetProfile();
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
        CloseRunningInstance(first);
    }

    ChildProcess second(BravikPath(), "");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
    EXPECT_EQ("Capture Audio", ShownPage());
    CloseRunningInstance(second);
}

TEST(BravikProcess, TheCapturePageCostsLittleProcessorTimeWhileNothingHappens)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetProfile();
    DWORD captureView = 1;
    RegSetKeyValueA(HKEY_CURRENT_USER, kProfileKey, "LastProjectType", REG_DWORD, &captureView, sizeof(captureView));
    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(bravik.Started());
    ASSERT_TRUE(WaitUntil([] { return ShownPage() == "Capture Audio"; }, 60000)) << ShownPage();
    // The page's input preview ticks many times a second: that alone costs a few per cent
    // of a processor; an idle update of every window after each tick cost more than a third.
    // The start's work (the other pages are made after the first shows) can take a while on
    // a busy machine: the page must come to rest within three spans of 4 s.
    std::string spans;
    bool rested = false;
    for (int span = 0; span < 3 && !rested; ++span) {
        const DWORD start = GetTickCount();
        const ULONGLONG cpuBefore = bravik.CpuMilliseconds();
        Sleep(4000);
        const ULONGLONG cpu = bravik.CpuMilliseconds() - cpuBefore;
        const DWORD elapsed = GetTickCount() - start;
        rested = cpu * 100 < elapsed * 15ULL;
        spans += std::to_string(cpu) + " ms of processor time in " + std::to_string(elapsed) + " ms; ";
    }
    EXPECT_TRUE(rested) << spans;
    CloseRunningInstance(bravik);
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
}

struct PageSearch
{
    const std::string* header;
    HWND page;
};

BOOL CALLBACK FindPageByHeader(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<PageSearch*>(lParam);
    char text[256] = {};
    if (GetDlgCtrlID(hWnd) != kHeaderId || !IsWindowVisible(hWnd))
        return TRUE;
    GetWindowTextA(hWnd, text, sizeof(text));
    if (*search->header != text)
        return TRUE;
    search->page = GetParent(hWnd);
    return FALSE;
}

// The window of the page whose header shows the text, or null.
HWND PageWithHeader(const std::string& header)
{
    PageSearch search = {&header, nullptr};
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindPageByHeader, reinterpret_cast<LPARAM>(&search));
    return search.page;
}

// The framework's message box: its text control and its first button.
const int kMessageBoxText = 50041;
const int kMessageBoxFirstButton = 50035;

BOOL CALLBACK FindMessageBox(HWND hWnd, LPARAM lParam)
{
    if (!IsWindowVisible(hWnd) || GetDlgItem(hWnd, kMessageBoxText) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The message box that Bravik shows, answered with its first button; its text.
std::string AnswerMessageBoxWithFirstButton()
{
    HWND hBox = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&hBox));
    if (hBox == nullptr)
        return std::string();
    char text[512] = {};
    GetDlgItemTextA(hBox, kMessageBoxText, text, sizeof(text));
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(kMessageBoxFirstButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hBox, kMessageBoxFirstButton)));
    // Gone before the next box is looked for.
    WaitUntil([hBox] { return !IsWindow(hBox); }, 10000);
    return text;
}

size_t CountMp3Files(const CString& folder)
{
    size_t count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            count += CountMp3Files(folder + "\\" + found.cFileName);
        else if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".mp3") == 0)
            ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

TEST(BravikProcess, APlaylistOnTheCommandLinePlaysAndRecordsAndClosingAsksWhileRecording)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetProfile();
    testsupport::TempFolder folder;
    const CString music = folder / "Music";
    CreateDirectoryA(music, nullptr);
    HKEY hSettings = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, CString(kProfileKey) + "\\Settings", &hSettings));
    RegSetValueExA(hSettings, "MusicFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(music)),
                   music.GetLength() + 1);
    RegCloseKey(hSettings);

    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    const CString playlist = folder / "station.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(
        playlist, "[playlist]\r\nnumberofentries=1\r\nFile1=" + std::string(server.Url("/stream")) +
                      "\r\nTitle1=Loopback Radio\r\nVersion=2\r\n"));

    ChildProcess bravik(BravikPath(), "\"" + playlist + "\"");
    ASSERT_TRUE(bravik.Started());
    ASSERT_TRUE(WaitUntil([] { return PageWithHeader("Internet Radio Recorder") != nullptr; }, 60000)) << ShownPage();
    // The station plays: the loopback station is asked for its stream.
    ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }, 30000));
    // The stored start page does not take the place of the playlist's page.
    EXPECT_EQ("Internet Radio Recorder", ShownPage());
    PostMessageA(PageWithHeader("Internet Radio Recorder"), WM_COMMAND, 32805, 0);
    EXPECT_TRUE(WaitUntil([&] { return CountMp3Files(music) >= 2; }, 60000)) << CountMp3Files(music);

    // Closing while recording asks first; Yes closes.
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    std::string question;
    EXPECT_TRUE(WaitUntil([&] { return !(question = AnswerMessageBoxWithFirstButton()).empty(); }, 20000));
    EXPECT_EQ("You are currently in recording mode.\nDo you really want to quit?", question);
    EXPECT_EQ(0u, bravik.WaitForExit(30000));
    EXPECT_GE(CountMp3Files(music), 2u);
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
}

TEST(BravikProcess, TheFirstStartAsksForUpdatesOnceAndYesChecksTheList)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", 200, "[bravikvelmora_2_1033];0.9;http://127.0.0.1/download;");
    const CString url = server.Url("/velmora.ini");
    RegSetKeyValueA(HKEY_CURRENT_USER, (std::string(kProfileKey) + "\\Settings").c_str(), "UpdateListURL", REG_SZ,
                    static_cast<LPCSTR>(url), url.GetLength() + 1);
    {
        ChildProcess first(BravikPath(), "");
        ASSERT_TRUE(first.Started());
        // Yes, then the answer of the check.
        std::string message;
        ASSERT_TRUE(WaitUntil([&] { return !(message = AnswerMessageBoxWithFirstButton()).empty(); }, 60000));
        EXPECT_EQ("Do you want to search for program updates?", message);
        message.clear();
        ASSERT_TRUE(WaitUntil([&] { return !(message = AnswerMessageBoxWithFirstButton()).empty(); }, 30000));
        EXPECT_EQ("No update available. Program is up-to-date.", message);
        EXPECT_EQ(1u, server.RequestCount());
        ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
        DWORD firstRun = 1;
        DWORD size = sizeof(firstRun);
        RegGetValueA(HKEY_CURRENT_USER, (std::string(kProfileKey) + "\\Settings").c_str(), "FirstTimeRun",
                     RRF_RT_REG_DWORD, nullptr, &firstRun, &size);
        EXPECT_EQ(0u, firstRun);
        CloseRunningInstance(first);
    }

    // The next start asks nothing and, without the check on start, checks nothing.
    ChildProcess second(BravikPath(), "");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
    EXPECT_EQ("", AnswerMessageBoxWithFirstButton());
    EXPECT_EQ(1u, server.RequestCount());
    CloseRunningInstance(second);
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
}

}  // namespace
