/*
 * Checks how a stream's events travel from the grabber's callback to the page. PostGrabberEvent
 * gets a record and a station, books the bit rate against a shared bandwidth limit, and posts a
 * copy of the record that the receiver must take over. The fixture plays the page with a
 * message-only window and reads its queue without waiting. While a station information request is
 * pending, the same call swallows events or answers the request instead.
 */
#include "GrabberEvent.h"

#include "RadioBandwidth.h"
#include "StationEntry.h"
#include "StationInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A station with its entry, whose events go to a message-only window of the test's thread.
class GrabberEventTest : public testing::Test
{
protected:
    GrabberEventTest()
        : m_window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
        // The limit belongs to a shared object, so the destructor sets it to 1000 again for tests
        // that follow.
        RadioBandwidth().SetLimit(128);
    }
    ~GrabberEventTest() override
    {
        DestroyWindow(m_window);
        RadioBandwidth().SetLimit(1000);
    }

    struct Station
    {
        explicit Station(HWND window) : entry(StationFields::ForAddress("http://station"))
        {
            entry.m_strTitle = "Listed";
            // Events need the station's info object, so it is created here and pointed at the
            // test's window.
            entry.CreateInfo()->SetEventWindow(window);
        }
        StationInfo& info() { return *entry.GetInfo(); }
        StationEntry entry;
    };

    // All bytes are zeroed, so each text is empty and each number 0 unless the test sets it.
    static std::unique_ptr<ContentInfo> Record(DWORD code, LONG bitrate = 0)
    {
        auto record = std::make_unique<ContentInfo>();
        memset(record.get(), 0, sizeof(ContentInfo));
        record->CallbackCode = code;
        record->Bitrate = bitrate;
        return record;
    }

    // The next posted message of the window: its id, the record it carries and the station.
    struct Posted
    {
        UINT message = 0;
        ContentInfoCopy record;
        StationInfo* station = nullptr;
    };
    // An empty queue gives message 0 and no record, which is how the tests prove that nothing was
    // posted.
    Posted Take()
    {
        Posted posted;
        MSG msg;
        if (PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE)) {
            posted.message = msg.message;
            // The message carries the copied record in wParam; the holder returned here owns it,
            // so each posted message must be taken once.
            posted.record = TakePostedContentInfo(msg.wParam);
            posted.station = reinterpret_cast<StationInfo*>(msg.lParam);
        }
        return posted;
    }

    HWND m_window;
};

}  // namespace

// Pins the record's byte layout, as the fields are written by raw offset and read through the
// accessors. Filling it with 'x' first means a text ends only at a terminator written here or at
// its slot's end.
TEST(ContentInfoTexts, AreReadFromTheirSlotsAndCutAtTheSlotEnd)
{
    auto record = std::make_unique<ContentInfo>();
    memset(record.get(), 'x', sizeof(ContentInfo));
    auto bytes = reinterpret_cast<char*>(record.get());
    strcpy(bytes + 0, "Radio One");
    strcpy(bytes + 4080, "Jazz");
    strcpy(bytes + 12240, "audio/mpeg");
    strcpy(bytes + 16320, "128");
    strcpy(bytes + 28604, "Artist");
    strcpy(bytes + 32684, "Song");
    strcpy(bytes + 69404, "StreamTitle='Artist - Song';");
    // The third track text and the file name fill their slots without a terminator.
    EXPECT_EQ(std::string(4076, 'x'), record->GetTrackText(2).str());
    // The third track text holds 4076 characters: a slot is 4080 bytes, as 32684 - 28604 shows,
    // and its text starts 4 bytes in.
    EXPECT_EQ(std::string(264, 'x'), record->GetFileText().str());
    EXPECT_STREQ("Radio One", record->GetStationName());
    EXPECT_STREQ("Jazz", record->GetGenre());
    EXPECT_STREQ("audio/mpeg", record->GetContentType());
    EXPECT_STREQ("128", record->GetBitrateText());
    EXPECT_STREQ("Artist", record->GetTrackText(0));
    EXPECT_STREQ("Song", record->GetTrackText(1));
    // Index 3 is past the last track text. Its bytes are still 'x', so the empty result comes from
    // the index check and not from the record.
    EXPECT_STREQ("", record->GetTrackText(3));
    EXPECT_STREQ("StreamTitle='Artist - Song';", record->GetMetaText());

    // Both numbers are little-endian: 80 00 00 00 is 128, and cc 04 00 00 is 0x04CC, or 1228, the
    // value of the connected event.
    memcpy(bytes + 28560, "\x80\x00\x00\x00", 4);
    memcpy(bytes + 77568, "\xcc\x04\x00\x00", 4);
    EXPECT_EQ(128, record->Bitrate);
    EXPECT_EQ(static_cast<DWORD>(RADIO_EVENT_CONNECTED), record->CallbackCode);
    EXPECT_EQ(1226u, static_cast<DWORD>(RADIO_EVENT_INITIALIZING));
}

