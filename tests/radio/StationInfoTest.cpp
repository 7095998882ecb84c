// A station's running state: file names, the check-in, and playing and
// recording through the real stream driver and radio source against a
// loopback station.
#include "RadioTestProfile.h"

#include "support/HttpTestServer.h"
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include "DSLibHttpRadio2.h"
#include "GrabberEvent.h"
#include "RadioResource.h"
#include "StationEntry.h"
#include "StationInfo.h"
#include "StationPage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Upper limit for waiting on the stream, not a fixed pause: both waits end as soon as their
// condition holds.
const DWORD kWaitMs = 10000;

// A radio page without a window: it records what the station asks of it,
// and a message-only window takes the station's events.
class TestPage : public StationPage
{
public:
    TestPage() : m_events(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    // The check never passes, so this drains the queue and frees every event still waiting. It
    // must happen before the window goes, because the posted messages are what lead to the events.
    ~TestPage() override
    {
        TakeEvents([](const ContentInfo&) { return false; });
        DestroyWindow(m_events);
    }
    // A copy would share the window handle and destroy it a second time.
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    // Takes the station's events until it opens a recording file of that
    // path; false when none came within the time limit.
    bool WaitForStoringFile(const std::string& path, DWORD timeoutMs)
    {
        // The unsigned difference from this start stays right even when the tick count wraps
        // around to zero.
        const DWORD start = GetTickCount();
        // Events that already wait are looked at before the time limit, so a zero timeout still
        // finds a file that was announced earlier.
        for (;;) {
            if (TakeEvents([&](const ContentInfo& event) {
                    return event.CallbackCode == RADIO_EVENT_STORING_FILE &&
                           lstrcmpiA(event.GetFileText(), path.c_str()) == 0;
                }))
                return true;
            const DWORD waited = GetTickCount() - start;
            if (waited >= timeoutMs)
                return false;
            // Sleeps until a posted message arrives or the rest of the time is over. The check
            // above guarantees that waited is below the limit, so the subtraction cannot wrap.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - waited, QS_ALLPOSTMESSAGE);
        }
    }

    HWND GetEventWindow() override { return m_events; }
    CString GetMusicFolder() override { return folder; }
    CString GetPathPattern() override { return "%S\\%1 - %2"; }
    // Keeps the driver's address at each call, so a test can tell how often the filter was set and
    // on which driver.
    void ApplyTitleFilter(CDSLibHttpRadio2& driver) override
    {
        driver.SetStreamFilterRule(0, "", 1);
        filterDrivers.push_back(&driver);
    }
    StationInfo* GetPlayingStation() override { return playing; }
    void SetPlayingStation(StationInfo* station) override { playing = station; }
    void AddRecordingStation(StationInfo& station) override { recording.push_back(&station); }
    void ShowError(UINT messageId) override { errors.push_back(messageId); }

    CString folder;
    StationInfo* playing = nullptr;
    std::vector<StationInfo*> recording;
    std::vector<UINT> errors;
    // The driver of each hand-over of the title filter.
    std::vector<CDSLibHttpRadio2*> filterDrivers;

private:
    // Takes the events that wait, each freed after the check; true at the
    // first that passes it.
    template <typename Check>
    bool TakeEvents(Check check)
    {
        MSG message;
        // The filter takes grabber events alone and leaves other messages queued. At a match the
        // loop stops, so later events stay for the next call.
        while (PeekMessageA(&message, m_events, WM_RADIO_GRABBER_EVENT, WM_RADIO_GRABBER_EVENT, PM_REMOVE))
            if (check(*TakePostedContentInfo(message.wParam)))
                return true;
        return false;
    }

    HWND m_events;
};

class StationInfoTest : public RadioProfileTest
{
protected:
    // Builds a station from fields and returns its running state. The entry is held by pointer, so
    // it stays in place when a later call makes the vector grow, and earlier references remain
    // good.
    StationInfo& MakeStation(LPCSTR title, LPCSTR url = "http://127.0.0.1/", LONG splitMode = 0)
    {
        StationFields fields;
        fields.m_nSplitMode = splitMode;
        fields.m_strTitle = title;
        fields.m_strFile = url;
        fields.m_strBitrate = "128";
        fields.m_strGenre = "Pop & Rock";
        entries.push_back(std::make_unique<StationEntry>(fields));
        return *entries.back()->CreateInfo();
    }

