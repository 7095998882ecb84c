// The radio page's wiring of stream events (their rules are the radio event
// model's, tested apart), reconnects, the bandwidth account and the
// schedule: events are posted to a real page window as the station's
// callback posts them.
#include "RadioPageFixture.h"

#include <RadioBandwidth.h>
#include <RadioResource.h>

#include <KorAppHelpers.h>

#include <cstring>

namespace {

// A connect record of the radio source at the bit rate.
ContentInfo Connected(LONG kbps)
{
    ContentInfo record;
    // Zeroing leaves every title slot an empty string and every flag off, so a test sets only what
    // it needs.
    memset(&record, 0, sizeof(record));
    record.CallbackCode = RADIO_EVENT_CONNECTED;
    record.Bitrate = kbps;
    return record;
}

// Slot 0 takes the artist and slot 1 the title, each from kSlotTextOffset on; the page shows them
// joined as "Artist A - Song 1". TitleInfo marks the record as carrying titles.
void SetTitles(ContentInfo& record, LPCSTR artist, LPCSTR title)
{
    strcpy(reinterpret_cast<char*>(record.TrackSlots[0]) + ContentInfo::kSlotTextOffset, artist);
    strcpy(reinterpret_cast<char*>(record.TrackSlots[1]) + ContentInfo::kSlotTextOffset, title);
    record.TitleInfo = 1;
}

// Presses OK on the dialog that the thread shows next.
void PressOkOnTheNextDialog()
{
    // The OK is posted and not sent, so the dialog handles it from its message loop after this
    // callback has returned.
    DriveTheNextDialog([](CDialog& dialog) { dialog.PostMessage(WM_COMMAND, IDOK); });
}

class RadioPageEventsTest : public RadioPageTest
{
protected:
    RadioPageEventsTest()
    {
        MakePage({Station("One", "http://127.0.0.1/1"), Station("Two", "http://127.0.0.1/2")});
        // A short delay lets reconnects happen while a test pumps messages.
        page->m_nReconnectDelayMs = 10;
    }
};

TEST_F(RadioPageEventsTest, EveryWayAStationStopsGivesItsBandwidthBack)
{
    // The limit is tight on purpose: had one ending kept its 64, the next 64 would make 128 and go
    // over 100.
    RadioBandwidth().SetLimit(100);
    const DWORD endings[] = {RADIO_ERROR_BANDWIDTH_EXCEEDED,
                             RADIO_ERROR_CONNECTION_BROKEN,
                             RADIO_EVENT_STOPPED,
                             RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE,
                             RADIO_ERROR_UNSUPPORTED_FORMAT,
                             RADIO_ERROR_SERVER_FULL};
    const LONG before = RadioBandwidth().GetTotal();
    for (DWORD ending : endings) {
        SCOPED_TRACE(ending);
        // The info is fetched anew in each round, because the round before ended with DestroyInfo
        // and a kept reference would dangle.
        StationInfo& station = *page->m_ListCtrl.GetInfo(0, TRUE);
        station.SetEventWindow(page->GetSafeHwnd());
        const ContentInfo connected = Connected(64);
        ASSERT_EQ(1, PostGrabberEvent(&connected, &station));
        Pump();
        EXPECT_EQ(before + 64, RadioBandwidth().GetTotal());
        SendEvent(station, ending);
        EXPECT_EQ(before, RadioBandwidth().GetTotal());
        page->m_ListCtrl.GetEntry(0)->DestroyInfo();
    }
    // A second station is not refused afterwards.
    StationInfo& other = *page->m_ListCtrl.GetInfo(1, TRUE);
    other.SetEventWindow(page->GetSafeHwnd());
    // 96 fits under the limit of 100 only if the first station has given everything back.
    const ContentInfo connected = Connected(96);
    EXPECT_EQ(1, PostGrabberEvent(&connected, &other));
    Pump();
    EXPECT_EQ(LoadModuleString(IDS_RADIO_CONNECTED), other.GetStatusText());
    other.ReleaseDriver();
    RadioBandwidth().SetLimit(1000);
}

TEST_F(RadioPageEventsTest, CleaningUpAStationTakesOnlyItsOwnMessages)
{
    StationInfo& first = *page->m_ListCtrl.GetInfo(0, TRUE);
    StationInfo& second = *page->m_ListCtrl.GetInfo(1, TRUE);
    // Three messages for each station make six in the queue, interleaved by station and of two
    // kinds: stream events and reconnect requests.
    for (StationInfo* station : {&first, &second}) {
        PostEvent(*station, RADIO_EVENT_TITLE_CHANGED);
        page->PostMessage(WM_RADIO_RECONNECT_PLAYING, 0, reinterpret_cast<LPARAM>(station));
        page->PostMessage(WM_RADIO_RECONNECT_RECORDING, 0, reinterpret_cast<LPARAM>(station));
    }
    page->CleanupStationMessages(&first);
    const auto left = QueuedRadioMessages();
    ASSERT_EQ(3u, left.size());
    for (const auto& queued : left)
        EXPECT_EQ(reinterpret_cast<LPARAM>(&second), queued.second);
    // The second station's messages also keep their order: its stream event was posted before its
    // two reconnects and still comes first.
    EXPECT_EQ(static_cast<UINT>(WM_RADIO_GRABBER_EVENT), left[0].first);
    DropQueuedEvents();
    page->CleanupStationMessages(&second);
}

TEST_F(RadioPageEventsTest, CleaningUpReachesAStationsMessagesBehindManyOthers)
{
    StationInfo& first = *page->m_ListCtrl.GetInfo(0, TRUE);
    StationInfo& second = *page->m_ListCtrl.GetInfo(1, TRUE);
    // The one message to remove lies behind 1500 of another station, so a search that gave up
    // early would miss it. The count afterwards also shows that none of the others was lost or
    // doubled.
    const size_t others = 1500;
    for (size_t i = 0; i < others; ++i)
        page->PostMessage(WM_RADIO_RECONNECT_PLAYING, 0, reinterpret_cast<LPARAM>(&second));
    PostEvent(first, RADIO_EVENT_TITLE_CHANGED);
    page->CleanupStationMessages(&first);
    const auto left = QueuedRadioMessages();
    EXPECT_EQ(others, left.size());
    for (const auto& queued : left)
        ASSERT_EQ(reinterpret_cast<LPARAM>(&second), queued.second);
    page->CleanupStationMessages(&second);
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, ADroppedStationComesBackPlayingAndRecordingWhateverItsOldDriverQueued)
{
    StationInfo& station = QuietStation(0, true, true);
    station.RefillReconnects(3);
    // The dropped driver's own stop events wait behind its disconnect.
    for (DWORD code : {RADIO_EVENT_DISCONNECTED, RADIO_EVENT_RECORDING_STOPPED, RADIO_EVENT_STOPPED})
        PostEvent(station, code);
    Pump();
    // Both reconnects wait 10 ms on their timers.
    testsupport::PumpFor(300);
    ASSERT_NE(nullptr, station.GetDriver());
    // Without its callback the new driver can post no further events that would disturb the checks
    // below.
    station.GetDriver()->SetCallback(nullptr, nullptr);
    DropQueuedEvents();
    EXPECT_TRUE(station.IsPlaying());
    EXPECT_TRUE(station.IsRecording());
    EXPECT_EQ(std::vector<StationInfo*>{&station}, page->m_RecordingList);
    // Playing and recording come back together at the cost of one attempt: 3 - 1 = 2.
    EXPECT_EQ(2, station.ReconnectsLeft());
    station.StopRecording();
}

TEST_F(RadioPageEventsTest, AReconnectWaitsOnATimerThatADestroyedStationCancels)
{
    // 200 ms leave time to destroy the station before its reconnect is due.
    page->m_nReconnectDelayMs = 200;
    StationInfo& station = QuietStation(0, true, false);
    // The entry is kept because it outlives the station info, which is destroyed further down.
    StationEntry& entry = station.GetEntry();
    station.RefillReconnects(1);
    SendEvent(station, RADIO_EVENT_DISCONNECTED);
    // The handler returned before the reconnect: it waits on a timer.
    EXPECT_EQ(nullptr, station.GetDriver());
    // With no attempt left, the stop event ends the station and its entry loses the info. The
    // station reference must not be used after that.
    station.RefillReconnects(0);
    SendEvent(station, RADIO_EVENT_STOPPED);
    ASSERT_EQ(nullptr, entry.GetInfo());
    // The wait is twice the delay and handles no messages, so a timer still running would now be
    // found by PeekMessage.
    Sleep(400);
    MSG message;
    // Other timers of the page may be due as well, such as 75, which lies below 0x5200; only ids
    // from there on fail the check.
    EXPECT_FALSE(PeekMessageA(&message, page->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_NOREMOVE) &&
                 message.wParam >= 0x5200);
    Pump();
}

TEST_F(RadioPageEventsTest, ARecordingThatDroppedConnectsAgainWithoutPlaying)
{
    StationInfo& station = QuietStation(0, false, true);
    station.RefillReconnects(2);
    SendEvent(station, RADIO_EVENT_DISCONNECTED);
    EXPECT_EQ(nullptr, station.GetDriver());
    // The driver is null right after the event and returns only once the timer has run, so
    // messages have to be pumped here.
    ASSERT_TRUE(PumpUntil([&] { return station.GetDriver() != nullptr; }));
    EXPECT_TRUE(station.IsRecording());
    EXPECT_FALSE(station.IsPlaying());
    station.GetDriver()->SetCallback(nullptr, nullptr);
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, TitlesReachTheHistoryAndTheTitleRecordingButton)
{
    StationInfo& station = QuietStation(0, true, false);
    SendEvent(station, RADIO_EVENT_CONNECTED);
    SendEvent(station, RADIO_EVENT_TITLE_CHANGED, [](ContentInfo& r) { SetTitles(r, "Artist A", "Song 1"); });
    EXPECT_EQ(CString("Artist A - Song 1"), page->m_strCurrentTitle);
    EXPECT_EQ(1, page->m_bTitleRecordingAvailable);
    EXPECT_TRUE(page->m_RecordTitleButton.IsWindowEnabled());
    // The application's radio state follows the button: 1 while the title can be recorded, 0 again
    // when the title is unknown.
    EXPECT_EQ(1, app.radioState);
    EXPECT_EQ(std::vector<StationEntry*>{&station.GetEntry()}, page->m_History);
    CString shown;
    page->m_TitleLabel.GetWindowText(shown);
    EXPECT_STREQ("Artist A - Song 1", shown);
    EXPECT_EQ(CString("Now playing: Artist A - Song 1"), app.tip);

    // All title texts empty: "Unknown", for which title recording is never available.
    SendEvent(station, RADIO_EVENT_TITLE_CHANGED, [](ContentInfo& r) { r.TitleInfo = 1; });
    EXPECT_EQ(LoadModuleString(IDS_RADIO_UNKNOWN), page->m_strCurrentTitle);
    EXPECT_EQ(0, page->m_bTitleRecordingAvailable);
    EXPECT_FALSE(page->m_RecordTitleButton.IsWindowEnabled());
    EXPECT_EQ(0, app.radioState);
    // A second title from the same station adds no second history entry.
    EXPECT_EQ(1u, page->m_History.size());
}

TEST_F(RadioPageEventsTest, TheQuitQuestionFollowsTheRecordings)
{
    StationInfo& station = QuietStation(0, false, true);
    ASSERT_EQ(1u, page->m_RecordingList.size());
    SendEvent(station, RADIO_EVENT_STORING_FILE, [](ContentInfo& r) {
        r.StoringFile = 1;
        SetTitles(r, "A", "B");
    });
    // The question exists only while m_RecordingList has entries: storing a file sets it, and the
    // stop event below empties both the list and the question.
    EXPECT_EQ(LoadModuleString(IDS_RADIO_QUIT_WHILE_RECORDING), app.quitQuestion);
    EXPECT_EQ(CString("Storing: A - B"), station.GetStatusText());
    EXPECT_STREQ("Storing: A - B", page->m_ListCtrl.GetItemText(0, 0));
    SendEvent(station, RADIO_EVENT_RECORDING_STOPPED);
    EXPECT_TRUE(page->m_RecordingList.empty());
    EXPECT_TRUE(app.quitQuestion.IsEmpty());
}

TEST_F(RadioPageEventsTest, AScheduledRecordingTheUserStoppedStaysStoppedInItsSlot)
{
    StationInfo& station = QuietStation(0, false, false);
    StationEntry* entry = &station.GetEntry();
    page->m_pScheduledStation = entry;
    page->m_Schedule.m_nMode = CScheduleData::ModeScheduler;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // The slot runs from one minute ago to ten minutes ahead, so the first CheckSchedule finds
    // itself inside it and starts recording at once.
    page->m_Schedule.m_StartDateTime = now - COleDateTimeSpan(0, 0, 1, 0);
    page->m_Schedule.m_EndDateTime = now + COleDateTimeSpan(0, 0, 10, 0);
    page->CheckSchedule();
    ASSERT_TRUE(station.IsRecording());
    if (station.GetDriver())
        station.GetDriver()->SetCallback(nullptr, nullptr);

    page->m_ListCtrl.SelectEntry(entry);
    // The answer is queued beforehand, as StopRecordingSelected asks its question and goes on
    // within the same call.
    app.answers.push_back(IDYES);
    page->StopRecordingSelected();
    EXPECT_EQ(std::vector<UINT>{IDS_RADIO_CANCEL_RECORDING}, app.messages);
    EXPECT_FALSE(station.IsRecording());
    // The clock is still inside the slot, yet nothing starts: the user's stop is remembered for
    // this slot.
    page->CheckSchedule();
    EXPECT_FALSE(station.IsRecording());

    // A new slot records again.
    page->m_Schedule.m_StartDateTime = now - COleDateTimeSpan(0, 0, 0, 30);
    // Only the start has moved, from 60 to 30 seconds before now, with the end unchanged. That is
    // enough to make it a different slot and to lift the remembered stop.
    page->CheckSchedule();
    EXPECT_TRUE(station.IsRecording());
    if (station.GetDriver())
        station.GetDriver()->SetCallback(nullptr, nullptr);
    station.StopRecording();
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, TheSecondTimerStartsAndEndsTheScheduledRecordingOnTheClock)
{
    StationInfo& station = QuietStation(0, false, false);
    page->m_pScheduledStation = &station.GetEntry();
    page->m_Schedule.m_nMode = CScheduleData::ModeScheduler;
    const COleDateTime start(2026, 12, 15, 20, 0, 0);
    page->m_Schedule.m_StartDateTime = start;
    page->m_Schedule.m_EndDateTime = start + COleDateTimeSpan(0, 0, 30, 0);
    COleDateTime now = start - COleDateTimeSpan(0, 0, 0, 1);
    // The clock reads the local variable by reference, so each assignment to now moves the page's
    // time without any waiting.
    page->m_ScheduleClock = [&now] { return now; };

    // Sending the timer message runs the page's check before the call returns, so the result can
    // be tested on the next line. This first check comes one second before the start.
    page->SendMessage(WM_TIMER, 75);
    EXPECT_FALSE(station.IsRecording());

    // The start itself already belongs to the slot.
    now = start;
    page->SendMessage(WM_TIMER, 75);
    ASSERT_TRUE(station.IsRecording());
    if (station.GetDriver())
        station.GetDriver()->SetCallback(nullptr, nullptr);
    // The recording is timed for the slot's length.
    EXPECT_NEAR(30 * 60, station.GetRemainingSeconds(), 5);
    EXPECT_EQ(1u, page->m_RecordingList.size());

    // At 20:29:59 the recording must still run, and at 20:30:01, one second past the end, the next
    // tick stops it.
    now = start + COleDateTimeSpan(0, 0, 29, 59);
    page->SendMessage(WM_TIMER, 75);
    EXPECT_TRUE(station.IsRecording());

    now = start + COleDateTimeSpan(0, 0, 30, 1);
    page->SendMessage(WM_TIMER, 75);
    EXPECT_FALSE(station.IsRecording());
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, AQuickRecordLastsTheChosenDurationAndShowsTheTimeLeft)
{
    StationInfo& station = QuietStation(0, false, false);
    page->m_ListCtrl.SelectEntry(&station.GetEntry());
    page->m_Schedule.m_nMode = CScheduleData::ModeQuickRecord;
    page->m_Schedule.m_QuickRecordDuration.SetDateTimeSpan(0, 0, 0, 15);
    const COleDateTime start(2026, 12, 15, 20, 0, 0);
    COleDateTime now = start;
    page->m_ScheduleClock = [&now] { return now; };

    page->RecordSelectedStation();
    ASSERT_TRUE(station.IsRecording());
    if (station.GetDriver())
        station.GetDriver()->SetCallback(nullptr, nullptr);
    EXPECT_NEAR(15, station.GetRemainingSeconds(), 2);
    // Five seconds in, 15 - 5 = 10 are left. At 16 seconds the duration has passed, and the label
    // drops the remaining part instead of showing a negative time.
    const struct
    {
        int seconds;
        CString shown;
    } ticks[] = {
        {5, "Recording for 00:00:15 (hrs:min:sec). Remaining: 00:00:10 (hrs:min:sec)"},
        {16, "Recording for 00:00:15 (hrs:min:sec)."},
    };
    for (const auto& tick : ticks) {
        // Each time is counted from the start and not from the tick before, so the rows do not
        // depend on each other.
        now = start + COleDateTimeSpan(0, 0, 0, tick.seconds);
        page->SendMessage(WM_TIMER, 75);
        CString shown;
        page->m_SchedulerLabel.GetWindowText(shown);
        EXPECT_EQ(tick.shown, shown) << tick.seconds;
    }
    station.StopRecording();
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, DeletingTheScheduledStationLeavesTheScheduleNoStaleStation)
{
    // The slot lies a day ahead, so no recording starts while the station is chosen and deleted.
    const COleDateTime tomorrow = COleDateTime::GetCurrentTime() + COleDateTimeSpan(1, 0, 0, 0);
    page->m_Schedule.m_nMode = CScheduleData::ModeScheduler;
    page->m_Schedule.m_StartDateTime = tomorrow;
    page->m_Schedule.m_EndDateTime = tomorrow + COleDateTimeSpan(0, 1, 0, 0);
    // The first station chosen, then OK.
    DriveTheNextDialog([this](CDialog& dialog) {
        // The station is looked up by its title, because its place in the box need not be its
        // place in the list.
        CComboBox* stations = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SCHEDULE_STATION));
        stations->SetCurSel(stations->FindStringExact(-1, page->GetStationList()->GetAt(0)->m_strTitle));
        dialog.PostMessage(WM_COMMAND, IDOK);
    });
    // The command opens a modal dialog and returns only when that has closed, so the callback that
    // drives it has to be set up beforehand.
    page->SendMessage(WM_COMMAND, 1155);
    ASSERT_EQ(page->GetStationList()->GetAt(0), page->m_pScheduledStation);

    // Index -1 applies the state to every row, so the delete command takes all stations, the
    // scheduled one among them.
    page->m_ListCtrl.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    page->SendMessage(WM_COMMAND, ID_RADIO_DELETE);
    ASSERT_EQ(0, page->GetStationList()->GetCount());
    // OK with no station to choose: the schedule holds none.
    PressOkOnTheNextDialog();
    page->SendMessage(WM_COMMAND, 1155);
    // The pointer must be null and not the old entry, which was deleted with the list's stations.
    EXPECT_EQ(nullptr, page->m_pScheduledStation);
}

