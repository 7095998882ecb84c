// The radio page's schedule as the user keeps it: the station it names, the
// scheduler line, and what the page records on its timer.
#include "RadioPageFixture.h"

#include <KorProfileDateTime.h>
#include <PlsFile.h>

namespace {

const UINT kRecordingTimer = 75;
const COleDateTime kStart(2026, 12, 15, 20, 0, 0);
const COleDateTime kEnd(2026, 12, 15, 20, 30, 0);

class RadioPageScheduleTest : public RadioPageTest
{
protected:
    RadioPageScheduleTest()
    {
        // Stations here never answer: a recording that starts only waits.
        testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Refusal("ICY 200 OK");
        plan.answerDelayMs = 600000;
        server.SetPlans({plan});
    }

    ~RadioPageScheduleTest() override
    {
        if (page == nullptr || page->GetStationList() == nullptr)
            return;
        for (int i = 0; i < page->GetStationList()->GetCount(); ++i) {
            StationInfo* info = page->GetStationList()->GetAt(i)->GetInfo();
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
        page->m_ScheduleClock = [now] { return now; };
        page->SendMessage(WM_TIMER, kRecordingTimer);
    }

    bool Records(LPCSTR url)
    {
        StationEntry* entry = page->GetStationList()->FindByUrl(url);
        return entry && entry->GetInfo() && entry->GetInfo()->IsRecording();
    }

    CString SchedulerLine()
    {
        CString text;
        page->m_SchedulerLabel.GetWindowText(text);
        return text;
    }

    testsupport::IcyStreamServer server;
};

TEST_F(RadioPageScheduleTest, AScheduledStationThatTheFavoritesViewHidesRecordsAtItsTime)
{
    const CString shown = server.Url("/shown");
    const CString hidden = server.Url("/hidden");
    {
        CStationList list(CStationList::GetStationFilePath());
        int count = 0;
        list.GetPlsFile().AddFavorite("Jazz", &count);
        list.AddStation(Station("Shown", shown, 1), FALSE, FALSE);
        list.AddStation(Station("Hidden", hidden), FALSE, FALSE);
        list.Save();
    }
    app.WriteProfileInt("Settings", "Favorite", 1);
    StoreSchedule(hidden);
    MakePage();
    ASSERT_EQ(1, page->m_ListCtrl.GetItemCount());
    ASSERT_STREQ("Shown", page->m_ListCtrl.GetItemText(0, 1));

    EXPECT_NE(-1, SchedulerLine().Find(hidden)) << SchedulerLine();
    TickAt(kStart + COleDateTimeSpan(0, 0, 1, 0));
    EXPECT_TRUE(Records(hidden));
    EXPECT_FALSE(Records(shown));
}

}  // namespace
