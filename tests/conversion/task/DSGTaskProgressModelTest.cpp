// What the progress dialog shows, without its window: bars, remaining time,
// the owner's caption and what the Cancel button does.
#include "DSGTaskProgressModel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Times are counted in units of 100 ns, so 60 * kSecond is one minute.
constexpr LONGLONG kSecond = 10000000;
// Stands for "no figure" when the owner passes a pointer all the same. It has to lie apart from
// real negative figures such as -5 s, which are shown as zero.
constexpr LONGLONG kUnknown = std::numeric_limits<LONGLONG>::min();

}  // namespace

// Positions run in hundredths of a percent, up to 10000. The overall bar stays between 100 and
// 9900 until the state is completed, while the current bar follows its own percent: 99.6 gives
// 9900 overall but 9960 current, and 140 is cut to 10000.
TEST(TaskProgressModel, TheOverallBarReachesAHundredOnlyWhenCompleted)
{
    struct Case
    {
        double percent;
        bool completed;
        int overallPos;
        const char* overallText;
        int currentPos;
    };
    const Case cases[] = {
        {0, false, 100, "1 %", 100},       {42.4, false, 4240, "42 %", 4240}, {99.6, false, 9900, "99 %", 9960},
        {100, false, 9900, "99 %", 10000}, {140, false, 9900, "99 %", 10000}, {100, true, 10000, "100 %", 10000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.percent);
        CDSGTaskProgressModel model;
        // The state is set before the progress, so the case holds whether the limit is applied
        // when the progress arrives or when the snapshot is taken.
        if (test.completed)
            model.SetState(DSG_STATE_COMPLETED);
        model.SetProgress(test.percent, test.percent, nullptr, kSecond);
        const DSGProgressSnapshot view = model.TakeSnapshot();
        EXPECT_EQ(test.overallPos, view.overallPos);
        EXPECT_STREQ(test.overallText, view.overallText);
        EXPECT_EQ(test.currentPos, view.currentPos);
    }
}

// Without a figure the rest is worked out from the elapsed time: 25 % in 60 s leaves 75 %, so 60 *
// 75 / 25 = 180 s, shown as 00:03:00. At 0 % there is nothing to divide by, hence the dashes. A
// given 3723 s is 01:02:03.
TEST(TaskProgressModel, TheRemainingTimeHasNoEstimateBeforeAnyProgress)
{
    struct Case
    {
        const char* what;
        double overall;
        LONGLONG given;
        bool hasGiven;
        LONGLONG elapsed;
        const char* text;
    };
    const Case cases[] = {
        {"nothing done, unknown", 0, 0, false, 60 * kSecond, "--"},
        {"nothing done, a figure given", 0, kUnknown, true, 60 * kSecond, "--"},
        {"a quarter in a minute", 25, kUnknown, true, 60 * kSecond, "00:03:00"},
        {"given", 50, 3723 * kSecond, true, kSecond, "01:02:03"},
        {"given negative", 50, -5 * kSecond, true, kSecond, "00:00:00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_STREQ(test.text, CDSGTaskProgressModel::RemainingText(
                                    test.overall, test.hasGiven ? &test.given : nullptr, test.elapsed));
    }
}

TEST(TaskProgressModel, TheOwnerCaptionShowsTheOverallPercent)
{
    CDSGTaskProgressModel model;
    model.SetSavedCaption("Caption");
    // The second value is the overall percent and the one the caption uses; 42.7 is cut to 42, not
    // rounded to 43.
    model.SetProgress(10, 42.7, nullptr, kSecond);
    EXPECT_STREQ("(42%) Caption", model.TakeSnapshot().ownerCaption);
}

TEST(TaskProgressModel, ReportLinesAreHandedOverOnce)
{
    CDSGTaskProgressModel model;
    model.AddReport({KOR::ReportInformation, {}, "one"});
    model.AddReport({KOR::ReportError, {}, "two"});
    const DSGProgressSnapshot first = model.TakeSnapshot();
    // An assertion that ends the test, because the next line indexes the second entry.
    ASSERT_EQ(2u, first.newReports.size());
    EXPECT_STREQ("two", first.newReports[1].text);
    EXPECT_TRUE(model.TakeSnapshot().newReports.empty());
}

TEST(TaskProgressModel, CancelAsksWhileRunningAndClosesAfterwards)
{
    EXPECT_EQ(DSGCloseAction::AskToCancel, CDSGTaskProgressModel::CloseAction(DSG_STATE_RUNNING));
    EXPECT_EQ(DSGCloseAction::EndWithCancel, CDSGTaskProgressModel::CloseAction(DSG_STATE_ENDED));
    EXPECT_EQ(DSGCloseAction::EndWithOk, CDSGTaskProgressModel::CloseAction(DSG_STATE_COMPLETED));
}
