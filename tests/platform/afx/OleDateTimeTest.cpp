/*
 * Checks COleDateTime and COleDateTimeSpan: building from parts, rounding, parsing and formatting,
 * arithmetic, comparison and conversion from other time types. Most checks go both ways, from
 * parts to a DATE and back, or from a time to text and back. A recurring theme is the DATE
 * encoding before day 0, where a larger number can mean an earlier time. The status travels with
 * the value, so the tests also follow how invalid and null pass through formatting, arithmetic and
 * comparison.
 */
#include <afxdisp.h>
#include <gtest/gtest.h>

#include <math.h>

// The whole part of a DATE counts days from 30 December 1899, and the fraction is the time of day
// whatever the sign. So 29 December 1899 at 06:00 is -1.25 and at 18:00 is -1.75. Days of the week
// count from Sunday as 1, which makes the Saturday of day 0 a 7. The first and last rows are not
// the limits; those are the years 100 and 9999 in the bottom row.
TEST(COleDateTime, DatePartsMapToOleDates)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
        DATE dt;
        int dayOfWeek, dayOfYear;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},    {1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},  {1899, 12, 29, 18, 0, 0, -1.75, 6, 363},
        {2000, 2, 29, 12, 0, 0, 36585.5, 3, 60}, {2000, 12, 31, 0, 0, 0, 36891.0, 1, 366},
        {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},   {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
    };
    for (const Case& c : cases) {
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h);
        ASSERT_EQ(COleDateTime::valid, t.GetStatus());
        EXPECT_DOUBLE_EQ(c.dt, t.m_dt);
        EXPECT_EQ(c.dayOfWeek, t.GetDayOfWeek());
        EXPECT_EQ(c.dayOfYear, t.GetDayOfYear());

        COleDateTime back(c.dt);
        EXPECT_EQ(c.y, back.GetYear());
        EXPECT_EQ(c.mo, back.GetMonth());
        EXPECT_EQ(c.d, back.GetDay());
        EXPECT_EQ(c.h, back.GetHour());
        EXPECT_EQ(c.mi, back.GetMinute());
        EXPECT_EQ(c.s, back.GetSecond());
    }
}

TEST(COleDateTime, PartsRoundToTheNearestSecond)
{
    COleDateTime t(2024, 3, 1, 9, 59, 59);
    // 09:59:59.6 rounds up to 10:00:00, so the carry must reach the minutes and the hour rather
    // than give 60 seconds.
    t.m_dt += 0.6 / 86400;
    EXPECT_EQ(10, t.GetHour());
    EXPECT_EQ(0, t.GetMinute());
    EXPECT_EQ(0, t.GetSecond());

    COleDateTime endOfYear(2023, 12, 31, 23, 59, 59);
    // 23:59:59.9 on the last day of 2023 carries through every part into 1 January 2024.
    endOfYear.m_dt += 0.9 / 86400;
    EXPECT_EQ(2024, endOfYear.GetYear());
    EXPECT_EQ(1, endOfYear.GetDayOfYear());
}

