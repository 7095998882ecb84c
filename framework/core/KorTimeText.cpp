/*
 * Turns a point in time or a duration in 100-nanosecond units into display text built from the
 * user's locale. The buffer functions read the locale texts on each call, hand them to the CString
 * functions and copy the result, cut to a fixed size, into the caller's buffer. Dates and times go
 * through the Windows formatting calls with an edited picture, and a fixed numeric layout steps in
 * when such a call fails. Durations are split by plain arithmetic and take just the separators
 * from the locale.
 */
#include "KorTimeText.h"

#include "KorLocalTime.h"
#include "KorTime.h"

namespace {

// Placeholder for the milliseconds in a time picture; replaced after formatting.
const char kMillisecondsMark[] = ".xxx";

// GetLocaleInfoA counts the terminating zero, so a result of 1 is an empty text and takes the
// fallback just as a failure does.
CString UserLocaleText(LCTYPE type, LPCSTR fallback)
{
    char buf[128];
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof(buf)) > 1)
        return CString(buf);
    return CString(fallback);
}

// Drops the first "s" with the character before it and the "s" that follow.
void RemoveSeconds(CString& picture)
{
    // In "HH:mm:ss" the first s is character 6, so characters 5 to 7 go and "HH:mm" is left;
    // "h:mm:ss tt" becomes "h:mm tt".
    const int first = picture.Find('s');
    if (first < 0)
        return;
    int end = first;
    while (end < picture.GetLength() && picture[end] == 's')
        ++end;
    const int start = first > 0 ? first - 1 : 0;
    picture.Delete(start, end - start);
}

CString DateText(const SYSTEMTIME& st, DWORD flags, const KorTimeTextLocale& locale)
{
    CString picture = locale.shortDate;
    // A picture that has a two-digit year already is not changed: the flag can keep four digits
    // but not add them.
    if ((flags & KOR_TIMETEXT_FULL_YEAR) == 0)
        picture.Replace("yyyy", "yy");
    char buf[KOR_FILETIME_TEXT_SIZE];
    if (GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, picture, buf, sizeof(buf)) > 0)
        return CString(buf);
    CString text;
    text.Format("%4.4d-%2.2d-%2.2d", st.wYear, st.wMonth, st.wDay);
    return text;
}

CString TimeText(const SYSTEMTIME& st, DWORD flags, const KorTimeTextLocale& locale)
{
    CString picture = locale.timeFormat;
    if ((flags & KOR_TIMETEXT_SECONDS) == 0) {
        RemoveSeconds(picture);
    } else if (flags & KOR_TIMETEXT_MILLISECONDS) {
        // The mark goes right after the last s, in quotes so that GetTimeFormatA copies it
        // literally: "h:mm:ss tt" becomes "h:mm:ss'.xxx' tt".
        const int last = picture.ReverseFind('s');
        if (last >= 0)
            picture.Insert(last + 1, CString("'") + kMillisecondsMark + "'");
    }
    char buf[KOR_FILETIME_TEXT_SIZE];
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, picture, buf, sizeof(buf)) > 0)
        return CString(buf);
    CString text;
    text.Format("%2.2d:%2.2d:%2.2d", st.wHour, st.wMinute, st.wSecond);
    return text;
}

}  // namespace

KorTimeTextLocale KorGetUserTimeTextLocale()
{
    KorTimeTextLocale locale;
    locale.shortDate = UserLocaleText(LOCALE_SSHORTDATE, "yyyy-MM-dd");
    locale.timeFormat = UserLocaleText(LOCALE_STIMEFORMAT, "HH:mm:ss");
    locale.timeSeparator = UserLocaleText(LOCALE_STIME, ":");
    locale.decimalSeparator = UserLocaleText(LOCALE_SDECIMAL, ".")[0];
    return locale;
}