    std::vector<std::unique_ptr<StationEntry>> entries;
};

// Percent-escapes decoded.
std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign: "%26" becomes "&", while a "%" or "%2" at
        // the end is copied as it is. A plus sign is also left alone, not turned into a blank.
        // Digits that are not hexadecimal can make stoi throw, so the text must be properly
        // escaped.
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace

TEST_F(StationInfoTest, CutsTheTitleToAFileName)
{
    struct Case
    {
        const char* title;
        int length;  // 0 keeps the default
        bool forDefault;
        const char* expected;
    };
    // Square brackets become round ones, characters such as colon, slash and dot are dropped, and
    // blanks and dashes at both ends are trimmed. "My [Best]: Radio." thus gives 15 characters,
    // which fit the default of 16, and a length of 5 leaves "My (B". An empty result is replaced
    // by the default name only when the caller asks for that.
    const Case cases[] = {
        {"My [Best]: Radio.", 0, false, "My (Best) Radio"},
        {"My [Best]: Radio.", 5, false, "My (B"},
        {"  a/b\\c:d;e*f?g\"h<i>j|k+l,m.n  ", 0, false, "abcdefghijklmn"},
        {"- Radio -", 0, false, "Radio"},
        {"   ", 0, false, ""},
        {"   ", 0, true, "Default Name"},
    };
    m_app.WriteProfileString("Settings", "DefaultFileName", "Default Name");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The setting is written for every case, so a length from the case before cannot carry
        // over.
        m_app.WriteProfileInt("Settings", "UseStationNameAsFileNameLength", c.length ? c.length : 16);
        EXPECT_STREQ(c.expected, MakeStation(c.title).GetFileName(c.forDefault));
    }
    // The default name without the setting is the application's name.
    m_app.WriteProfileInt("Settings", "UseStationNameAsFileNameLength", 16);
    // A null value deletes the entry from the profile.
    m_app.WriteProfileString("Settings", "DefaultFileName", nullptr);
    EXPECT_STREQ(m_app.m_pszAppName, MakeStation(" ").GetFileName(true));
    // With station names switched off, only the request for a default name is affected; the other
    // still gives the title.
    m_app.WriteProfileInt("Settings", "UseStationNameAsFileName", 0);
    EXPECT_STREQ(m_app.m_pszAppName, MakeStation("Radio One").GetFileName(true));
    EXPECT_STREQ("Radio One", MakeStation("Radio One").GetFileName(false));
}

TEST_F(StationInfoTest, ChecksInOnceWithTheWholePlaylistAsOneValue)
{
    testsupport::HttpTestServer server;
    // The setting ends in "playlist=", so the escaped playlist becomes the value of that
    // parameter.
    m_app.WriteProfileString("OnlineDB", "UploadURL", server.Url("/php/checkin.php?playlist="));
    // Title and address hold the characters that would split or end a query if they were sent
    // unescaped.
    StationInfo& station = MakeStation("A&B=C #1 + more", "http://127.0.0.1/live?x=1&y=2");

    // A server error does not count as a check-in, so the next call sends again. After the success
    // the third call answers 0 without a request, which is why the server sees two and not three.
    server.SetRoute("/php/checkin.php", 500, "");
    EXPECT_EQ(0, station.CheckInStation(false));
    server.SetRoute("/php/checkin.php", 200, "OK");
    EXPECT_EQ(1, station.CheckInStation(false));
    EXPECT_EQ(0, station.CheckInStation(false));
    ASSERT_EQ(2u, server.RequestCount());

    const std::string query = server.Requests()[1].Query();
    ASSERT_EQ(0u, query.find("playlist="));
    // Skips the nine characters of "playlist=".
    const std::string value = query.substr(9);
    // Checked before decoding: one raw separator here would cut the playlist into several
    // parameters.
    EXPECT_EQ(std::string::npos, value.find_first_of("&=#+ \n"));
    EXPECT_EQ("[playlist]\nnumberofentries=1\nFile1=http://127.0.0.1/live?x=1&y=2\nTitle1=A&B=C #1 + more\n"
              "Bitrate1=128\nGenre1=Pop & Rock\n",
              Unescape(value));

    // Reported as failed, a station is sent with bitrate 0 in place of its 128.
    StationInfo& failed = MakeStation("Gone");
    EXPECT_EQ(1, failed.CheckInStation(true));
    EXPECT_NE(std::string::npos, Unescape(server.Requests()[2].Query()).find("\nBitrate1=0\n"));
}