TEST_F(GrabberEventTest, EventsArePostedAsCopiesToThePage)
{
    Station station(m_window);
    auto record = Record(RADIO_EVENT_TITLE_CHANGED);
    strcpy(reinterpret_cast<char*>(record->TrackSlots[0]) + 4, "Artist");
    EXPECT_EQ(1, PostGrabberEvent(record.get(), &station.info()));
    // Changing the original after posting shows that the message carries its own copy, since the
    // grabber may reuse its record.
    strcpy(reinterpret_cast<char*>(record->TrackSlots[0]) + 4, "Changed");

    Posted posted = Take();
    EXPECT_EQ(static_cast<UINT>(WM_RADIO_GRABBER_EVENT), posted.message);
    ASSERT_TRUE(posted.record);
    EXPECT_NE(record.get(), posted.record.get());
    EXPECT_STREQ("Artist", posted.record->GetTrackText(0));
    EXPECT_EQ(&station.info(), posted.station);
    // The first 28600 bytes end where the track slots begin; the comparison stops there because
    // the first track text now differs.
    EXPECT_EQ(0, memcmp(record.get(), posted.record.get(), 28600));
}

TEST_F(GrabberEventTest, NullRecordAndUnpostableEvents)
{
    Station station(m_window);
    EXPECT_EQ(-1, PostGrabberEvent(nullptr, &station.info()));
    auto record = Record(RADIO_EVENT_INITIALIZING);
    // Without a window the event cannot be posted, and the result is 0, distinct from the -1 for a
    // null record.
    station.info().SetEventWindow(nullptr);
    EXPECT_EQ(0, PostGrabberEvent(record.get(), &station.info()));
    EXPECT_EQ(0u, Take().message);
}

// The limit is 128, and reaching it exactly is allowed. The second station brings the total to
// 192, so its connect is posted as an error and the call returns -1. Its 64 stay counted until its
// disconnect brings the total back to 128.
TEST_F(GrabberEventTest, BandwidthAboveTheLimitTurnsAConnectIntoAnError)
{
    Station first(m_window);
    Station second(m_window);
    EXPECT_EQ(1, PostGrabberEvent(Record(RADIO_EVENT_CONNECTED, 128).get(), &first.info()));
    EXPECT_EQ(static_cast<DWORD>(RADIO_EVENT_CONNECTED), Take().record->CallbackCode);
    EXPECT_EQ(128, RadioBandwidth().GetTotal());

    EXPECT_EQ(-1, PostGrabberEvent(Record(RADIO_EVENT_CONNECTED, 64).get(), &second.info()));
    Posted posted = Take();
    EXPECT_EQ(static_cast<UINT>(WM_RADIO_GRABBER_EVENT), posted.message);
    EXPECT_EQ(static_cast<DWORD>(RADIO_ERROR_BANDWIDTH_EXCEEDED), posted.record->CallbackCode);
    EXPECT_EQ(192, RadioBandwidth().GetTotal());

    EXPECT_EQ(1, PostGrabberEvent(Record(RADIO_EVENT_DISCONNECTED, 64).get(), &second.info()));
    Take();
    EXPECT_EQ(128, RadioBandwidth().GetTotal());
}

