// Recording a station as a user does: the radio page from the task pane, a
// station added by its address through the toolbar, Record, titles passing,
// Stop. On disk: one file per title, named by the title, holding the
// station's own sound.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "RemoteListView.h"
#include "StationFile.h"
#include "ToolbarTips.h"
#include "UserInput.h"
#include "support/IcyStreamServer.h"
#include "support/MediaProbe.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace processtests;

const char kRadioPage[] = "Internet Radio Recorder";
const int kStationList = 1098;
const int kPageToolBar = 1099;
const int kUrlColumn = 2;

// Each title lasts 6 s of sound; a new station keeps 5 s before and after a
// title in its file (its overlap of 10 s).
const double kTitleSeconds = 6;
const double kTitleFileSeconds = kTitleSeconds + 10;

std::vector<std::string> Titles()
{
    std::vector<std::string> titles;
    for (int i = 1; i <= 30; ++i)
        titles.push_back("Artist " + std::to_string(i) + " - Song " + std::to_string(i));
    return titles;
}

// Every ".mp3" file below the folder: its path below the folder ("Artist\\Song.mp3"), and its full path.
void CollectMp3Files(const CString& folder, const std::string& below, std::map<std::string, CString>& files)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        const CString path = folder + "\\" + found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CollectMp3Files(path, below + name + "\\", files);
        else if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".mp3") == 0)
            files[below + name] = path;
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::map<std::string, CString> Mp3Files(const CString& folder)
{
    std::map<std::string, CString> files;
    CollectMp3Files(folder, "", files);
    return files;
}

// Where a title's file goes: a folder of the artist, the song's name.
std::string TitleFile(int number)
{
    return "Artist " + std::to_string(number) + "\\Song " + std::to_string(number) + ".mp3";
}

// True when the bytes are a stretch of the station's endless stream (its
// frames again and again) that starts at one of its frames.
bool IsStretchOfStream(const std::string& bytes, const std::string& frames)
{
    if (bytes.empty())
        return false;
    for (size_t start = 0; start < frames.size();) {
        size_t i = 0;
        while (i < bytes.size() && bytes[i] == frames[(start + i) % frames.size()])
            ++i;
        if (i == bytes.size())
            return true;
        // The next frame: 417 bytes, and one more with the padding bit.
        start += 417 + ((static_cast<unsigned char>(frames[start + 2]) >> 1) & 1);
    }
    return false;
}

std::vector<std::string> FileNames(const std::map<std::string, CString>& files)
{
    std::vector<std::string> names;
    for (const auto& file : files)
        names.push_back(file.first);
    return names;
}

double Seconds(const std::string& bytes)
{
    return testsupport::CountWholeRadioFrames(bytes) * testsupport::kRadioFrameSeconds;
}

TEST(RecordStationProcess, AStationAddedByItsAddressRecordsOneFilePerTitle)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    ResetBravikProfile();
    // The station list is the user's: it comes back afterwards.
    StationFileScope stationList({});
    testsupport::TempFolder folder;
    const CString music = folder / "Music";
    CreateDirectoryA(music, nullptr);
    SetBravikProfileString("Settings", "MusicFolder", music);

    const std::vector<std::string> titles = Titles();
    testsupport::IcyStreamPlan plan = testsupport::TitledRadioStream(titles);
    plan.titleBytes = static_cast<size_t>(kTitleSeconds * testsupport::kRadioBytesPerSecond);
    testsupport::IcyStreamServer server;
    server.SetPlans({plan});
    const std::string address = static_cast<LPCSTR>(server.Url("/station"));

    ChildProcess bravik(BravikPath(), "");
    ASSERT_TRUE(StartedToAPage(bravik));
    ASSERT_TRUE(OpenTaskFromPane(kRadioPage)) << ShownPage();
    HWND hPage = PageWithHeader(kRadioPage);
    HWND hToolbar = GetDlgItem(hPage, kPageToolBar);
    HWND hList = GetDlgItem(hPage, kStationList);
    std::map<std::string, POINT> buttons;
    ASSERT_TRUE(
        FindToolbarButtonsByTip(hToolbar, {"Start recording", "Stop recording", "Add new station by URL"}, &buttons))
        << buttons.size();
    const POINT add = buttons["Add new station by URL"];
    const POINT record = buttons["Start recording"];
    const POINT stop = buttons["Stop recording"];

    // The address typed over the dialog's "http://", then Enter.
    ClickAt(add);
    HWND hDialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hDialog = FindTopLevelWindow("Add Station", 0)) != nullptr; }, 10000));
    ASSERT_TRUE(BringToFront(hDialog));
    PressKey(VK_END);
    PressKeyWith(VK_SHIFT, VK_HOME);
    TypeText(address);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(hDialog); }, 10000));
    int row = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (row = ListRowCount(hList) - 1; row >= 0 && ListCellText(hList, row, kUrlColumn) != address; --row) {
            }
            return row >= 0;
        },
        10000));

    ASSERT_TRUE(ClickListRow(hList, row));
    ClickAt(record);
    // Two titles pass whole: the fifth title's file opens once the third has ended.
    EXPECT_TRUE(WaitUntil([&] { return Mp3Files(music).size() >= 5; }, 60000)) << Mp3Files(music).size();
    ClickAt(stop);
    std::string question;
    EXPECT_TRUE(WaitUntil([&] { return !(question = AnswerMessageBoxWithFirstButton()).empty(); }, 20000));
    EXPECT_EQ("Do you want to cancel recording?", question);
    CloseRunningInstance(bravik);

    // The files in the order of their titles, from the title that played when the recording began.
    const std::map<std::string, CString> files = Mp3Files(music);
    ASSERT_GE(files.size(), 5u);
    size_t first = 0;
    while (first < titles.size() && files.count(TitleFile(static_cast<int>(first) + 1)) == 0)
        ++first;
    ASSERT_LT(first + files.size(), titles.size())
        << "no file of a title, or the titles came round again: " << testing::PrintToString(FileNames(files));
    const std::string frames = testsupport::RadioStreamFrames();
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string name = TitleFile(static_cast<int>(first + k) + 1);
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, files.count(name));
        const std::string bytes = testsupport::ReadFileBytes(files.at(name));
        EXPECT_TRUE(IsStretchOfStream(bytes, frames));
        const double seconds = Seconds(bytes);
        // The first title began before the recording; the last two end in their own file or with Stop.
        // The file's two ends are cut at whole frames: a frame more at each.
        if (k > 0 && k + 2 < files.size())
            EXPECT_NEAR(kTitleFileSeconds, seconds, 2 * testsupport::kRadioFrameSeconds);
        else
            EXPECT_LE(seconds, kTitleFileSeconds + 2 * testsupport::kRadioFrameSeconds);

        const std::map<std::string, std::string> probe = testsupport::ProbeFile(files.at(name));
        EXPECT_EQ("mp3", testsupport::ValueOf(probe, "audio.codec_name"));
        EXPECT_EQ("44100", testsupport::ValueOf(probe, "audio.sample_rate"));
        EXPECT_EQ("2", testsupport::ValueOf(probe, "audio.channels"));
        EXPECT_NEAR(seconds, testsupport::ProbeNumber(probe, "format.duration"), 2 * testsupport::kRadioFrameSeconds);
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
