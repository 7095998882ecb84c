// The radio page's schedule as the user keeps it: the station it names, the
// scheduler line, the schedule dialog that "Change..." opens, and what the
// page records on its timer.
#include "RadioDialogTestApp.h"
#include "RadioPageFixture.h"

#include <KorProfileDateTime.h>
#include <PlsFile.h>
#include <RadioResource.h>

namespace {

const UINT kRecordingTimer = 75;
const int kChangeScheduleButton = 1155;
// A half-hour window. TickAt supplies the page's time, so the real date does not matter to the
// tests.
const COleDateTime kStart(2026, 12, 15, 20, 0, 0);
const COleDateTime kEnd(2026, 12, 15, 20, 30, 0);

// The tests reach the schedule in two ways: StoreSchedule puts it in the profile before the page
// is made, and ChangeSchedule edits it through the dialog of a page that is open. TickAt then
// plays the clock, and Records tells whether a station has started.
class RadioPageScheduleTest : public RadioPageTest
{
protected:
    RadioPageScheduleTest()
    {
        // Stations here never answer: a recording that starts only waits.
        testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Refusal("ICY 200 OK");
        // Ten minutes, far beyond the 20 seconds that the fixture's waits last by default.
        plan.answerDelayMs = 600000;
        server.SetPlans({plan});
    }

    // This runs before the server member and the base fixture's frame are destroyed, so recordings
    // are stopped while both still exist.
    ~RadioPageScheduleTest() override
    {
        if (page == nullptr || page->GetStationList() == nullptr)
            return;
        // Walks the station list and not the rows, because a station that the favourites view
        // hides may be recording too.
        for (int i = 0; i < page->GetStationList()->GetCount(); ++i) {
            StationInfo* info = page->GetStationList()->GetAt(i)->GetInfo();
            // The callback is cut before the stop, so the driver sends the page no more events
            // while the recording ends.
            if (info && info->GetDriver())
                info->GetDriver()->SetCallback(nullptr, nullptr);
            if (info && info->IsRecording())
                info->StopRecording();
        }
    }

    // The schedule in the profile: the window from kStart to kEnd for the address.
    void StoreSchedule(LPCSTR url)
    {
        app.WriteProfileInt("Scheduler", "Mode", 2);
        app.WriteProfileString("Scheduler", "URL", url);
        KorWriteProfileDateTime("Scheduler", "StartDateTime", kStart);
        KorWriteProfileDateTime("Scheduler", "EndDateTime", kEnd);
    }

    // A tick of the page's recording timer at the time.
    void TickAt(const COleDateTime& now)
    {
        // The clock holds a copy of the time and stays fixed until the next tick. The timer
        // message is sent, not posted, so its effect can be checked on return.
        page->m_ScheduleClock = [now] { return now; };
        page->SendMessage(WM_TIMER, kRecordingTimer);
    }

    bool Records(LPCSTR url)
    {
        // Looks in the station list, so hidden stations are found. An unknown address, or a
        // station without an info, counts as not recording.
        StationEntry* entry = page->GetStationList()->FindByUrl(url);
        return entry && entry->GetInfo() && entry->GetInfo()->IsRecording();
    }

    // Presses the scheduler line's "Change..." and runs drive in the dialog it opens.
    void ChangeSchedule(std::function<void(CDialog&)> drive)
    {
        // The driver must be set first: the click returns only when the modal dialog has closed.
        // For the same reason drive has to close the dialog itself.
        DriveTheNextDialog(std::move(drive));
        page->GetDlgItem(kChangeScheduleButton)->SendMessage(BM_CLICK);
    }

    // The station the schedule dialog shows; then OK.
    CString StationShownOnOK()
    {
        CString shown;
        // The text is read before OK, while the dialog's controls still exist. OK also stores what
        // the dialog shows, and the tests check the profile after this call for that effect.
        ChangeSchedule([&shown](CDialog& dialog) {
            shown = ItemText(dialog, IDC_SCHEDULE_STATION);
            ClickButton(dialog, IDOK);
        });
        return shown;
    }

    // Selects only the station's row, as a click on it does.
    void SelectOnly(LPCSTR title)
    {
        for (int row = 0; row < page->m_ListCtrl.GetItemCount(); ++row)
            page->m_ListCtrl.SetItemState(row, page->m_ListCtrl.GetItemText(row, 1) == title ? LVIS_SELECTED : 0,
                                          LVIS_SELECTED);
    }

    CString SchedulerLine()
    {
        CString text;
        page->m_SchedulerLabel.GetWindowText(text);
        return text;
    }