TEST(COleDateTime, ImpossibleDatesAreInvalid)
{
    // 1900 is no leap year although it divides by 4, because centuries must divide by 400. The
    // last row holds the years just outside the range 100 to 9999.
    const int cases[][6] = {
        {2001, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},
        {2000, 4, 31, 0, 0, 0}, {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60},
        {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        COleDateTime t;
        EXPECT_NE(0, t.SetDateTime(c[0], c[1], c[2], c[3], c[4], c[5])) << c[0] << "-" << c[1] << "-" << c[2];
        EXPECT_EQ(COleDateTime::invalid, t.GetStatus());
        EXPECT_EQ(AFX_OLE_DATETIME_ERROR, t.GetYear());
        EXPECT_STREQ("Invalid DateTime", t.Format());
    }
    COleDateTime t;
    EXPECT_EQ(0, t.SetDate(2004, 2, 29));
    EXPECT_EQ(COleDateTime::valid, t.GetStatus());
    // Setting only a time puts the value on day 0, so the date of 2004 set above is lost and the
    // year reads 1899.
    EXPECT_EQ(0, t.SetTime(23, 59, 59));
    EXPECT_EQ(1899, t.GetYear());
}

TEST(COleDateTime, FormatParsesBackToTheSameTime)
{
    const COleDateTime times[] = {
        COleDateTime(2024, 7, 14, 9, 5, 3),
        COleDateTime(1999, 12, 31, 23, 59, 59),
        COleDateTime(2001, 1, 2, 0, 0, 0),
        COleDateTime(2030, 6, 15, 12, 0, 1),
    };
    for (const COleDateTime& t : times) {
        CString text = t.Format();
        EXPECT_FALSE(text.IsEmpty());
        COleDateTime parsed;
        // Starting from invalid proves that the valid status below was set by the parse.
        parsed.SetStatus(COleDateTime::invalid);
        EXPECT_TRUE(parsed.ParseDateTime(text)) << text.GetString();
        EXPECT_EQ(COleDateTime::valid, parsed.GetStatus());
        EXPECT_TRUE(parsed == t) << text.GetString() << " parsed as " << parsed.Format().GetString();
    }

    COleDateTime day(2024, 7, 14, 0, 0, 0);
    COleDateTime parsed;
    // The same flag is needed on both sides: the text holds only the date, and parsing it must
    // give midnight.
    EXPECT_TRUE(parsed.ParseDateTime(day.Format(VAR_DATEVALUEONLY), VAR_DATEVALUEONLY));
    EXPECT_TRUE(parsed == day);
}

TEST(COleDateTime, UnparsableTextMakesTheDateInvalid)
{
    for (const char* text : {"not a date", "", "32/13/2020 99:99"}) {
        // A valid starting value shows that a failed parse overwrites the status instead of
        // leaving the old time in place.
        COleDateTime t = COleDateTime::GetCurrentTime();
        EXPECT_FALSE(t.ParseDateTime(text)) << text;
        EXPECT_EQ(COleDateTime::invalid, t.GetStatus()) << text;
    }
    COleDateTime t;
    EXPECT_FALSE(t.ParseDateTime(nullptr));
    EXPECT_EQ(COleDateTime::invalid, t.GetStatus());
}

TEST(COleDateTime, StrftimeFormatAndNullStatus)
{
    COleDateTime t(2024, 7, 4, 8, 9, 10);
    // 4 July 2024 is day 186: 182 days from January to June in a leap year, plus 4.
    EXPECT_STREQ("2024-07-04 08:09:10 day 186", t.Format("%Y-%m-%d %H:%M:%S day %j"));
    t.SetStatus(COleDateTime::null);
    EXPECT_STREQ("", t.Format("%Y"));
    EXPECT_STREQ("", t.Format());
}

TEST(COleDateTime, ArithmeticFollowsTheTimeLine)
{
    COleDateTime t(2024, 2, 28, 18, 0, 0);
    // 36 hours after 28 February 18:00 is 1 March 06:00, because 2024 has a 29 February in
    // between.
    COleDateTime later = t + COleDateTimeSpan(1, 12, 0, 0);
    EXPECT_EQ(3, later.GetMonth());
    EXPECT_EQ(1, later.GetDay());
    EXPECT_EQ(6, later.GetHour());
    EXPECT_TRUE(later - COleDateTimeSpan(1, 12, 0, 0) == t);

    // Across day 0, where the DATE fraction changes direction.
    COleDateTime before(1899, 12, 29, 18, 0, 0);
    // The start is -1.75 and the result must be 0.25. Adding 0.5 to the raw number would give
    // -1.25, which is 06:00 on the 29th, an earlier time.
    COleDateTime after = before + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(30, after.GetDay());
    EXPECT_EQ(6, after.GetHour());
    EXPECT_DOUBLE_EQ(0.5, (after - before).m_span);

    // As raw numbers early (-1.25) is greater than before (-1.75), so a comparison of m_dt alone
    // would give the wrong order.
    COleDateTime early(1899, 12, 29, 6, 0, 0);
    EXPECT_TRUE(early < before);
    EXPECT_TRUE(before > early);
    EXPECT_TRUE(early <= early);
    EXPECT_TRUE(after >= before);
    EXPECT_TRUE(before != after);

    COleDateTimeSpan second = COleDateTime(2024, 3, 1, 10, 0, 0) - COleDateTime(2024, 3, 1, 9, 59, 59);
    EXPECT_DOUBLE_EQ(1.0, second.GetTotalSeconds());
    EXPECT_EQ(1, second.GetSeconds());
    EXPECT_EQ(0, second.GetMinutes());

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(COleDateTime::invalid, (invalid + COleDateTimeSpan(1.0)).GetStatus());
    // Two days past the last representable date leaves the range, which must show in the status.
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(2.0)).GetStatus());
    EXPECT_FALSE(invalid < t);
    EXPECT_FALSE(t == invalid);
}