TEST_F(RadioPageEventsTest, NoInTheCancelQuestionKeepsEveryRecording)
{
    StationInfo& station = QuietStation(0, false, true);
    page->m_ListCtrl.SelectEntry(&station.GetEntry());
    // With No as the answer, the question must leave the recording untouched.
    app.answers.push_back(IDNO);
    page->StopRecordingSelected();
    EXPECT_EQ(std::vector<UINT>{IDS_RADIO_CANCEL_RECORDING}, app.messages);
    EXPECT_TRUE(station.IsRecording());
    station.StopRecording();
    DropQueuedEvents();
}

TEST_F(RadioPageEventsTest, PreviousAndNextStepThroughThePlayHistory)
{
    StationInfo& first = QuietStation(0, true, false);
    StationEntry* other = page->m_ListCtrl.GetEntry(1);
    // The history is set by hand, so the steps below do not depend on how playing fills it.
    page->m_History = {&first.GetEntry(), other};
    page->SendMessage(WM_COMMAND, 32824);
    // The first station is the oldest entry, so stepping back from it stays where it is.
    EXPECT_EQ(&first, page->GetPlayingStation());
    page->SetPlayingStation(nullptr);
    StationInfo& second = QuietStation(1, true, false);
    ASSERT_EQ(&second, page->GetPlayingStation());
    // The second station is the newest entry, so stepping forward has nowhere to go either; only
    // the step back after it changes the station.
    page->SendMessage(WM_COMMAND, 32825);
    EXPECT_EQ(&second, page->GetPlayingStation());
    page->SendMessage(WM_COMMAND, 32824);
    EXPECT_EQ(&first, page->GetPlayingStation());
    // The list's selection moves along with the station that is played.
    EXPECT_EQ(&first.GetEntry(), page->m_ListCtrl.GetEntry());
    // A station that the favourites view hides is not played.
    page->m_ListCtrl.Fill(1 << 4);
    page->SendMessage(WM_COMMAND, 32825);
    EXPECT_EQ(&first, page->GetPlayingStation());
    // Stepping, even towards a hidden station, neither adds to the history nor removes from it.
    EXPECT_EQ(2u, page->m_History.size());
    DropQueuedEvents();
}

}  // namespace