    // One server stands behind all the stations; they differ only in the path of their address.
    testsupport::IcyStreamServer server;
};

TEST_F(RadioPageScheduleTest, AScheduledStationThatTheFavoritesViewHidesRecordsAtItsTime)
{
    const CString shown = server.Url("/shown");
    const CString hidden = server.Url("/hidden");
    {
        // The file is written here because MakePage cannot add a favourite. MakePage then opens
        // the same file and keeps its stations; the block closes this list first.
        CStationList list(CStationList::GetStationFilePath());
        int count = 0;
        list.GetPlsFile().AddFavorite("Jazz", &count);
        list.AddStation(Station("Shown", shown, 1), FALSE, FALSE);
        list.AddStation(Station("Hidden", hidden), FALSE, FALSE);
        list.Save();
    }
    // Value 1 selects the view of bit 0, "Jazz". "Shown" has that bit and "Hidden" has none, so
    // one row remains.
    app.WriteProfileInt("Settings", "Favorite", 1);
    StoreSchedule(hidden);
    MakePage();
    ASSERT_EQ(1, page->m_ListCtrl.GetItemCount());
    ASSERT_STREQ("Shown", page->m_ListCtrl.GetItemText(0, 1));

    EXPECT_NE(-1, SchedulerLine().Find(hidden)) << SchedulerLine();
    // 20:01, inside the window from 20:00 to 20:30.
    TickAt(kStart + COleDateTimeSpan(0, 0, 1, 0));
    EXPECT_TRUE(Records(hidden));
    EXPECT_FALSE(Records(shown));
}

TEST_F(RadioPageScheduleTest, DeletingTheScheduledStationLeavesTheScheduleWithoutAStation)
{
    const CString one = server.Url("/one");
    const CString two = server.Url("/two");
    MakePage({Station("One", one), Station("Two", two)});
    ChangeSchedule([](CDialog& dialog) {
        ClickButton(dialog, IDC_SCHEDULE_SCHEDULER);
        CComboBox* stations = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SCHEDULE_STATION));
        stations->SetCurSel(stations->FindStringExact(-1, "One"));
        // Date and time have separate pickers; each is given the full value.
        SetPickerTime(dialog, IDC_SCHEDULE_START_DATE, kStart);
        SetPickerTime(dialog, IDC_SCHEDULE_START_TIME, kStart);
        SetPickerTime(dialog, IDC_SCHEDULE_END_DATE, kEnd);
        SetPickerTime(dialog, IDC_SCHEDULE_END_TIME, kEnd);
        ClickButton(dialog, IDOK);
    });
    // Confirms that the dialog stored the station; otherwise the checks for its absence below
    // would prove nothing.
    ASSERT_EQ(one, page->m_Schedule.m_strURL);

    // The Delete key on the list.
    SelectOnly("One");
    page->m_ListCtrl.SetFocus();
    page->m_ListCtrl.SendMessage(WM_KEYDOWN, VK_DELETE);
    ASSERT_EQ(nullptr, page->GetStationList()->FindByUrl(one));
    ASSERT_EQ(1, page->GetStationList()->GetCount());
    // The line must drop the address on the delete itself, before the dialog is opened again.
    EXPECT_EQ(-1, SchedulerLine().Find(one)) << SchedulerLine();

    EXPECT_EQ(CString("No station"), StationShownOnOK());
    EXPECT_EQ(CString(), page->m_Schedule.m_strURL);
    // The default "unset" tells a missing value from an empty one: the empty result means that the
    // value is there and holds nothing.
    EXPECT_EQ(CString(), app.GetProfileString("Scheduler", "URL", "unset"));
    EXPECT_NE(-1, SchedulerLine().Find("(No station)")) << SchedulerLine();
    TickAt(kStart + COleDateTimeSpan(0, 0, 1, 0));
    // The station that is left must not take the place of the deleted one, even inside the window.
    EXPECT_FALSE(Records(two));
    EXPECT_TRUE(page->m_RecordingList.empty());
}

TEST_F(RadioPageScheduleTest, AStoredScheduleWhoseStationIsGoneNamesNoStation)
{
    const CString gone = server.Url("/gone");
    const CString listed = server.Url("/listed");
    // The profile names an address that the station file lacks, so the page has to resolve this
    // while it is set up.
    StoreSchedule(gone);
    MakePage({Station("Listed", listed)});
    EXPECT_EQ(-1, SchedulerLine().Find(gone)) << SchedulerLine();
    EXPECT_NE(-1, SchedulerLine().Find("(No station)")) << SchedulerLine();

    EXPECT_EQ(CString("No station"), StationShownOnOK());
    // The profile began with the gone address, so an empty value shows that it was overwritten.
    EXPECT_EQ(CString(), app.GetProfileString("Scheduler", "URL", "unset"));
    TickAt(kStart + COleDateTimeSpan(0, 0, 1, 0));
    EXPECT_FALSE(Records(listed));
    EXPECT_TRUE(page->m_RecordingList.empty());
}

}  // namespace