TEST_F(StationInfoTest, EveryFailedCheckInAnswersZeroAndALaterOneIsSent)
{
    testsupport::HttpTestServer server;
    server.SetRoute("/php/checkin.php", 500, "");
    CString refused;
    // Nothing listens on this port, so the connection itself fails.
    refused.Format("http://127.0.0.1:%u/php/checkin.php?playlist=", testsupport::UnusedLoopbackPort());
    // Covers local paths, a refused connection, an error status and addresses that cannot be
    // parsed. Each must give 0 and must not throw.
    const CString cases[] = {
        "file:///C:/windows/win.ini?playlist=",
        "file:///C:/no/such/folder/checkin.php?playlist=",
        refused,
        server.Url("/php/checkin.php?playlist="),
        "http://",
        "not an address",
        "http://[127.0.0.1/php/checkin.php?playlist=",
    };
    for (const CString& upload : cases) {
        SCOPED_TRACE(upload.GetString());
        m_app.WriteProfileString("OnlineDB", "UploadURL", upload);
        StationInfo& station = MakeStation("Station");
        // Neither possible answer, so an untouched result cannot pass for a failed check-in.
        int result = -1;
        EXPECT_NO_THROW(result = station.CheckInStation(false));
        EXPECT_EQ(0, result);

        // The same station then succeeds at a working address, which shows that a failure does not
        // mark it as checked in.
        m_app.WriteProfileString("OnlineDB", "UploadURL", server.Url("/php/good.php?playlist="));
        server.SetRoute("/php/good.php", 200, "OK");
        EXPECT_EQ(1, station.CheckInStation(false));
        server.SetRoute("/php/good.php", 404, "");
    }
}

TEST_F(StationInfoTest, RecordsAndPlaysAStationAndStopsEachOnItsOwn)
{
    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream({"Artist A - Song 1", "Artist B - Song 2"})});
    testsupport::TempFolder folder;
    TestPage page;
    page.folder = folder.Path();
    // Split by the stream's titles.
    StationInfo& station = MakeStation("My [Best]: Radio.", server.Url("/stream"), 3);

    // A duration of 0 means no time limit, so the remaining seconds are -1. The second start
    // answers S_FALSE and does not add the station to the page again.
    ASSERT_EQ(S_OK, station.StartRecording(page, 0));
    EXPECT_EQ(S_FALSE, station.StartRecording(page, 0));
    ASSERT_EQ(1u, page.recording.size());
    EXPECT_EQ(-1, station.GetRemainingSeconds());
    // Playback joins the driver that is already recording. The list comparison below proves both
    // that the filter was set once and that the driver is still the same.
    ASSERT_EQ(S_OK, station.Play(page));
    EXPECT_EQ(&station, page.playing);
    // The driver got the title filter once, with its set-up.
    EXPECT_EQ(std::vector<CDSLibHttpRadio2*>{station.GetDriver()}, page.filterDrivers);

    // The files go below the station's folder, one per title.
    const std::string stored(folder / "My (Best) Radio\\Artist B - Song 2.mp3");
    // Waits for the second title's file, which can be opened only after the stream has changed
    // titles. The path follows the page's pattern: the station's folder name, then artist and
    // title.
    ASSERT_TRUE(page.WaitForStoringFile(stored, kWaitMs));
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(stored.c_str()));

    // Recording stops, playback goes on; then playback stops too.
    CDSLibHttpRadio2* driver = station.GetDriver();
    ASSERT_NE(nullptr, driver);
    // Polls every 50 ms until the driver has grabbed data, so that recording is not stopped before
    // anything has come through.
    for (DWORD waited = 0; waited < kWaitMs && driver->GetGrabbedBytes() == 0; waited += 50)
        Sleep(50);
    ASSERT_EQ(S_OK, station.StopRecording());
    EXPECT_FALSE(station.IsRecording());
    // Stopping the recording leaves four filters for playback; stopping playback leaves one. The
    // driver itself stays until ReleaseDriver is called.
    EXPECT_EQ(4u, driver->GetFilterNames().size());
    ASSERT_EQ(S_OK, station.StopPlaying());
    EXPECT_EQ(1u, driver->GetFilterNames().size());
    station.ReleaseDriver();
    EXPECT_EQ(nullptr, station.GetDriver());
    EXPECT_TRUE(page.errors.empty());
}

