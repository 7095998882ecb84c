// A playlist handed to Bravik while it starts, whatever the station list
// held: on the first start's command line, by a second start while the first
// start's update question is up, and by a second start while Bravik runs.
// One radio page shows the playlist's station, selected.
#include "BravikWindows.h"
#include "ChildProcess.h"
#include "RemoteListView.h"
#include "StationFile.h"
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace processtests;

const char kRadioHeader[] = "Internet Radio Recorder";
const int kStationListId = 1098;
const int kUrlColumn = 2;
const int kNoButton = 1;

// When the playlist reaches Bravik: with its own start, while it is held at its question, or once
// it shows a page.
enum class Handing { OnTheFirstCommandLine, DuringTheUpdateQuestion, ByASecondStartWhileRunning };

struct HandingCase
{
    // How many stations the list file holds before Bravik starts; the handed one must come on top
    // of these.
    size_t storedStations;
    Handing handing;
    const char* name;
};

const HandingCase kCases[] = {
    {0, Handing::OnTheFirstCommandLine, "empty list, on the first start's command line"},
    {0, Handing::DuringTheUpdateQuestion, "empty list, during the update question"},
    {0, Handing::ByASecondStartWhileRunning, "empty list, by a second start while running"},
    {3, Handing::OnTheFirstCommandLine, "three stations, on the first start's command line"},
    {3, Handing::DuringTheUpdateQuestion, "three stations, during the update question"},
    {3, Handing::ByASecondStartWhileRunning, "three stations, by a second start while running"},
};

// A count of 3 gives "Stored Station 1" at ".../stored1" up to "Stored Station 3" at
// ".../stored3"; 0 gives an empty list. None of these addresses equals the handed one, so a match
// by URL can only be the playlist's station.
std::vector<TestStation> StoredStations(size_t count)
{
    std::vector<TestStation> stations;
    for (size_t i = 1; i <= count; ++i)
        stations.push_back({"Stored Station " + std::to_string(i), "http://127.0.0.1:9/stored" + std::to_string(i)});
    return stations;
}

// Looked up anew at each call and null while no page has the radio header, so the test can poll
// it.
HWND RadioStationList()
{
    HWND hPage = PageWithHeader(kRadioHeader);
    return hPage != nullptr ? GetDlgItem(hPage, kStationListId) : nullptr;
}

// A second start that hands the playlist over and ends.
bool HandedOverByASecondStart(const CString& playlist)
{
    ChildProcess second(BravikPath(), "\"" + playlist + "\"");
    // STILL_ACTIVE means the second start had not ended after 60 s, which counts as a failed
    // hand-over.
    return second.Started() && second.WaitForExit(60000) != STILL_ACTIVE;
}

// Starts Bravik and hands it the playlist the case's way.
std::unique_ptr<ChildProcess> StartHandingOver(Handing handing, const CString& playlist)
{
    switch (handing) {
    case Handing::OnTheFirstCommandLine:
        ResetBravikProfile();
        return std::make_unique<ChildProcess>(BravikPath(), "\"" + playlist + "\"");
    case Handing::DuringTheUpdateQuestion: {
        // A first start: it asks about updates before its main window is up.
        RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
        // Started without the playlist, so the station can only come from the second start.
        auto running = std::make_unique<ChildProcess>(BravikPath(), "");
        const bool asked = WaitUntil(
            [] {
                HWND hBox = FindMessageBox();
                return hBox != nullptr && MessageBoxText(hBox) == "Do you want to search for program updates?";
            },
            60000);
        // EXPECT rather than ASSERT, as gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(asked);
        // The second start must have ended before the question is answered below, so the hand-over
        // falls wholly within the wait. Without the question no second process is started.
        EXPECT_TRUE(asked && HandedOverByASecondStart(playlist));
        EXPECT_EQ("Do you want to search for program updates?", AnswerMessageBoxWithButton(kNoButton));
        return running;
    }
    case Handing::ByASecondStartWhileRunning: {
        ResetBravikProfile();
        auto running = std::make_unique<ChildProcess>(BravikPath(), "");
        EXPECT_TRUE(StartedToAPage(*running));
        EXPECT_TRUE(HandedOverByASecondStart(playlist));
        return running;
    }
    }
    // Reached only for a value outside the enum; the test's null check then stops it.
    return nullptr;
}

// One line per row with its URL, for the failure message.
std::string ListDump(HWND hList)
{
    std::string dump;
    for (int row = 0, count = ListRowCount(hList); row < count; ++row)
        dump += ListCellText(hList, row, kUrlColumn) + (row == SelectedListRow(hList) ? " (selected)\n" : "\n");
    return dump;
}

TEST(PlaylistWhileStarting, OneRadioPageShowsTheNewStationSelectedWhateverTheListHeld)
{
    ASSERT_EQ(nullptr, MainWindow()) << "another Bravik runs";
    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    const std::string url = server.Url("/stream").GetString();
    testsupport::TempFolder folder;
    const CString playlist = folder / "handed.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(playlist, PlaylistText({{"Loopback Radio", url}})));

    for (const HandingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Written before the start, because Bravik reads the list then. Declared before the
        // process object, so it is destroyed after it and puts the user's list back last.
        StationFileScope stations(StoredStations(c.storedStations));
        std::unique_ptr<ChildProcess> running = StartHandingOver(c.handing, playlist);
        ASSERT_TRUE(running != nullptr && running->Started());

        ASSERT_TRUE(WaitUntil([] { return RadioStationList() != nullptr; }, 60000)) << ShownPage();
        HWND hList = RadioStationList();
        // The stored stations plus the handed one: 4 rows for three stored, 1 for an empty list. A
        // station added twice or a lost list misses this number.
        const int rows = static_cast<int>(c.storedStations) + 1;
        // Row count, selection and URL must hold in the same poll, and a selection of -1 is ruled
        // out before its cell is read.
        EXPECT_TRUE(WaitUntil(
            [&] {
                const int selected = SelectedListRow(hList);
                return ListRowCount(hList) == rows && selected >= 0 && ListCellText(hList, selected, kUrlColumn) == url;
            },
            30000))
            << ListDump(hList);
        EXPECT_EQ(1, CountPagesWithHeader(kRadioHeader));
        // Closed before the next case, whose start would otherwise meet a running instance, and
        // before the station list is restored, since Bravik writes that file when it ends.
        CloseRunningInstance(*running);
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kBravikProfileKey);
}

}  // namespace
