/*
 * Checks the time zone arithmetic with fixed zones, so that most results do not depend on the
 * machine. Utc turns a calendar date into a count of 100 ns units, Rule and the two zone functions
 * build the input, and KorIsDaylightTime has to return the daylight flag, both changes in UTC and
 * the local time. The northern zone keeps its daylight period within a year, the southern one
 * carries it over New Year. The last two tests compare with the system's own conversion and zone.
 */
#include "KorLocalTime.h"
#include "KorTime.h"

#include <gtest/gtest.h>

namespace {

// One hour in units of 100 ns: 3600 seconds times 10,000,000.
constexpr LONGLONG kHour = 36000000000LL;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The third member
// of SYSTEMTIME is the day of the week, passed as 0 for each date.
LONGLONG Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0, WORD second = 0)
{
    const SYSTEMTIME st = {year, month, 0, day, hour, minute, second, 0};
    LONGLONG time = 0;
    EXPECT_TRUE(KorSystemTimeToFileTime(st, &time));
    return time;
}

// A yearless rule: month, day of week (0 = Sunday), occurrence (5 = last), hour.
SYSTEMTIME Rule(WORD month, WORD dayOfWeek, WORD occurrence, WORD hour)
{
    // A year of 0 marks a rule that recurs each year; wDay then holds the occurrence and not a day
    // of the month.
    return SYSTEMTIME{0, month, dayOfWeek, occurrence, hour, 0, 0, 0};
}

// Central Europe: UTC+1, daylight from the last Sunday of March 02:00 to the
// last Sunday of October 03:00.
TIME_ZONE_INFORMATION CentralEurope()
{
    TIME_ZONE_INFORMATION tzi = {};
    // Biases are minutes to add to local time to get UTC, so UTC+1 is -60. DaylightBias is added
    // on top: -60 and -60 give -120, which is UTC+2 in summer.
    tzi.Bias = -60;
    tzi.DaylightBias = -60;
    // Each change is given in the local time that applies just before it. 02:00 at UTC+1 and 03:00
    // at UTC+2 are both 01:00 UTC.
    tzi.DaylightDate = Rule(3, 0, 5, 2);
    tzi.StandardDate = Rule(10, 0, 5, 3);
    return tzi;
}

// Eastern Australia: UTC+10, daylight from the first Sunday of October 02:00
// to the first Sunday of April 03:00.
TIME_ZONE_INFORMATION EasternAustralia()
{
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = -600;
    tzi.DaylightBias = -60;
    // The daylight date lies later in the year than the standard date, so daylight time runs
    // across New Year.
    tzi.DaylightDate = Rule(10, 0, 1, 2);
    tzi.StandardDate = Rule(4, 0, 1, 3);
    return tzi;
}

}  // namespace

TEST(KorLocalTime, DaysInMonthKnowsTheLeapYears)
{
    // 1900 and 2100 are divisible by 100 but not by 400 and have no leap day; 2000 is divisible by
    // 400 and has one.
    const struct
    {
        int year, month, days;
    } cases[] = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28},  {2000, 2, 29},
        {2100, 2, 28}, {2023, 4, 30}, {2023, 9, 30}, {2023, 12, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KorDaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(KorLocalTime, TransitionDateFindsTheNthWeekdayAndFallsBackToTheLast)
{
    const struct
    {
        SYSTEMTIME rule;
        WORD year;
        WORD day;
    } cases[] = {
        {Rule(3, 0, 2, 2), 2024, 10},                                // second Sunday of March
        {Rule(11, 0, 1, 2), 2024, 3},                                // first Sunday of November
        {Rule(3, 0, 5, 2), 2024, 31},                                // March 2024 has five Sundays
        {Rule(3, 0, 5, 2), 2023, 26},                                // March 2023 has four
        {Rule(10, 0, 5, 3), 2024, 27}, {Rule(9, 0, 1, 0), 2024, 1},  // the month starts on the weekday
        {Rule(9, 6, 1, 0), 2024, 7},                                 // six steps to the weekday
        {Rule(2, 4, 5, 0), 2024, 29},                                // leap day is the fifth Thursday
        {Rule(2, 4, 5, 0), 2023, 23},  {Rule(4, 0, 1, 3), 2025, 6},
    };
    for (const auto& c : cases) {
        const SYSTEMTIME date = KorTransitionDate(c.rule, c.year);
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.rule.wMonth << " weekday " << c.rule.wDayOfWeek << " #"
                                        << c.rule.wDay);
        // The result is a complete date: year and day are filled in, while month, weekday and hour
        // are taken over from the rule.
        EXPECT_EQ(date.wYear, c.year);
        EXPECT_EQ(date.wMonth, c.rule.wMonth);
        EXPECT_EQ(date.wDay, c.day);
        EXPECT_EQ(date.wDayOfWeek, c.rule.wDayOfWeek);
        EXPECT_EQ(date.wHour, c.rule.wHour);
    }
}

