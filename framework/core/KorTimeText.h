// The two time texts the program shows: a date and time in the user's locale,
// and a duration.
#pragma once

#include <afx.h>

enum : DWORD {
    KOR_TIMETEXT_SECONDS = 0x01,
    KOR_TIMETEXT_TIME = 0x02,
    KOR_TIMETEXT_DAYS = 0x04,  // durations only
    KOR_TIMETEXT_DATE = 0x08,  // file times only
    KOR_TIMETEXT_MILLISECONDS = 0x10,
    KOR_TIMETEXT_FULL_YEAR = 0x20,       // file times only
    KOR_TIMETEXT_NO_LOCAL_TIME = 0x100,  // file times only: the value is shown as it is
    KOR_TIMETEXT_DASH = 0x200,           // file times only: " - " between date and time
};

// Characters that KorFormatFileTime writes at most, with the terminating zero.
constexpr int KOR_FILETIME_TEXT_SIZE = 300;
// Characters that KorFormatDuration writes at most, with the terminating zero.
constexpr int KOR_DURATION_TEXT_SIZE = 64;

// A UTC time value as local date and time in the user's formats; empty for the
// value 0, "??:??:??" when the value cannot be converted. Returns pszBuffer.
LPSTR KorFormatFileTime(LPSTR pszBuffer, LONGLONG time, DWORD flags);

// A duration as [-][<days>d ]hh:mm[:ss[.mmm]] with the user's separators; empty
// for a value that is not set. Returns pszBuffer.
LPSTR KorFormatDuration(LPSTR pszBuffer, LONGLONG time, DWORD flags);

// The locale texts that both formats are built from.
struct KorTimeTextLocale
{
    CString shortDate;   // short-date picture
    CString timeFormat;  // time picture
    CString timeSeparator;
    char decimalSeparator;
};

// The user's locale texts, with "yyyy-MM-dd", "HH:mm:ss", ":" and '.' for
// those that cannot be read.
KorTimeTextLocale KorGetUserTimeTextLocale();

// The two formats with the locale texts given.
CString KorFormatSystemTimeText(const SYSTEMTIME& st, DWORD flags, const KorTimeTextLocale& locale);
CString KorFormatDurationText(LONGLONG time, DWORD flags, const KorTimeTextLocale& locale);
