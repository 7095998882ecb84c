// Bravik as real processes under an X server: it starts to its main window
// with the stored page, the task pane switches the page and stores it, the
// next start opens it, and a second start with "close" ends the first. A
// picture of the main window is kept beside the test programs.
#include "BravikWindows.h"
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

using namespace processtests;

DWORD StoredView()
{
    // This value remains when nothing is stored, so a missing entry cannot pass for a view number.
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof(value);
    RegGetValueA(HKEY_CURRENT_USER, kBravikProfileKey, "LastProjectType", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// The main window as a 24-bit bitmap file.
bool SaveWindowPicture(HWND hWnd, const CString& path)
{
    // The copy is taken from the screen at the window's place, so it shows the frame too, and also
    // whatever lies in front of the window.
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    HDC hScreen = GetDC(nullptr);
    HDC hMemory = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
    BitBlt(hMemory, 0, 0, width, height, hScreen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(hMemory, hOld);

    BITMAPINFOHEADER info = {sizeof(info), width, height, 1, 24, BI_RGB};
    // Rows of a bitmap file are padded to four bytes: 801 pixels are 2403 bytes and take 2404.
    int stride = (width * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * height);
    GetDIBits(hMemory, hBitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(hBitmap);
    DeleteDC(hMemory);
    ReleaseDC(nullptr, hScreen);

    // 0x4D42 is stored low byte first and reads "BM" in the file. The pixels begin after both
    // headers, at 14 + 40 = 54.
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof(file) + sizeof(info) + pixels.size()), 0, 0,
                             sizeof(file) + sizeof(info)};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(pixels.data(), pixels.size());
    return width > 0 && height > 0 && testsupport::WriteFileBytes(path, bytes);
}

// The second start depends on what the first one stored, so the profile is reset only once, before
// both.
TEST(BravikProcess, StartsToItsMainWindowSwitchesPagesAndOpensTheStoredPageNextTime)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    {
        ChildProcess first(BravikPath(), "");
        ASSERT_TRUE(first.Started());
        // ShownPage is empty until the window is up with a page, which makes it the sign that the
        // start is complete.
        ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
        // Nothing stored: the general settings page.
        EXPECT_EQ("General", ShownPage());

        RECT rect = {};
        GetWindowRect(MainWindow(), &rect);
        EXPECT_GE(rect.right - rect.left, 800);
        EXPECT_GE(rect.bottom - rect.top, 600);
        EXPECT_TRUE(SaveWindowPicture(MainWindow(), testsupport::ProgramFolder() + "bravik-main-window.bmp"));

        // The user's way: Tab to the task pane, the arrows to the task, Enter.
        EXPECT_TRUE(OpenTaskFromPane("Capture Audio")) << ShownPage();
        EXPECT_EQ(1u, StoredView());
        // The first process has to end before the second start, which must open a window of its
        // own and read the stored page.
        CloseRunningInstance(first);
    }

    ChildProcess second(BravikPath(), "");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
    EXPECT_EQ("Capture Audio", ShownPage());
    CloseRunningInstance(second);
}

// Counts through all subfolders, so the result does not depend on how recordings are sorted into
// folders. A folder that cannot be opened counts 0.
size_t CountMp3Files(const CString& folder)
{
    size_t count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = found.cFileName;
        // Following these two entries would lead the recursion back into the same folder without
        // end. The continue goes on to the FindNextFileA of the loop's condition.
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
    ResetBravikProfile();
    testsupport::TempFolder folder;
    const CString music = folder / "Music";
    CreateDirectoryA(music, nullptr);
    HKEY hSettings = nullptr;
    // The recordings go to the temporary folder, which starts without files, so those counted
    // later come from this run. The setting must be written before Bravik starts.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, CString(kBravikProfileKey) + "\\Settings", &hSettings));
    RegSetValueExA(hSettings, "MusicFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(music)),
                   music.GetLength() + 1);
    RegCloseKey(hSettings);

    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    const CString playlist = folder / "station.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(
        playlist, "[playlist]\r\nnumberofentries=1\r\nFile1=" + std::string(server.Url("/stream")) +
                      "\r\nTitle1=Loopback Radio\r\nVersion=2\r\n"));

    // The quotes keep the path one argument even if the temporary folder has a blank in its name.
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
    // An empty text means that no box is open yet. The assignment inside the condition keeps the
    // text of the box that was answered for the check below.
    EXPECT_TRUE(WaitUntil([&] { return !(question = AnswerMessageBoxWithFirstButton()).empty(); }, 20000));
    EXPECT_EQ("You are currently in recording mode.\nDo you really want to quit?", question);
    EXPECT_EQ(0u, bravik.WaitForExit(30000));
    EXPECT_GE(CountMp3Files(music), 2u);
    // The stored music folder is deleted with the test and must not stay in the profile for later
    // starts.
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

TEST(BravikProcess, TheFirstStartAsksForUpdatesOnceAndYesChecksTheList)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    // The whole key is deleted, as the question for updates belongs to a first start.
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", 200, "[bravikvelmora_2_1033];0.9;http://127.0.0.1/download;");
    const CString url = server.Url("/velmora.ini");
    // The list address is the only setting written in advance. It points to the server above, so
    // the check needs no outside network and its requests can be counted.
    RegSetKeyValueA(HKEY_CURRENT_USER, (std::string(kBravikProfileKey) + "\\Settings").c_str(), "UpdateListURL", REG_SZ,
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
        // The listed 0.9 is older than the program, so the list is read and found up to date, and
        // no download is offered.
        EXPECT_EQ("No update available. Program is up-to-date.", message);
        EXPECT_EQ(1u, server.RequestCount());
        ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
        // Starts at 1 so that a value that was never written fails the check for 0.
        DWORD firstRun = 1;
        DWORD size = sizeof(firstRun);
        RegGetValueA(HKEY_CURRENT_USER, (std::string(kBravikProfileKey) + "\\Settings").c_str(), "FirstTimeRun",
                     RRF_RT_REG_DWORD, nullptr, &firstRun, &size);
        EXPECT_EQ(0u, firstRun);
        CloseRunningInstance(first);
    }

    // The next start asks nothing and, without the check on start, checks nothing.
    ChildProcess second(BravikPath(), "");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitUntil([] { return !ShownPage().empty(); }, 60000));
    EXPECT_EQ("", AnswerMessageBoxWithFirstButton());
    // The server outlives both starts and its count goes on, so 1 is still the request of the
    // first start.
    EXPECT_EQ(1u, server.RequestCount());
    CloseRunningInstance(second);
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