TEST(KorLocalTime, NorthernZoneIsInDaylightTimeBetweenSpringAndAutumn)
{
    const TIME_ZONE_INFORMATION tzi = CentralEurope();
    const struct
    {
        LONGLONG utc;
        bool daylight;
    } cases[] = {
        {Utc(2024, 1, 15, 12), false},  {Utc(2024, 3, 31, 0, 59, 59), false},
        {Utc(2024, 3, 31, 1), true},  // 02:00 standard time
        {Utc(2024, 7, 1, 12), true},    {Utc(2024, 10, 27, 0, 59, 59), true},
        {Utc(2024, 10, 27, 1), false},  // 03:00 daylight time
        {Utc(2024, 12, 31, 23), false},
    };
    for (const auto& c : cases) {
        SYSTEMTIME st;
        KorFileTimeToSystemTime(c.utc, &st);
        SCOPED_TRACE(testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour << ":"
                                        << st.wMinute << ":" << st.wSecond << " UTC");
        LONGLONG daylightStart = 0, standardStart = 0, local = 0;
        EXPECT_EQ(KorIsDaylightTime(tzi, c.utc, &daylightStart, &standardStart, &local), c.daylight);
        // Both changes are those of 2024 for each row, also for January and December, outside the
        // daylight period.
        EXPECT_EQ(daylightStart, Utc(2024, 3, 31, 1));
        EXPECT_EQ(standardStart, Utc(2024, 10, 27, 1));
        EXPECT_EQ(local, c.utc + (c.daylight ? 2 : 1) * kHour);
    }
}

TEST(KorLocalTime, SouthernZoneIsInDaylightTimeFromOneYearIntoTheNext)
{
    const TIME_ZONE_INFORMATION tzi = EasternAustralia();
    const struct
    {
        LONGLONG utc;
        bool daylight;
    } cases[] = {
        {Utc(2024, 7, 1, 12), false},
        {Utc(2024, 10, 5, 15, 59, 59), false},
        {Utc(2024, 10, 5, 16), true},  // 6 October 02:00 local standard time
        {Utc(2024, 12, 24, 12), true},
    };
    for (const auto& c : cases) {
        LONGLONG daylightStart = 0, standardStart = 0, local = 0;
        EXPECT_EQ(KorIsDaylightTime(tzi, c.utc, &daylightStart, &standardStart, &local), c.daylight);
        EXPECT_EQ(daylightStart, Utc(2024, 10, 5, 16));
        // 6 April 2025 03:00 local daylight time: the standard date of the next year.
        EXPECT_EQ(standardStart, Utc(2025, 4, 5, 16));
        EXPECT_EQ(local, c.utc + (c.daylight ? 11 : 10) * kHour);
    }
}

// Before the April change the daylight period that counts began in October of the previous year,
// so the start has to be looked up with last year's date.
TEST(KorLocalTime, SouthernZoneEarlyInTheYearIsStillInLastYearsDaylightTime)
{
    const TIME_ZONE_INFORMATION tzi = EasternAustralia();
    const struct
    {
        LONGLONG utc;
        bool daylight;
    } cases[] = {
        {Utc(2025, 1, 15, 12), true},
        {Utc(2025, 4, 5, 15, 59, 59), true},
        {Utc(2025, 4, 5, 16), false},  // 6 April 2025 03:00 local daylight time
        {Utc(2025, 5, 1, 12), false},
    };
    for (const auto& c : cases) {
        LONGLONG daylightStart = 0, standardStart = 0;
        EXPECT_EQ(KorIsDaylightTime(tzi, c.utc, &daylightStart, &standardStart), c.daylight);
        // The start is compared only for instants within daylight time; the test leaves open what
        // is reported outside it.
        if (c.daylight) {
            EXPECT_EQ(daylightStart, Utc(2024, 10, 5, 16));
        }
    }
}

