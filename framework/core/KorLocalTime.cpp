/*
 * Converts UTC file times to local calendar time. KorFileTimeToLocalSystemTime picks the way: on
 * Windows 9x it goes through KorIsDaylightTime, which has LocalTransitions turn the zone's rules
 * into dates and then shifts these to UTC. Both ways share the zone information cached at first
 * use. Throughout, UTC is local time plus the bias, so a zone ahead of UTC has a negative bias.
 */
#include "KorLocalTime.h"

#include "KorTime.h"

namespace {

// File times count units of 100 ns: 60 s times 10,000,000 units.
constexpr LONGLONG kUnitsPerMinute = 600000000LL;

// Read once per process; all zero when the system reports an invalid zone.
const TIME_ZONE_INFORMATION& CachedTimeZone()
{
    // A zone change while the program runs is not noticed. The zeroed fall-back has month 0 in its
    // rules, which KorIsDaylightTime treats as UTC without daylight time.
    static const TIME_ZONE_INFORMATION tzi = [] {
        TIME_ZONE_INFORMATION info = {};
        if (GetTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID)
            info = TIME_ZONE_INFORMATION();
        return info;
    }();
    return tzi;
}

bool IsWindows9x()
{
    return (GetVersion() & 0x80000000) != 0;
}

WORD DayOfWeek(WORD year, WORD month, WORD day)
{
    // The trip through a file time is what computes the weekday.
    SYSTEMTIME st = {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    LONGLONG time = 0;
    KorSystemTimeToFileTime(st, &time);
    KorFileTimeToSystemTime(time, &st);
    return st.wDayOfWeek;
}

// Both transitions in local time; false when the rules give no dates.
bool LocalTransitions(const TIME_ZONE_INFORMATION& tzi, LONGLONG utc, LONGLONG* pDaylightStart,
                      LONGLONG* pStandardStart)
{
    const SYSTEMTIME& daylightRule = tzi.DaylightDate;
    const SYSTEMTIME& standardRule = tzi.StandardDate;
    SYSTEMTIME daylightDate, standardDate;
    // A rule with a year is a fixed date, one with year 0 recurs yearly; a mixture of the two is
    // refused below.
    if (daylightRule.wYear != 0 && standardRule.wYear != 0) {
        daylightDate = daylightRule;
        standardDate = standardRule;
    } else if (daylightRule.wYear == 0 && standardRule.wYear == 0) {
        if (daylightRule.wMonth > 12 || standardRule.wMonth > 12)
            return false;
        SYSTEMTIME now;
        if (!KorFileTimeToSystemTime(utc, &now))
            return false;
        WORD daylightYear = now.wYear;
        WORD standardYear = now.wYear;
        if (standardRule.wMonth < daylightRule.wMonth) {
            // Southern zones: daylight time runs from one year into the next.
            // Before this year's standard date t still lies in the season
            // that began the year before.
            LONGLONG thisYearsStandard = 0;
            KorSystemTimeToFileTime(KorTransitionDate(standardRule, now.wYear), &thisYearsStandard);
            // The standard date is expressed in daylight time, so both biases are needed to reach
            // UTC: with -600 and -60 minutes, 03:00 local is 16:00 UTC of the day before.
            const LONGLONG bias = (tzi.Bias + tzi.DaylightBias) * kUnitsPerMinute;
            if (utc < thisYearsStandard + bias)
                --daylightYear;
            else
                ++standardYear;
        }
        daylightDate = KorTransitionDate(daylightRule, daylightYear);
        standardDate = KorTransitionDate(standardRule, standardYear);
    } else {
        return false;
    }
    return KorSystemTimeToFileTime(daylightDate, pDaylightStart) &&
           KorSystemTimeToFileTime(standardDate, pStandardStart);
}

}  // namespace

int KorDaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

SYSTEMTIME KorTransitionDate(const SYSTEMTIME& rule, WORD year)
{
    SYSTEMTIME date = rule;
    date.wYear = year;
    date.wDay = 1;
    date.wDayOfWeek = DayOfWeek(year, rule.wMonth, 1);
    for (int step = 0; step < 8 && date.wDayOfWeek != rule.wDayOfWeek; ++step) {
        ++date.wDay;
        date.wDayOfWeek = (date.wDayOfWeek + 1) % 7;
    }
    // wDay of the rule is an occurrence, not a date. 1 October 2024 is a Tuesday, so the first
    // Sunday is the 6th; occurrence 5 gives 6 + 28 = 34, which the loop below brings back to the
    // 27th, the last Sunday.
    if (rule.wDay > 1)
        date.wDay += 7 * (rule.wDay - 1);
    const int days = KorDaysInMonth(year, rule.wMonth);
    while (date.wDay > days)
        date.wDay -= 7;
    return date;
}

BOOL KorIsDaylightTime(const TIME_ZONE_INFORMATION& tzi, LONGLONG utc, LONGLONG* pDaylightStart,
                       LONGLONG* pStandardStart, LONGLONG* pLocal)
{
    const LONGLONG bias = tzi.Bias * kUnitsPerMinute;
    const LONGLONG daylightBias = tzi.DaylightBias * kUnitsPerMinute;
    LONGLONG daylightStart = 0;
    LONGLONG standardStart = 0;
    bool daylight = false;
    if (tzi.DaylightDate.wMonth != 0 && tzi.StandardDate.wMonth != 0 &&
        LocalTransitions(tzi, utc, &daylightStart, &standardStart)) {
        // Each transition is stated in the time in force just before it: the start in standard
        // time, the end in daylight time. With both biases at -60 minutes, a start at 02:00 and an
        // end at 03:00 both fall at 01:00 UTC. The end itself already counts as standard time.
        daylightStart += bias;
        standardStart += bias + daylightBias;
        daylight = utc >= daylightStart && utc < standardStart;
    } else {
        daylightStart = standardStart = 0;
    }
    if (pDaylightStart != nullptr)
        *pDaylightStart = daylightStart;
    if (pStandardStart != nullptr)
        *pStandardStart = standardStart;
    if (pLocal != nullptr)
        *pLocal = utc - bias - (daylight ? daylightBias : 0);
    return daylight;
}

BOOL KorFileTimeToLocalSystemTime(LONGLONG utc, SYSTEMTIME* pLocal)
{
    *pLocal = SYSTEMTIME();
    SYSTEMTIME st;
    if (utc == 0 || !KorFileTimeToSystemTime(utc, &st))
        return FALSE;
    BOOL ok;
    if (IsWindows9x()) {
        LONGLONG local = 0;
        KorIsDaylightTime(CachedTimeZone(), utc, nullptr, nullptr, &local);
        ok = KorFileTimeToSystemTime(local, pLocal);
    } else {
        TIME_ZONE_INFORMATION tzi = CachedTimeZone();
        ok = SystemTimeToTzSpecificLocalTime(&tzi, &st, pLocal);
    }
    if (!ok)
        *pLocal = SYSTEMTIME();
    return ok;
}
