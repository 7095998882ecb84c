/*
 * Checks the remaining time estimated from elapsed seconds and percent done, and the formatting of
 * elapsed time. The estimated total is kept between calls until the percent changes or Reset is
 * called.
 */
#include <gtest/gtest.h>

#include "ConvertDVD/DvdRunStatistics.h"

TEST(DvdRunStatistics, RemainingTime)
{
    struct Case
    {
        LPCSTR name;
        LONGLONG elapsed;
        int percent;
        LPCSTR expected;  // empty: nothing to show
    };
    // Remaining is elapsed * 100 / percent minus elapsed, in whole seconds: 10861 s at 3 percent
    // give a total of 362033 s, which leaves 351172 s or 97:32:52. Percent 0 has no estimate,
    // which also avoids a division by zero.
    const Case cases[] = {
        {"nothing done yet", 30, 0, ""},
        {"a quarter after a minute", 60, 25, "00:03:00"},
        {"half after 61 s", 61, 50, "00:01:01"},
        {"done", 3600, 100, "00:00:00"},
        {"100 hours to go", 3600, 1, "99:00:00"},
        {"hours beyond 60", 3 * 3600 + 61, 3, "97:32:52"},
        {"a 64-bit total", 30000000000LL, 1, "825000000:00:00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DvdRunStatistics statistics;
        EXPECT_STREQ(test.expected, statistics.Remaining(test.elapsed, test.percent));
    }
}

TEST(DvdRunStatistics, TheEstimateIsRenewedOnlyWhenThePercentChanges)
{
    DvdRunStatistics statistics;
    EXPECT_STREQ("00:00:30", statistics.Remaining(10, 25));  // total 40 s
    EXPECT_STREQ("00:00:10", statistics.Remaining(30, 25));  // still 40 s
    EXPECT_STREQ("00:00:01", statistics.Remaining(45, 25));  // overdue: 1 s at least
    EXPECT_STREQ("00:00:50", statistics.Remaining(50, 50));  // total 100 s
    statistics.Reset();
    EXPECT_STREQ("00:02:30", statistics.Remaining(50, 25));  // total 200 s
}

TEST(DvdRunStatistics, ElapsedTime)
{
    // Hours are not wrapped into days and may take more than two digits.
    EXPECT_STREQ("00:00:00", DvdRunStatistics::FormatElapsed(0));
    EXPECT_STREQ("01:01:01", DvdRunStatistics::FormatElapsed(3661));
    EXPECT_STREQ("100:00:59", DvdRunStatistics::FormatElapsed(360059));
}
