// The disc progress dialog's figures: the rate chart in drive speed units and
// in KB/s or MB/s, its step, the rate between samples, the countdown of a
// phase without progress, the bars' texts and the Cancel/Close button.
#include "DiscProgressLogic.h"

#include <CutlaneBurnerGrabber.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// One rate for a fresh scale: whether speed units are wanted, the medium, the rate in KB/s, and
// then the value shown, the chart's maximum and the text of the unit.
struct ScaleCase
{
    bool speedUnits;
    int mediaType;
    double kbps;
    double shown;
    double maximum;
    UINT unitText;
};

TEST(DiscRateScale, TheFirstRateOfAMediumPicksItsUnitTextAndTheChartMaximum)
{
    // 2000 KB/s on a CD are 2000 / 176.4 = 11.34 and need a chart up to 20. Without speed units
    // the same rate is 2000 / 1024 = 1.95 MB/s on a chart up to 2, while 500 stays in KB/s on a
    // chart up to 1000.
    const ScaleCase cases[] = {
        {true, 3, 2000, 11.34, 20, IDS_DISC_SPEED_CD},        // CD-RW at about 11x
        {true, 6, 11080, 8.0, 10, IDS_DISC_SPEED_DVD},        // DVD-RW at 8x
        {true, 19, 8991 * 3, 3.0, 5, IDS_DISC_SPEED_BD},      // BD-RE at 3x
        {true, 15, 176.4 * 48, 48.0, 50, IDS_DISC_SPEED_CD},  // the double-layer DVD+RW counts as a CD here
        {true, 9, 1385 * 0.5, 0.5, 1, IDS_DISC_SPEED_DVD},   {true, 3, 176.4 * 250, 250, 500, IDS_DISC_SPEED_CD},
        {false, 3, 2000, 1.95, 2, IDS_DISC_RATE_MBS},        {false, 3, 500, 500, 1000, IDS_DISC_RATE_KBS},
        {false, 6, 6000, 5.86, 10, IDS_DISC_RATE_MBS},       {false, 6, 30000, 29.3, 50, IDS_DISC_RATE_MBS},
        {false, 17, 60000, 58.6, 100, IDS_DISC_RATE_MBS},
    };
    for (const ScaleCase& c : cases) {
        // A new scale for each case makes its rate the first and highest one, which is why range
        // and texts have to be set every time.
        DiscRateScale scale(c.speedUnits);
        scale.SetMedia(c.mediaType, Cutlane::GetMediaUnitRate(c.mediaType));
        DiscRateScale::Change change;
        EXPECT_NEAR(c.shown, scale.Scale(c.kbps, change), 0.01) << c.mediaType << " " << c.kbps;
        EXPECT_TRUE(change.setRange);
        EXPECT_EQ(c.maximum, change.maximum) << c.kbps;
        EXPECT_TRUE(change.setTexts);
        EXPECT_EQ(c.unitText, change.unitText) << c.mediaType;
    }
}

TEST(DiscRateScale, TheChartChangesOnlyForANewHighestRateAndOnceTheMediumIsKnown)
{
    DiscRateScale scale(true);
    DiscRateScale::Change change;
    // Before the medium is known: empty texts and the rate as it is.
    EXPECT_DOUBLE_EQ(1.0, scale.Scale(1.0, change));
    EXPECT_TRUE(change.setTexts);
    // Text id 0 stands for an empty text as long as no medium is set.
    EXPECT_EQ(0u, change.unitText);
    EXPECT_EQ(1.0, change.maximum);

    scale.SetMedia(3, 176.4);
    // The medium is known from here on, so the texts are set although the chart already had a
    // point. 11.34 raises the maximum from 1 to 20.
    scale.Scale(2000, change);
    EXPECT_EQ(IDS_DISC_SPEED_CD, change.unitText);
    EXPECT_EQ(20, change.maximum);
    // A slower point keeps texts and range.
    EXPECT_NEAR(5.67, scale.Scale(1000, change), 0.01);
    EXPECT_FALSE(change.setTexts);
    EXPECT_FALSE(change.setRange);
    // A faster one with the same maximum leaves the range too.
    scale.Scale(3000, change);
    // 3000 / 176.4 is 17.0, a new highest rate that still fits the chart up to 20.
    EXPECT_FALSE(change.setRange);

    // A new run sets the unit again.
    scale.Reset();
    scale.SetMedia(6, 1385);
    // 2770 / 1385 is exactly 2 and fits a maximum of 2. It is far below the 17 of the run before,
    // so the range changes only because Reset forgot the old highest rate.
    scale.Scale(2770, change);
    EXPECT_TRUE(change.setTexts);
    EXPECT_EQ(IDS_DISC_SPEED_DVD, change.unitText);
    EXPECT_TRUE(change.setRange);
    EXPECT_EQ(2, change.maximum);
}

TEST(DiscRateScale, AChartInMegabytesShowsLaterSlowRatesInMegabytesToo)
{
    DiscRateScale scale(false);
    DiscRateScale::Change change;
    scale.Scale(2000, change);
    // On its own, 500 KB/s would be shown in KB/s. The first rate already put the chart in
    // megabytes, and mixing units would make its points incomparable.
    EXPECT_NEAR(500.0 / 1024, scale.Scale(500, change), 1e-9);
    EXPECT_FALSE(change.setTexts);
}

TEST(DiscRateScale, AMediumWithoutARateShowsTheRateAsItIs)
{
    DiscRateScale scale(true);
    // A unit rate of 0 must not be divided by, so the rate passes through unchanged.
    scale.SetMedia(3, 0);
    DiscRateScale::Change change;
    EXPECT_DOUBLE_EQ(7.0, scale.Scale(7.0, change));
}