CString KorFormatSystemTimeText(const SYSTEMTIME& st, DWORD flags, const KorTimeTextLocale& locale)
{
    CString text;
    if (flags & KOR_TIMETEXT_DATE) {
        text = DateText(st, flags, locale);
        if (flags & KOR_TIMETEXT_TIME)
            text += (flags & KOR_TIMETEXT_DASH) ? " - " : " ";
    }
    if (flags & KOR_TIMETEXT_TIME)
        text += TimeText(st, flags, locale);
    if (flags & KOR_TIMETEXT_MILLISECONDS) {
        CString milliseconds;
        // Values from 1000 up are shown as 000 to keep three digits. Where TimeText set no mark,
        // because seconds are off or the fixed layout was used, Replace finds nothing to change.
        milliseconds.Format("%c%03d", locale.decimalSeparator, st.wMilliseconds < 1000 ? st.wMilliseconds : 0);
        text.Replace(kMillisecondsMark, milliseconds);
    }
    return text;
}

CString KorFormatDurationText(LONGLONG time, DWORD flags, const KorTimeTextLocale& locale)
{
    CString text;
    if (!KorRefTimeIsSet(time))
        return text;
    ULONGLONG magnitude = static_cast<ULONGLONG>(time);
    if (time < 0) {
        text = "-";
        // Unsigned negation is defined even for the smallest LONGLONG, whose magnitude does not
        // fit a signed one.
        magnitude = 0 - magnitude;
    }
    // 37,235,000,000 units are 3,723,500 ms or 3,723 s, which the divisions below split into 1
    // hour, 2 minutes, 3 seconds and 500 ms: "01:02:03.500".
    const ULONGLONG totalMilliseconds = magnitude / 10000;
    const ULONGLONG totalSeconds = totalMilliseconds / 1000;
    const int days = static_cast<int>(totalSeconds / 86400);
    if ((flags & KOR_TIMETEXT_DAYS) && days > 0)
        text.AppendFormat((flags & KOR_TIMETEXT_TIME) ? "%dd " : "%dd", days);

    const int hours = static_cast<int>(totalSeconds / 3600 % 24);
    const int minutes = static_cast<int>(totalSeconds / 60 % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    const int milliseconds = static_cast<int>(totalMilliseconds % 1000);
    LPCSTR separator = locale.timeSeparator;
    const DWORD full = KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME | KOR_TIMETEXT_MILLISECONDS;
    const DWORD withSeconds = KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME;
    // A longer layout needs all of its bits, so milliseconds without seconds fall through to hours
    // and minutes.
    if ((flags & full) == full)
        text.AppendFormat("%02d%s%02d%s%02d%c%03d", hours, separator, minutes, separator, seconds,
                          locale.decimalSeparator, milliseconds);
    else if ((flags & withSeconds) == withSeconds)
        text.AppendFormat("%02d%s%02d%s%02d", hours, separator, minutes, separator, seconds);
    else if (flags & KOR_TIMETEXT_TIME)
        text.AppendFormat("%02d%s%02d", hours, separator, minutes);

    if (!text.IsEmpty() && text[text.GetLength() - 1] == ' ')
        text.Delete(text.GetLength() - 1);
    return text;
}

LPSTR KorFormatFileTime(LPSTR pszBuffer, LONGLONG time, DWORD flags)
{
    if (pszBuffer == nullptr)
        return pszBuffer;
    pszBuffer[0] = 0;
    if (time == 0)
        return pszBuffer;
    SYSTEMTIME st;
    const BOOL converted = (flags & KOR_TIMETEXT_NO_LOCAL_TIME) ? KorFileTimeToSystemTime(time, &st)
                                                                : KorFileTimeToLocalSystemTime(time, &st);
    const CString text = converted ? KorFormatSystemTimeText(st, flags, KorGetUserTimeTextLocale())
                                   : CString("??:??:??");
    // Copies at most 299 characters and the zero, so the caller's buffer must have room for
    // KOR_FILETIME_TEXT_SIZE.
    lstrcpynA(pszBuffer, text, KOR_FILETIME_TEXT_SIZE);
    return pszBuffer;
}

LPSTR KorFormatDuration(LPSTR pszBuffer, LONGLONG time, DWORD flags)
{
    if (pszBuffer == nullptr)
        return pszBuffer;
    lstrcpynA(pszBuffer, KorFormatDurationText(time, flags, KorGetUserTimeTextLocale()), KOR_DURATION_TEXT_SIZE);
    return pszBuffer;
}