TEST_F(GrabberEventTest, AStationCountsItsBitRateOnce)
{
    {
        Station station(m_window);
        PostGrabberEvent(Record(RADIO_EVENT_CONNECTED, 96).get(), &station.info());
        // A repeated connect replaces the station's share, so the total is 112 and not 96 + 112 =
        // 208.
        PostGrabberEvent(Record(RADIO_EVENT_CONNECTED, 112).get(), &station.info());
        EXPECT_EQ(112, RadioBandwidth().GetTotal());
        // A disconnect takes back what the station counted, whatever its record says.
        PostGrabberEvent(Record(RADIO_EVENT_DISCONNECTED, 0).get(), &station.info());
        // The station has nothing counted any more, so this second disconnect must not push the
        // total below zero.
        PostGrabberEvent(Record(RADIO_EVENT_DISCONNECTED, 112).get(), &station.info());
        EXPECT_EQ(0, RadioBandwidth().GetTotal());
        PostGrabberEvent(Record(RADIO_EVENT_CONNECTED, 64).get(), &station.info());
        EXPECT_EQ(64, RadioBandwidth().GetTotal());
        // Empties the queue while the station still exists, because the messages carry a pointer
        // to it and the copies need an owner.
        while (Take().message != 0) {
        }
    }
    // A station that goes away without a disconnect gives its share back.
    EXPECT_EQ(0, RadioBandwidth().GetTotal());
}

TEST_F(GrabberEventTest, InformationRequestIsAnsweredByTheConnect)
{
    Station station(m_window);
    station.info().RequestStationInfo();
    // While the request is pending, an event that neither answers nor fails it is swallowed with
    // 0, and the request goes on waiting.
    EXPECT_EQ(0, PostGrabberEvent(Record(RADIO_EVENT_INITIALIZING).get(), &station.info()));
    EXPECT_EQ(0u, Take().message);
    EXPECT_TRUE(station.info().IsInfoRequestPending());

    auto record = Record(RADIO_EVENT_CONNECTED, 64);
    strcpy(record->Genre, "Jazz");
    strcpy(record->ContentType, "Audio/MPEG");
    strcpy(record->BitrateText, "64");
    // The connect serves only to fetch the texts: the copy goes out under the information message
    // instead of the event message, and -1 is returned although nothing failed.
    EXPECT_EQ(-1, PostGrabberEvent(record.get(), &station.info()));
    EXPECT_FALSE(station.info().IsInfoRequestPending());
    Posted posted = Take();
    EXPECT_EQ(static_cast<UINT>(WM_RADIO_STATION_INFO), posted.message);
    ASSERT_TRUE(posted.record);

    // The page stores the answer on its own thread; an empty name keeps the title.
    posted.station->TakeStationInfo(*posted.record);
    EXPECT_STREQ("Listed", station.info().GetTitle());
    EXPECT_STREQ("Listed", station.entry.m_strTitle);
    EXPECT_STREQ("Jazz", station.info().GetGenre());
    EXPECT_STREQ("Jazz", station.entry.m_strGenre);
    // The info object holds the short type derived from the content type, while the entry keeps
    // the text as the server sent it.
    EXPECT_STREQ("mp3", station.info().GetType());
    EXPECT_STREQ("Audio/MPEG", station.entry.m_strType);
    EXPECT_STREQ("64", station.info().GetBitrate());
    EXPECT_STREQ("64", station.entry.m_strBitrate);

    strcpy(record->StationName, "Named");
    station.info().TakeStationInfo(*record);
    EXPECT_STREQ("Named", station.info().GetTitle());
    EXPECT_STREQ("Named", station.entry.m_strTitle);
}

// An error ends the request with -1 and posts nothing. Once the request is over, events reach the
// page again, as the stopped event shows.
TEST_F(GrabberEventTest, InformationRequestEndsQuietlyOnAnError)
{
    Station station(m_window);
    station.info().RequestStationInfo();
    EXPECT_EQ(-1, PostGrabberEvent(Record(RADIO_ERROR_CONNECTION_TIMEOUT).get(), &station.info()));
    EXPECT_FALSE(station.info().IsInfoRequestPending());
    EXPECT_EQ(0u, Take().message);
    EXPECT_EQ(1, PostGrabberEvent(Record(RADIO_EVENT_STOPPED).get(), &station.info()));
    EXPECT_EQ(static_cast<UINT>(WM_RADIO_GRABBER_EVENT), Take().message);
}
