/*
 * Checks how points in time and durations become text, with flag bits choosing the parts.
 * KorFormatSystemTimeText and KorFormatDurationText receive their locale as an argument, so fixed
 * strings can be expected. KorFormatFileTime and KorFormatDuration fill the caller's buffer by the
 * settings of the current user, so their expected texts are built at run time from those same
 * settings.
 */
#include "KorTimeText.h"
#include "KorLocalTime.h"
#include "KorTime.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

KorTimeTextLocale Locale(LPCSTR shortDate, LPCSTR timeFormat, LPCSTR timeSeparator, char decimalSeparator)
{
    KorTimeTextLocale locale;
    locale.shortDate = shortDate;
    locale.timeFormat = timeFormat;
    locale.timeSeparator = timeSeparator;
    locale.decimalSeparator = decimalSeparator;
    return locale;
}

const KorTimeTextLocale kGerman = Locale("dd.MM.yyyy", "HH:mm:ss", ":", ',');
const KorTimeTextLocale kIso = Locale("yyyy-MM-dd", "HH:mm:ss", ":", '.');
const KorTimeTextLocale kDotted = Locale("d/M/yyyy", "H.mm.ss", ".", ',');
const KorTimeTextLocale kTwelveHour = Locale("M/d/yyyy", "h:mm:ss", ":", '.');

// Tuesday 5 March 2024, 13:04:09.123.
const SYSTEMTIME kMoment = {2024, 3, 2, 5, 13, 4, 9, 123};

// GetLocaleInfoA counts the closing zero and returns 0 on failure, so only a result above 1 holds
// text; otherwise the fallback is used.
CString UserLocaleText(LCTYPE type, LPCSTR fallback)
{
    char buf[128];
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof(buf)) > 1 ? CString(buf) : CString(fallback);
}

}  // namespace

