// What the worker records for the dialog: transfer samples as rate points
// with the medium known then, the end, and what a snapshot hands over once.
#include "DiscProgressRecord.h"

#include <gtest/gtest.h>

namespace {

const LONGLONG kSecond = 10000000;

TEST(DiscProgressRecord, TransferSamplesBecomeRatePointsInOrder)
{
    DiscProgressRecord record;
    record.AddTransfer(100, 5 * kSecond, 2048);  // the first sample: the count starts again
    record.SetMedia(3, 176.4);
    record.AddTransfer(1100, 6 * kSecond, 2048);
    record.AddTransfer(1600, 6 * kSecond, 2048);  // at the same time: counted with the next
    record.AddTransfer(2100, 7 * kSecond, 2048);
    record.AddMarker();
    record.AddTransfer(0, 8 * kSecond, 2048);   // a new track: no point, but the sample
    record.AddTransfer(10, 9 * kSecond, 2048);  // after a sample of 0: the count starts again

    const DiscProgressSnapshot view = record.TakeSnapshot();
    ASSERT_EQ(5u, view.rateEvents.size());
    EXPECT_EQ(DiscRateEvent::Restart, view.rateEvents[0].kind);
    EXPECT_EQ(0, view.rateEvents[0].mediaType);
    EXPECT_EQ(DiscRateEvent::Point, view.rateEvents[1].kind);
    EXPECT_NEAR(2000, view.rateEvents[1].kbps, 1e-6);
    EXPECT_EQ(3, view.rateEvents[1].mediaType);
    EXPECT_DOUBLE_EQ(176.4, view.rateEvents[1].unitRate);
    // 1000 blocks since the sample at 6 s, the one at the same time left out.
    EXPECT_EQ(DiscRateEvent::Point, view.rateEvents[2].kind);
    EXPECT_NEAR(2000, view.rateEvents[2].kbps, 1e-6);
    EXPECT_EQ(DiscRateEvent::Marker, view.rateEvents[3].kind);
    EXPECT_EQ(DiscRateEvent::Restart, view.rateEvents[4].kind);
    EXPECT_TRUE(record.TakeSnapshot().rateEvents.empty());
}

TEST(DiscProgressRecord, TheFirstEndStaysAndForgetsTheMedium)
{
    DiscProgressRecord record;
    record.SetMedia(6, 1385);
    EXPECT_TRUE(record.IsMediaKnown());
    record.SetEnd(DISC_PROGRESS_COMPLETED);
    record.SetEnd(DISC_PROGRESS_CANCELLED);
    EXPECT_EQ(DISC_PROGRESS_COMPLETED, record.GetState());
    EXPECT_FALSE(record.IsMediaKnown());
    EXPECT_EQ(DISC_PROGRESS_COMPLETED, record.TakeSnapshot().state);
    EXPECT_EQ(DISC_PROGRESS_COMPLETED, record.TakeSnapshot().state);
}

TEST(DiscProgressRecord, ASnapshotHandsReportsProgressAndCountdownsOverOnce)
{
    DiscProgressRecord record;
    KOR::ReportEntry entry{KOR::ReportInformation, {}, "Erasing disc in fast mode..."};
    record.AddReport(entry);
    LONGLONG remaining = -20;
    record.SetProgress(12.5, 40, &remaining);
    record.StartCountdown(120);
    record.StartCountdown(-4);
    record.StopCountdown();

    DiscProgressSnapshot view = record.TakeSnapshot();
    ASSERT_EQ(1u, view.newReports.size());
    EXPECT_STREQ("Erasing disc in fast mode...", view.newReports[0].text);
    EXPECT_TRUE(view.hasProgress);
    EXPECT_EQ(12.5, view.current);
    EXPECT_EQ(40, view.overall);
    EXPECT_TRUE(view.remainingKnown);
    EXPECT_EQ(-20, view.remaining);
    EXPECT_EQ((std::vector<int>{120, 0, -1}), view.countdownEvents);

    view = record.TakeSnapshot();
    EXPECT_TRUE(view.newReports.empty());
    EXPECT_FALSE(view.hasProgress);
    EXPECT_TRUE(view.countdownEvents.empty());
}

}  // namespace