TEST_F(StationInfoTest, AStationWhoseSetUpFailedGetsAFreshDriverNextTime)
{
    testsupport::TempFolder folder;
    TestPage page;
    page.folder = folder.Path();
    StationInfo& station = MakeStation("Radio", "mms://127.0.0.1/live");
    // An mms address is refused by the set-up. The station must then drop its driver and tell the
    // page, or the next attempt would start from a half-built one.
    EXPECT_EQ(E_INVALIDARG, station.StartRecording(page, 60));
    EXPECT_FALSE(station.IsRecording());
    EXPECT_EQ(nullptr, station.GetDriver());
    EXPECT_EQ(std::vector<UINT>{IDS_RADIO_INIT_FAILED}, page.errors);
    // Fails with the same code as the first attempt, and the page is not told of a playing
    // station.
    EXPECT_EQ(E_INVALIDARG, station.Play(page));
    EXPECT_FALSE(station.IsPlaying());
    EXPECT_EQ(nullptr, page.playing);
}

TEST_F(StationInfoTest, TheTwoStreamServersGetTheirStationsWithoutTheMp3Ending)
{
    // The ending is cut only for two hosts, in any letter case and with or without a port. Other
    // hosts keep it, and so do other endings on the same host.
    const std::pair<LPCSTR, LPCSTR> cases[] = {
        {"http://streams.pellworth-media.com:8000/live.MP3", "http://streams.pellworth-media.com:8000/live"},
        {"http://192.0.2.80/radio.mp3", "http://192.0.2.80/radio"},
        {"http://127.0.0.1/radio.mp3", "http://127.0.0.1/radio.mp3"},
        {"http://192.0.2.80/radio.ogg", "http://192.0.2.80/radio.ogg"},
    };
    for (const auto& [url, handedOver] : cases) {
        SCOPED_TRACE(url);
        StationInfo& station = MakeStation("Radio", url);
        ASSERT_EQ(S_OK, station.StartPlaying(nullptr));
        // Asks for the address after the start, as it is then the one that was handed over.
        EXPECT_STREQ(handedOver, station.GetUrl());
        station.ReleaseDriver();
    }
}

TEST_F(StationInfoTest, AStationTakesOnlyTheReconnectsItWasGiven)
{
    // Given 2, the station grants two reconnects and then refuses. A negative number counts as
    // none.
    const struct
    {
        LONG given;
        std::vector<bool> takes;
    } cases[] = {
        {0, {false, false, false}},
        {1, {true, false, false}},
        {2, {true, true, false, false}},
        {-1, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        StationInfo& station = MakeStation("Radio");
        station.RefillReconnects(c.given);
        std::vector<bool> takes;
        for (size_t i = 0; i < c.takes.size(); ++i)
            takes.push_back(station.TakeReconnect());
        EXPECT_EQ(c.takes, takes);
        // The count stops at 0: refused calls do not push it below, and -1 is not kept as given.
        EXPECT_EQ(0, station.ReconnectsLeft());
    }
}
