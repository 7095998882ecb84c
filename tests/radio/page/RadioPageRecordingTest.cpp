// The radio page end to end against loopback stations: a station added by
// its address is played and recorded into one file per title, and stations
// that refuse, fill up or send garbage leave a clear status and lose nothing.
#include "RadioPageFixture.h"

#include "support/RadioTestStream.h"

#include <KorAppHelpers.h>
#include <PlsFile.h>
#include <RadioResource.h>

#include <set>
#include <string>

namespace {

const UINT ID_PLAY = 32803;
const UINT ID_RECORD = 32805;

// Every ".mp3" file below the folder.
std::set<std::string> Mp3Files(const CString& folder)
{
    // Paths come back relative to the folder searched, so the tests can compare and print them
    // without the temporary folder's own path.
    std::set<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\*", &found);
    // A folder that cannot be searched counts as empty, so a caller may poll before the first file
    // exists.
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        const std::string name = found.cFileName;
        // Every folder search also yields these two; following them would recurse into the same
        // folder or its parent without end.
        if (name == "." || name == "..")
            continue;
        const CString path = folder + "\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Each level puts its own folder name in front: "x.mp3" inside "Radio" becomes
            // "Radio\x.mp3", so files of the same name in two subfolders stay two entries of the
            // set.
            for (const std::string& inner : Mp3Files(path))
                files.insert(name + "\\" + inner);
        } else if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".mp3") == 0) {
            // The length test keeps the suffix pointer inside the name and leaves out a bare
            // ".mp3"; for "a.MP3" the comparison starts at offset 1 and ignores case.
            files.insert(name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

class RadioPageRecordingTest : public RadioPageTest
{
protected:
    CString Text(CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text;
    }

    // The page with the music folder set, and a station added by its address.
    StationEntry& AddStation(const CString& url)
    {
        // The page starts with an empty station file, so the station added below is the only one.
        // MakePage creates the frame, so a test that calls this again must destroy the frame
        // first.
        MakePage();
        page->m_FolderEdit.SetWindowText(folder.Path());
        EXPECT_EQ(S_OK, page->m_ListCtrl.AddUrl(url));
        // Without a row, GetEntry gives the current station, so this relies on AddUrl having
        // selected the station it added.
        StationEntry* entry = page->m_ListCtrl.GetEntry();
        EXPECT_NE(nullptr, entry);
        return *entry;
    }
};

TEST_F(RadioPageRecordingTest, PlaysAndRecordsOneFilePerTitleThenStops)
{
    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    StationEntry& entry = AddStation(server.Url("/stream"));

    // SendMessage returns only after the page has handled the command, so the station's info can
    // be checked at once without pumping.
    page->SendMessage(WM_COMMAND, ID_PLAY);
    ASSERT_NE(nullptr, entry.GetInfo());
    EXPECT_EQ(entry.GetInfo(), page->GetPlayingStation());
    // Recording joins the StationInfo that is already playing; the list below must hold that same
    // object and no second one.
    page->SendMessage(WM_COMMAND, ID_RECORD);
    StationInfo& station = *entry.GetInfo();
    EXPECT_TRUE(station.IsRecording());
    ASSERT_EQ(std::vector<StationInfo*>{&station}, page->m_RecordingList);

    // The titles reach the labels, the list and the tip; files land one per title.
    ASSERT_TRUE(PumpUntil([&] { return Text(page->m_TitleLabel).Find("Song") >= 0; }));
    // Two files show that a title change has closed one file and begun another; a single file
    // could still be the first title. The folder is read again between messages.
    ASSERT_TRUE(PumpUntil([&] { return Mp3Files(folder.Path()).size() >= 2; }));
    // Zero means that the row's text begins with the prefix; Find would give -1 if it were absent
    // and a positive number if it stood further on.
    EXPECT_EQ(0, page->m_ListCtrl.GetItemText(0, 0).Find("Storing: "));
    EXPECT_EQ(LoadModuleString(IDS_RADIO_QUIT_WHILE_RECORDING), app.quitQuestion);
    EXPECT_NE(-1, app.tip.Find("Song"));
    CString mbit = Text(page->m_InfoLabel);
    EXPECT_NE(-1, mbit.Find("Kbit/s"));

    // Stop playing and the manual recordings (Ctrl+X).
    page->StopPlayback();
    // Playing and recording are separate states of one station, so each has its own stop. Both
    // come before the end of the test because the server is a local and goes before the fixture
    // takes down the page.
    page->StopManualRecordings();
    EXPECT_EQ(nullptr, page->GetPlayingStation());
    EXPECT_TRUE(page->m_RecordingList.empty());
    EXPECT_TRUE(app.quitQuestion.IsEmpty());
    EXPECT_FALSE(station.IsRecording());
    const std::set<std::string> files = Mp3Files(folder.Path());
    // A lower bound, since the number of titles that arrive before the stop depends on timing.
    EXPECT_GE(files.size(), 2u);
    for (const std::string& file : files)
        EXPECT_NE(std::string::npos, file.find("Song")) << file;
    EXPECT_EQ(1, page->GetStationList()->GetCount());
}

TEST_F(RadioPageRecordingTest, StationsThatFailShowWhyAndStayListed)
{
    struct Case
    {
        const char* name;
        bool refuse;  // an address where nothing listens
        const char* statusLine;
        UINT expected;
    };
    const Case cases[] = {
        {"refused", true, "", IDS_RADIO_NOT_AVAILABLE},
        {"server full", false, "ICY 400 Server Full", IDS_RADIO_SERVER_FULL},
        {"not found", false, "HTTP/1.0 404 Not Found", IDS_RADIO_NOT_AVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::IcyStreamServer server;
        server.SetPlans({testsupport::IcyStreamPlan::Refusal(c.statusLine)});
        CString url = server.Url("/stream");
        // The refused case swaps the server's address for a loopback port without a listener, so
        // the connection itself fails instead of being answered with a status line.
        if (c.refuse)
            url.Format("http://127.0.0.1:%u/stream", testsupport::UnusedLoopbackPort());
        // Stored before the page is made, so the setting is in place whenever the page reads it.
        app.WriteProfileInt("Settings", "ReconnectCount", 0);
        StationEntry& entry = AddStation(url);
        page->SendMessage(WM_COMMAND, ID_PLAY);
        const CString expected = LoadModuleString(c.expected);
        // The failure arrives through the page's message queue, so the label is polled; if the
        // wait runs out, the text it shows is printed.
        EXPECT_TRUE(PumpUntil([&] { return Text(page->m_InfoLabel) == expected; })) << Text(page->m_InfoLabel);
        EXPECT_EQ(&entry, page->m_ListCtrl.FindEntryByUrl(url));
        // Each round makes a new page in the same frame object, so the old window has to go first.
        // The page goes with its frame, and the null pointer keeps the fixture's destructor from
        // using it.
        frame.DestroyWindow();
        page = nullptr;

        // The station file still holds the station.
        CPlsFile saved(CStationList::GetStationFilePath());
        ASSERT_EQ(1, saved.GetCount());
        EXPECT_EQ(url, StationFields::FromPlsRow(saved, 0).m_strFile);
        // The fixture removes the files only around a whole test, so each round clears them for
        // the next.
        RemoveRadioDataFiles();
    }
}

TEST_F(RadioPageRecordingTest, AStationThatStallsIsShownDisconnected)
{
    testsupport::IcyStreamServer server;
    testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Mp3(testsupport::RadioStreamFrames());
    // Three seconds' worth of stream sent at four times its rate takes about 0.75 seconds; then
    // the stall begins.
    plan.endAfterBytes = 3 * testsupport::kRadioBytesPerSecond;
    plan.stallAtEnd = true;
    plan.bytesPerSecond = 4 * testsupport::kRadioBytesPerSecond;
    server.SetPlans({plan});
    app.WriteProfileInt("Settings", "ReconnectCount", 0);
    StationEntry& entry = AddStation(server.Url("/stream"));
    page->SendMessage(WM_COMMAND, ID_PLAY);
    // Waiting for the bit rate proves that the stream was running. Without this step a station
    // that never connected could also satisfy the check for "not available" below.
    ASSERT_TRUE(PumpUntil([&] { return Text(page->m_InfoLabel).Find("Kbit/s") >= 0; }));
    const CString disconnected = LoadModuleString(IDS_RADIO_DISCONNECTED);
    const CString notAvailable = LoadModuleString(IDS_RADIO_NOT_AVAILABLE);
    // Either text counts as the end of the station. The limit is 60 seconds instead of the usual
    // 20 because the page must first notice the silence.
    EXPECT_TRUE(PumpUntil(
        [&] { return Text(page->m_InfoLabel) == disconnected || Text(page->m_InfoLabel) == notAvailable; }, 60000))
        << Text(page->m_InfoLabel);
    EXPECT_EQ(&entry, page->m_ListCtrl.FindEntryByUrl(server.Url("/stream")));
}

TEST_F(RadioPageRecordingTest, APlaylistOfGarbageAddsNothing)
{
    MakePage({Station("Kept", "http://127.0.0.1/kept")});
    const CString path = folder / "garbage.pls";
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The 22 bytes are 21 characters and the literal's closing zero.
    ASSERT_TRUE(testsupport::WriteFileBytes(path, std::string("\x00\x01garbage\r\nFile1=\r\n[x", 22)));
    EXPECT_EQ(E_FAIL, page->OpenStationFile(path));
    EXPECT_EQ(1, page->GetStationList()->GetCount());
    EXPECT_EQ(nullptr, page->GetPlayingStation());
    EXPECT_EQ(E_FAIL, page->OpenStationFile(folder / "missing.pls"));
    // The control's rows are counted as well as the station list, so neither failed file may leave
    // a row behind.
    EXPECT_EQ(1, page->m_ListCtrl.GetItemCount());
}

TEST_F(RadioPageRecordingTest, AnOpenedPlaylistIsSelectedAndPlayed)
{
    testsupport::IcyStreamServer server;
    testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Mp3(testsupport::RadioStreamFrames());
    server.SetPlans({plan});
    MakePage({Station("Other", "http://127.0.0.1/other")});
    const CString path = folder / "station.pls";
    const std::string pls = "[playlist]\r\nnumberofentries=1\r\nFile1=" + std::string(server.Url("/stream")) +
                            "\r\nTitle1=Loopback\r\nLength1=-1\r\nVersion=2\r\n";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, pls));
    EXPECT_EQ(S_OK, page->OpenStationFile(path));
    // "Other" was in the list first, so finding "Loopback" as the current entry shows that opening
    // the file moved the selection.
    StationEntry* entry = page->m_ListCtrl.GetEntry();
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ("Loopback", entry->m_strTitle);
    EXPECT_EQ(entry->GetInfo(), page->GetPlayingStation());
    // Playback ends while the local server still exists.
    page->StopPlayback();
}

}  // namespace