TEST(KorLocalTime, RulesWithYearsAreAbsoluteDates)
{
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = 300;
    tzi.DaylightBias = -60;
    // With a year set, wDay is a plain day of the month. Midnight of 10 May at UTC-5 is 05:00 UTC;
    // midnight of 20 September, still at UTC-4, is 04:00 UTC.
    tzi.DaylightDate = SYSTEMTIME{2030, 5, 0, 10, 0, 0, 0, 0};
    tzi.StandardDate = SYSTEMTIME{2030, 9, 0, 20, 0, 0, 0, 0};
    LONGLONG daylightStart = 0, standardStart = 0;
    EXPECT_TRUE(KorIsDaylightTime(tzi, Utc(2030, 6, 1, 0), &daylightStart, &standardStart));
    EXPECT_EQ(daylightStart, Utc(2030, 5, 10, 5));
    EXPECT_EQ(standardStart, Utc(2030, 9, 20, 4));
    // The dates do not recur, so the same day in 2031 is standard time.
    EXPECT_FALSE(KorIsDaylightTime(tzi, Utc(2031, 6, 1, 0)));
    EXPECT_FALSE(KorIsDaylightTime(tzi, Utc(2030, 5, 10, 4, 59, 59)));
}

// One zone lacks the month of a change, the other pairs a dated rule with a yearless one. Both
// count as having no daylight time, even in July.
TEST(KorLocalTime, ZoneWithoutDaylightRulesOnlyAppliesTheBias)
{
    TIME_ZONE_INFORMATION noMonths = CentralEurope();
    noMonths.StandardDate.wMonth = 0;
    TIME_ZONE_INFORMATION mixedYears = CentralEurope();
    mixedYears.DaylightDate.wYear = 2024;
    for (const TIME_ZONE_INFORMATION& tzi : {noMonths, mixedYears}) {
        const LONGLONG summer = Utc(2024, 7, 1, 12);
        // The starts begin at -1 so that the expected zeros must have been written by the call.
        LONGLONG daylightStart = -1, standardStart = -1, local = 0;
        EXPECT_FALSE(KorIsDaylightTime(tzi, summer, &daylightStart, &standardStart, &local));
        EXPECT_EQ(daylightStart, 0);
        EXPECT_EQ(standardStart, 0);
        EXPECT_EQ(local, summer + kHour);
    }
}

TEST(KorLocalTime, ZeroAndInvalidValuesGiveAZeroedSystemTime)
{
    for (LONGLONG value : {0LL, -1LL}) {
        SYSTEMTIME st;
        // The fill pattern makes any byte the call leaves untouched show up in the comparison.
        memset(&st, 0xCC, sizeof(st));
        EXPECT_FALSE(KorFileTimeToLocalSystemTime(value, &st)) << value;
        const SYSTEMTIME zero = {};
        EXPECT_EQ(memcmp(&st, &zero, sizeof(st)), 0) << value;
    }
}

TEST(KorLocalTime, ConvertsTheCurrentTimeLikeTheSystem)
{
    FILETIME utc, local;
    // FileTimeToLocalFileTime applies the bias in force now, whatever the date, so the comparison
    // holds only for the current time. One reading serves both conversions.
    GetSystemTimeAsFileTime(&utc);
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    SYSTEMTIME expected;
    ASSERT_TRUE(FileTimeToSystemTime(&local, &expected));

    SYSTEMTIME st;
    ASSERT_TRUE(
        KorFileTimeToLocalSystemTime((static_cast<LONGLONG>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime, &st));
    EXPECT_EQ(memcmp(&st, &expected, sizeof(st)), 0);
}

// Runs with effect in a zone with daylight saving time (see CMakeLists.txt).
TEST(KorLocalTime, OwnRulesAgreeWithTheSystemForTheSystemZone)
{
    TIME_ZONE_INFORMATION tzi;
    if (GetTimeZoneInformation(&tzi) == TIME_ZONE_ID_INVALID || tzi.DaylightDate.wMonth == 0)
        GTEST_SKIP() << "the zone of this run has no daylight time";
    SYSTEMTIME now;
    GetSystemTime(&now);
    // Takes noon UTC on three days of each month of the current year, the year the zone data was
    // read in. Day 28 exists in every month.
    for (WORD month = 1; month <= 12; ++month) {
        for (WORD day : {1, 15, 28}) {
            const LONGLONG utc = Utc(now.wYear, month, day, 12);
            LONGLONG local = 0;
            // The flag and both starts are not needed here, only the local time, so null is passed
            // for the starts.
            KorIsDaylightTime(tzi, utc, nullptr, nullptr, &local);
            SYSTEMTIME own, system;
            ASSERT_TRUE(KorFileTimeToSystemTime(local, &own));
            ASSERT_TRUE(KorFileTimeToLocalSystemTime(utc, &system));
            EXPECT_EQ(memcmp(&own, &system, sizeof(own)), 0) << now.wYear << "-" << month << "-" << day;
        }
    }
}