TEST(KorTimeText, SystemTimeTextFollowsTheFlags)
{
    // As the cases show, 0x08 adds the date, 0x20 the four-digit year, 0x02 hours and minutes,
    // 0x01 the seconds, 0x10 the milliseconds, and 0x200 puts " - " between date and time. Seconds
    // count only along with 0x02, which is why 0x01 alone gives an empty text. 0x3B is 0x20 + 0x10
    // + 0x08 + 0x02 + 0x01.
    const struct
    {
        const KorTimeTextLocale* locale;
        DWORD flags;
        LPCSTR expected;
    } cases[] = {
        {&kGerman, 0x08, "05.03.24"},  // two-digit year unless 0x20
        {&kGerman, 0x28, "05.03.2024"},
        {&kGerman, 0x0A, "05.03.24 13:04"},
        {&kGerman, 0x20A, "05.03.24 - 13:04"},
        {&kGerman, 0x200 | 0x08, "05.03.24"},
        {&kGerman, 0x02, "13:04"},
        {&kGerman, 0x03, "13:04:09"},
        {&kGerman, 0x13, "13:04:09,123"},
        {&kGerman, 0x12, "13:04"},  // milliseconds need the seconds
        {&kGerman, 0x3B, "05.03.2024 13:04:09,123"},
        {&kGerman, 0x01, ""},
        {&kGerman, 0x00, ""},
        {&kIso, 0x0B, "24-03-05 13:04:09"},
        {&kIso, 0x2B, "2024-03-05 13:04:09"},
        {&kDotted, 0x2A, "5/3/2024 13.04"},  // the separator goes with the seconds
        {&kDotted, 0x13, "13.04.09,123"},
        {&kTwelveHour, 0x0A, "3/5/24 1:04"},
        {&kTwelveHour, 0x13, "1:04:09.123"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KorFormatSystemTimeText(kMoment, c.flags, *c.locale), c.expected)
            << "flags 0x" << std::hex << c.flags << " date " << c.locale->shortDate.GetString() << " time "
            << c.locale->timeFormat.GetString();
}

TEST(KorTimeText, InvalidDateAndTimeFallBackToFixedFormats)
{
    // Month 13 and hour 25 cannot be formatted by a locale. The fixed format ignores the German
    // order and shows four year digits even without 0x20.
    const SYSTEMTIME invalid = {2024, 13, 0, 5, 25, 4, 9, 0};
    EXPECT_STREQ(KorFormatSystemTimeText(invalid, 0x0B, kGerman), "2024-13-05 25:04:09");
}

TEST(KorTimeText, DurationTextFollowsTheFlags)
{
    const LONGLONG dayAndMore = KorSecondsToRefTime(90061.5);  // 1 day 01:01:01.500
    // Here 0x04 adds the days; 0x01, 0x02 and 0x10 act as they do for a point in time. Parts are
    // cut off, not rounded: 9999 units are just under a millisecond and show as 000. The sign
    // stands before the whole text. LLONG_MIN has no positive counterpart in 64 bits, so a plain
    // negation could not yield its digits.
    const struct
    {
        LONGLONG time;
        DWORD flags;
        LPCSTR expected;
    } cases[] = {
        {dayAndMore, 0x17, "1d 01:01:01,500"},
        {dayAndMore, 0x03, "01:01:01"},  // hours wrap at 24 without the days
        {dayAndMore, 0x07, "1d 01:01:01"},
        {dayAndMore, 0x13, "01:01:01,500"},
        {dayAndMore, 0x06, "1d 01:01"},
        {dayAndMore, 0x02, "01:01"},
        {dayAndMore, 0x12, "01:01"},
        {dayAndMore, 0x04, "1d"},
        {dayAndMore, 0x01, ""},
        {dayAndMore, 0x00, ""},
        {-dayAndMore, 0x17, "-1d 01:01:01,500"},
        {-dayAndMore, 0x03, "-01:01:01"},
        {KorSecondsToRefTime(86399.999), 0x17, "23:59:59,999"},  // no days below a whole day
        {KorSecondsToRefTime(3 * 86400.0), 0x07, "3d 00:00:00"},
        {0, 0x13, "00:00:00,000"},
        {9999, 0x13, "00:00:00,000"},  // below a millisecond
        {LLONG_MIN, 0x17, "-10675199d 02:48:05,477"},
        {KOR_REFTIME_NOT_SET, 0x17, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KorFormatDurationText(c.time, c.flags, kGerman), c.expected)
            << c.time << " flags 0x" << std::hex << c.flags;
}

TEST(KorTimeText, DurationUsesTheLocaleSeparators)
{
    EXPECT_STREQ(KorFormatDurationText(KorSecondsToRefTime(90061.5), 0x17, kDotted), "1d 01.01.01,500");
    // The empty date and time formats show that a duration needs only the separators, and a
    // separator may be longer than one character.
    EXPECT_STREQ(KorFormatDurationText(KorSecondsToRefTime(90061.5), 0x17, Locale("", "", "::", '.')),
                 "1d 01::01::01.500");
}

TEST(KorTimeText, FormatDurationUsesTheUserLocale)
{
    const CString separator = UserLocaleText(LOCALE_STIME, ":");
    const char decimal = UserLocaleText(LOCALE_SDECIMAL, ".")[0];
    const LONGLONG time = KorSecondsToRefTime(90061.5);
    char buffer[KOR_DURATION_TEXT_SIZE];

    CString expected;
    expected.Format("1d 01%s01%s01%c500", separator.GetString(), separator.GetString(), decimal);
    // The caller's buffer comes back as the result, so the call can be used directly as a string,
    // as below.
    EXPECT_EQ(KorFormatDuration(buffer, time, 0x17), buffer);
    EXPECT_STREQ(buffer, expected);

    expected.Format("01%s01%s01", separator.GetString(), separator.GetString());
    EXPECT_STREQ(KorFormatDuration(buffer, time, 0x03), expected);

    EXPECT_STREQ(KorFormatDuration(buffer, KOR_REFTIME_NOT_SET, 0x17), "");
}

TEST(KorTimeText, FormatFileTimeOfZeroOrNoBufferIsEmpty)
{
    // Filled beforehand, so an empty result proves that the call cleared the buffer.
    char buffer[KOR_FILETIME_TEXT_SIZE] = "left over";
    EXPECT_STREQ(KorFormatFileTime(buffer, 0, 0x3B), "");
    EXPECT_EQ(KorFormatFileTime(nullptr, 133536836967890000LL, 0x3B), nullptr);
}

TEST(KorTimeText, FormatFileTimeOfAnInvalidValueShowsQuestionMarks)
{
    char buffer[KOR_FILETIME_TEXT_SIZE];
    // A negative file time cannot be converted, with the step to local time or without it (0x100),
    // and both ways end in the same text.
    EXPECT_STREQ(KorFormatFileTime(buffer, -1, 0x0B), "??:??:??");
    EXPECT_STREQ(KorFormatFileTime(buffer, -1, 0x10B), "??:??:??");
}

TEST(KorTimeText, FormatFileTimeConvertsToLocalTimeUnlessTold)
{
    LONGLONG utc = 0;
    ASSERT_TRUE(KorSystemTimeToFileTime(kMoment, &utc));
    const KorTimeTextLocale user = KorGetUserTimeTextLocale();
    char buffer[KOR_FILETIME_TEXT_SIZE];

    KorFormatFileTime(buffer, utc, 0x100 | 0x3B);
    EXPECT_STREQ(buffer, KorFormatSystemTimeText(kMoment, 0x3B, user));
    // The expected text comes from the same formatter, so equality alone would miss a part absent
    // from both; the milliseconds and the year are looked for separately.
    EXPECT_NE(strstr(buffer, CString(user.decimalSeparator) + "123"), nullptr) << buffer;
    EXPECT_NE(strstr(buffer, "2024"), nullptr) << buffer;

    SYSTEMTIME local;
    ASSERT_TRUE(KorFileTimeToLocalSystemTime(utc, &local));
    KorFormatFileTime(buffer, utc, 0x3B);
    EXPECT_STREQ(buffer, KorFormatSystemTimeText(local, 0x3B, user));

    TIME_ZONE_INFORMATION tzi;
    // With a zero bias, local time and UTC can be equal, so the texts must differ only in the
    // other zones.
    if (GetTimeZoneInformation(&tzi) != TIME_ZONE_ID_INVALID && tzi.Bias != 0) {
        EXPECT_STRNE(buffer, KorFormatSystemTimeText(kMoment, 0x3B, user));
    }
}

TEST(KorTimeText, UserLocaleTextsAreNeverEmpty)
{
    const KorTimeTextLocale user = KorGetUserTimeTextLocale();
    EXPECT_FALSE(user.shortDate.IsEmpty());
    EXPECT_FALSE(user.timeFormat.IsEmpty());
    EXPECT_FALSE(user.timeSeparator.IsEmpty());
    // A zero here would end a C string in front of the milliseconds.
    EXPECT_NE(user.decimalSeparator, 0);
}
