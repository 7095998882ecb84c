/*
 * Checks the arithmetic, comparison and conversion of times held as signed 64-bit counts of 100
 * ns, 10,000,000 to the second. Tables of cases concentrate on halves, negative values and numbers
 * beyond 32 bits, where a shortcut would give a wrong result. The conversions to and from
 * SYSTEMTIME are checked in both directions and for input they must refuse.
 */
#include "KorTime.h"

#include <gtest/gtest.h>

#include <climits>

TEST(KorTime, SecondsToRefTimeRoundsHalfUp)
{
    // Halves go up, toward the larger number, also below zero: 2.5 units become 3, -0.5 becomes 0
    // and -1.5 becomes -1. Rounding away from zero or to even would fail here.
    const struct
    {
        double seconds;
        LONGLONG expected;
    } cases[] = {
        {90061.5, 900615000000LL},
        {0.043, 430000},  // 429999.99999999994 units before rounding
        {1.5e-7, 2},
        {2.5e-7, 3},
        {-0.5e-7, 0},
        {-1.5e-7, -1},
        {-2.0, -20000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KorSecondsToRefTime(c.seconds), c.expected) << c.seconds;
}

TEST(KorTime, ScaleRefTimeRoundsHalfUp)
{
    // The same rule after the multiplication: 5 * 0.5 = 2.5 gives 3, while -5 * 0.5 = -2.5 gives
    // -2.
    const struct
    {
        LONGLONG value;
        double factor;
        LONGLONG expected;
    } cases[] = {
        {5, 0.5, 3},
        {3, 0.5, 2},
        {-5, 0.5, -2},
        {-3, 0.5, -1},
        {10000000, 1.001, 10010000},
        {0x100000000LL, 2.0, 0x200000000LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KorScaleRefTime(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

TEST(KorTime, ComparisonsUseAllSixtyFourBitsWithSign)
{
    // Several pairs have their low 32 bits in the opposite order to the whole value: 0x100000000
    // is greater than 0xFFFFFFFF although its low half is 0.
    const struct
    {
        LONGLONG a, b;
        int order;  // sign of a - b
    } cases[] = {
        {1, 2, -1},
        {7, 7, 0},
        {-1, 1, -1},
        {0x100000000LL, 0xFFFFFFFFLL, 1},
        {0x100000001LL, 0x200000000LL, -1},
        {0x100000000LL, 0x200000000LL, -1},
        {LLONG_MIN, LLONG_MAX, -1},
        {-0x100000000LL, 0x0FFFFFFFLL, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(KorRefTimeNotEqual(c.a, c.b), c.order != 0);
        EXPECT_EQ(KorRefTimeGreater(c.a, c.b), c.order > 0);
        EXPECT_EQ(KorRefTimeLess(c.a, c.b), c.order < 0);
        EXPECT_EQ(KorRefTimeGreaterOrEqual(c.a, c.b), c.order >= 0);
        EXPECT_EQ(KorRefTimeLessOrEqual(c.a, c.b), c.order <= 0);
    }
}

TEST(KorTime, OnlyTheLargestValueMeansNotSet)
{
    EXPECT_FALSE(KorRefTimeIsSet(KOR_REFTIME_NOT_SET));
    EXPECT_FALSE(KorRefTimeIsSet(0x7FFFFFFFFFFFFFFFLL));
    // One below the marker is an ordinary time, and so are zero and negative values.
    EXPECT_TRUE(KorRefTimeIsSet(0x7FFFFFFFFFFFFFFELL));
    EXPECT_TRUE(KorRefTimeIsSet(0));
    EXPECT_TRUE(KorRefTimeIsSet(-1));
}

// -25 in steps of 10 becomes -20; rounding down would give -30.
TEST(KorTime, TruncateRoundsTowardZero)
{
    const struct
    {
        LONGLONG value, step, expected;
    } cases[] = {
        {25, 10, 20}, {30, 10, 30}, {-25, 10, -20}, {9, 10, 0}, {0x100000005LL, 0x100000000LL, 0x100000000LL},
    };
    for (const auto& c : cases) {
        LONGLONG value = c.value;
        KorRefTimeTruncate(&value, c.step);
        EXPECT_EQ(value, c.expected) << c.value << " / " << c.step;
    }
}

TEST(KorTime, InterpolateFollowsTheLineBeyondItsEnds)
{
    EXPECT_DOUBLE_EQ(KorInterpolate(0.0, 10.0, 5, 0, 10), 5.0);
    // The last three arguments are the position and the two ends of its range: 10 + (0 - 10) * 25
    // / 100 = 7.5.
    EXPECT_DOUBLE_EQ(KorInterpolate(10.0, 0.0, 25, 0, 100), 7.5);
    // The position 30 lies past the end at 20 and is not clamped: 1 + (3 - 1) * 20 / 10 = 5.
    EXPECT_DOUBLE_EQ(KorInterpolate(1.0, 3.0, 30, 10, 20), 5.0);
    EXPECT_DOUBLE_EQ(KorInterpolate(2.0, 4.0, 0x300000000LL, 0x200000000LL, 0x400000000LL), 3.0);
}

TEST(KorTime, SystemTimeConversionsRoundTrip)
{
    // SYSTEMTIME holds the day of the week before the day: 4 is Thursday, 29 the day.
    const SYSTEMTIME leapDay = {2024, 2, 4, 29, 12, 34, 56, 789};
    LONGLONG time = -1;
    ASSERT_TRUE(KorSystemTimeToFileTime(leapDay, &time));
    EXPECT_EQ(time, 133536836967890000LL);

    SYSTEMTIME back = {};
    ASSERT_TRUE(KorFileTimeToSystemTime(time, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4);
    EXPECT_EQ(back.wHour, 12);
    EXPECT_EQ(back.wMinute, 34);
    EXPECT_EQ(back.wSecond, 56);
    EXPECT_EQ(back.wMilliseconds, 789);
}

TEST(KorTime, FailedConversionsReportFalseAndZeroTheTime)
{
    const SYSTEMTIME badMonth = {2024, 13, 0, 1, 0, 0, 0, 0};
    // A start value other than zero proves that the failing call writes the zero itself.
    LONGLONG time = 12345;
    EXPECT_FALSE(KorSystemTimeToFileTime(badMonth, &time));
    EXPECT_EQ(time, 0);

    SYSTEMTIME st;
    EXPECT_FALSE(KorFileTimeToSystemTime(-1, &st));
}

TEST(KorTime, SystemTimeAsFileTimeIsTheCurrentUtcTime)
{
    // Two readings of the system clock bracket the tested one. Equality is allowed, as the clock
    // advances in ticks and may repeat a value.
    auto systemNow = [] {
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        return (static_cast<LONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    };
    const LONGLONG before = systemNow();
    LONGLONG now = 0;
    KorGetSystemTimeAsFileTime(&now);
    const LONGLONG after = systemNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}