TEST(COleDateTime, ConvertsSystemFileAndCrtTimesAsLocalTime)
{
    SYSTEMTIME st = {};
    st.wYear = 2022;
    st.wMonth = 11;
    st.wDay = 5;
    st.wHour = 13;
    st.wMinute = 14;
    st.wSecond = 15;
    // The milliseconds are dropped, not rounded: 13:14:15.999 is expected to equal 13:14:15.
    st.wMilliseconds = 999;
    COleDateTime fromSystem(st);
    EXPECT_TRUE(fromSystem == COleDateTime(2022, 11, 5, 13, 14, 15));
    SYSTEMTIME back;
    ASSERT_TRUE(fromSystem.GetAsSystemTime(back));
    EXPECT_EQ(6, back.wDayOfWeek);  // a Saturday
    EXPECT_EQ(15, back.wSecond);

    // The same UTC instant as a FILETIME and as a time_t.
    FILETIME utc;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &utc));
    // CTime serves as the reference for local time, so the checks hold in whatever time zone the
    // machine uses.
    CTime ctime(utc);
    COleDateTime fromFile(utc);
    COleDateTime fromTime(ctime.GetTime());
    EXPECT_EQ(COleDateTime::valid, fromFile.GetStatus());
    EXPECT_TRUE(fromFile == fromTime);
    EXPECT_EQ(ctime.GetHour(), fromFile.GetHour());
    EXPECT_EQ(ctime.GetDay(), fromFile.GetDay());

    COleDateTime now = COleDateTime::GetCurrentTime();
    CTime ctNow = CTime::GetCurrentTime();
    // The two clocks are read one after the other and CTime has whole seconds, hence the
    // tolerance.
    EXPECT_LE(fabs((COleDateTime(ctNow.GetTime()) - now).GetTotalSeconds()), 2.0);
}

TEST(COleDateTimeSpan, PartsAndFormat)
{
    COleDateTimeSpan span(3, 4, 5, 6);
    EXPECT_EQ(3, span.GetDays());
    EXPECT_EQ(4, span.GetHours());
    EXPECT_EQ(5, span.GetMinutes());
    EXPECT_EQ(6, span.GetSeconds());
    EXPECT_DOUBLE_EQ(3 * 86400 + 4 * 3600 + 5 * 60 + 6, span.GetTotalSeconds());
    // Total hours are cut to whole ones: 3 * 24 + 4 = 76, without the 5 minutes and 6 seconds.
    EXPECT_DOUBLE_EQ(76, span.GetTotalHours());
    EXPECT_STREQ("3 days 04:05:06 100%", span.Format("%D days %H:%M:%S 100%%"));

    COleDateTimeSpan doubled = span * 2;
    EXPECT_EQ(6, doubled.GetDays());
    EXPECT_EQ(8, doubled.GetHours());
    EXPECT_TRUE(doubled / 2 == span);
    EXPECT_TRUE(doubled - span == span);
    EXPECT_TRUE(-span < span);

    COleDateTimeSpan none;
    none.SetStatus(COleDateTimeSpan::null);
    EXPECT_STREQ("", none.Format("%H"));
    // A null operand makes the sum null, while division by zero gives an invalid span.
    EXPECT_EQ(COleDateTimeSpan::null, (none + span).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::invalid, (span / 0).GetStatus());
}
