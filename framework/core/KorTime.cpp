/*
 * Converts between FILETIME, SYSTEMTIME and signed 64-bit time values, and does the rounding,
 * comparing and interpolating on them. The double-based functions share RoundHalfUp.
 */
#include "KorTime.h"

#include <cmath>

namespace {

FILETIME ToFileTime(LONGLONG time)
{
    ULARGE_INTEGER u;
    u.QuadPart = static_cast<ULONGLONG>(time);
    FILETIME ft;
    ft.dwLowDateTime = u.LowPart;
    ft.dwHighDateTime = u.HighPart;
    return ft;
}

LONGLONG FromFileTime(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<LONGLONG>(u.QuadPart);
}

LONGLONG RoundHalfUp(double value)
{
    // 2.5 becomes 3 and -2.5 becomes -2; a plain cast would cut toward zero.
    return static_cast<LONGLONG>(std::floor(value + 0.5));
}

}  // namespace

void KorGetSystemTimeAsFileTime(LONGLONG* pTime)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    *pTime = FromFileTime(ft);
}

LONGLONG KorSecondsToRefTime(double seconds)
{
    return RoundHalfUp(seconds * 10000000.0);
}

LONGLONG KorScaleRefTime(LONGLONG value, double factor)
{
    // The value passes through a double, so beyond 2^53 its lowest digits can be lost.
    return RoundHalfUp(static_cast<double>(value) * factor);
}

BOOL KorRefTimeNotEqual(LONGLONG a, LONGLONG b)
{
    return a != b;
}

BOOL KorRefTimeGreater(LONGLONG a, LONGLONG b)
{
    return a > b;
}

BOOL KorRefTimeLess(LONGLONG a, LONGLONG b)
{
    return a < b;
}

BOOL KorRefTimeGreaterOrEqual(LONGLONG a, LONGLONG b)
{
    return a >= b;
}

BOOL KorRefTimeLessOrEqual(LONGLONG a, LONGLONG b)
{
    return a <= b;
}

BOOL KorRefTimeIsSet(LONGLONG value)
{
    // The mark is the largest LONGLONG, so in the comparisons above an unset time counts as later
    // than every set one.
    return value != KOR_REFTIME_NOT_SET;
}

// With step 10, 27 becomes 20 and -27 becomes -20; step must not be 0.
void KorRefTimeTruncate(LONGLONG* pValue, LONGLONG step)
{
    *pValue = *pValue / step * step;
}

double KorInterpolate(double y0, double y1, LONGLONG t, LONGLONG t0, LONGLONG t1)
{
    // t0 and t1 must differ. From 0 to 10 over times 0 to 100, t = 25 gives 2.5; a t outside the
    // range extrapolates.
    return y0 + static_cast<double>(t - t0) * (y1 - y0) / static_cast<double>(t1 - t0);
}

BOOL KorSystemTimeToFileTime(const SYSTEMTIME& st, LONGLONG* pTime)
{
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) {
        *pTime = 0;
        return FALSE;
    }
    *pTime = FromFileTime(ft);
    return TRUE;
}

BOOL KorFileTimeToSystemTime(LONGLONG time, SYSTEMTIME* pSt)
{
    FILETIME ft = ToFileTime(time);
    // Fails for negative times, which are too large as unsigned FILETIMEs.
    return FileTimeToSystemTime(&ft, pSt);
}