TEST(DiscChartStep, TheStepShrinksWhenThePointsFillThreeQuartersOfTheWidth)
{
    struct Case
    {
        // Points times step is measured against three quarters of the width: 29 * 10 = 290 stays
        // below 300, 30 * 10 = 300 reaches it. The steps go 10, 5, 2, 1 and stay at 1. A width of
        // 0 counts as full.
        int points, width, step, expected;
    } cases[] = {
        {29, 400, 10, 10}, {30, 400, 10, 5},  {59, 400, 5, 5}, {60, 400, 5, 2},
        {150, 400, 2, 1},  {5000, 400, 1, 1}, {1, 0, 10, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DiscNextChartStep(c.points, c.width, c.step)) << c.points << " " << c.step;
}

TEST(DiscTransferRate, ARateNeedsAnEarlierSampleBytesAndTime)
{
    // Times are in units of 100 nanoseconds, so ten million make a second.
    const LONGLONG second = 10000000;
    struct Case
    {
        // A previous time of 0, or a previous count of 0 or less, means there is no earlier
        // sample. A count that stands still or falls back gives no rate either, and equal times
        // would divide by zero.
        LONGLONG previousTime;
        int64_t previousDone;
        LONGLONG now;
        int64_t done;
        bool rate;
        double kbps;
    } cases[] = {
        {5 * second, 100, 6 * second, 1100, true, 2000},  // 1000 blocks of 2 KB in a second
        {5 * second, 100, 5 * second + second / 2, 600, true, 2000},
        {0, 100, 6 * second, 1100, false, 0},  // no earlier sample
        {5 * second, 0, 6 * second, 1100, false, 0},
        {5 * second, -1, 6 * second, 1100, false, 0},
        {5 * second, 100, 6 * second, 100, false, 0},  // no bytes
        {5 * second, 100, 6 * second, 50, false, 0},
        {5 * second, 100, 5 * second, 1100, false, 0},  // no time between
    };
    for (const Case& c : cases) {
        double kbps = -1;
        EXPECT_EQ(c.rate, DiscTransferRate(c.previousTime, c.previousDone, c.now, c.done, 2048, kbps)) << c.done;
        // The rate is checked only when the function reports one. What the output holds after a
        // false is not laid down here.
        if (c.rate) {
            EXPECT_NEAR(c.kbps, kbps, 1e-6);
        }
    }
}

TEST(DiscCountdown, ThePercentRisesEachSecondAndStopsShortOfTheEnd)
{
    DiscCountdown countdown;
    ASSERT_TRUE(countdown.Start(30));
    // One second of 30 is 100 / 30 = 3.33 percent.
    EXPECT_NEAR(3.33, countdown.Tick(), 0.01);
    double last = 0;
    // With the tick above this makes 41 seconds for an estimate of 30. The uncapped value would
    // pass 100, but the bar has to wait at 99 until the phase really ends.
    for (int i = 0; i < 40; ++i) {
        last = countdown.Tick();
        EXPECT_LE(last, 99.0);
    }
    EXPECT_EQ(99.0, last);
    countdown.Stop();
    EXPECT_FALSE(countdown.IsRunning());
}

TEST(DiscCountdown, AnUnknownLengthStartsNothing)
{
    DiscCountdown countdown;
    for (int seconds : {0, -3}) {
        EXPECT_FALSE(countdown.Start(seconds));
        EXPECT_FALSE(countdown.IsRunning());
        // Ticking a countdown that did not start gives 0, so a timer that still fires does no harm
        // to the bar.
        EXPECT_EQ(0.0, countdown.Tick());
    }
}

TEST(DiscProgressTexts, BarsAndTheOwnerCaptionShowClampedPercents)
{
    struct Case
    {
        double percent;
        // The bar counts hundredths of a percent, so 42.7 is position 4270 of 10000. The bar's
        // text rounds to 43 while the caption cuts to 42. Values outside 0 to 100 are clamped
        // first.
        int position;
        const char* text;
        const char* caption;
    } cases[] = {
        {-5, 0, "0 %", "(0%) Bravik"},          {0, 0, "0 %", "(0%) Bravik"},
        {42.7, 4270, "43 %", "(42%) Bravik"},   {100, 10000, "100 %", "(100%) Bravik"},
        {150, 10000, "100 %", "(100%) Bravik"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, DiscBarPosition(c.percent)) << c.percent;
        EXPECT_STREQ(c.text, DiscBarText(c.percent)) << c.percent;
        EXPECT_STREQ(c.caption, DiscOwnerCaption(c.percent, "Bravik")) << c.percent;
    }
}

TEST(DiscProgressTexts, ARemainingTimeIsShownOnlyWhenKnown)
{
    // The largest and the smallest value mark an unknown time, as does a null pointer. Zero and
    // negative times still count as known.
    const LONGLONG values[] = {std::numeric_limits<LONGLONG>::max(), std::numeric_limits<LONGLONG>::min(), 0, -5,
                               300000000};
    const bool known[] = {false, false, true, true, true};
    EXPECT_FALSE(DiscRemainingKnown(nullptr));
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(known[i], DiscRemainingKnown(&values[i])) << i;
}

TEST(DiscProgressTexts, TheButtonAsksWhileRunningAndEndsByTheOutcome)
{
    // A running operation needs a question first. After the end the button closes the dialog, and
    // the result tells the caller whether the operation was cancelled or completed.
    EXPECT_EQ(DiscCloseAction::AskToCancel, DiscCloseActionOf(DISC_PROGRESS_RUNNING));
    EXPECT_EQ(DiscCloseAction::EndWithCancel, DiscCloseActionOf(DISC_PROGRESS_CANCELLED));
    EXPECT_EQ(DiscCloseAction::EndWithOk, DiscCloseActionOf(DISC_PROGRESS_COMPLETED));
}

}  // namespace
