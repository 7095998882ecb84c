// Time values: signed 64-bit counts of 100-ns units (the unit of FILETIME and
// of DirectShow's reference time), with their arithmetic and comparisons.
#pragma once

#include <afx.h>

// The time value that means "not set".
constexpr LONGLONG KOR_REFTIME_NOT_SET = 0x7FFFFFFFFFFFFFFFLL;

// The current UTC time.
void KorGetSystemTimeAsFileTime(LONGLONG* pTime);

// Seconds × 10 000 000, rounded half up.
LONGLONG KorSecondsToRefTime(double seconds);
// Value × factor, rounded half up.
LONGLONG KorScaleRefTime(LONGLONG value, double factor);

BOOL KorRefTimeNotEqual(LONGLONG a, LONGLONG b);
BOOL KorRefTimeGreater(LONGLONG a, LONGLONG b);
BOOL KorRefTimeLess(LONGLONG a, LONGLONG b);
BOOL KorRefTimeGreaterOrEqual(LONGLONG a, LONGLONG b);
BOOL KorRefTimeLessOrEqual(LONGLONG a, LONGLONG b);

// Whether the value is not KOR_REFTIME_NOT_SET.
BOOL KorRefTimeIsSet(LONGLONG value);

// Rounds *pValue toward zero to a multiple of step.
void KorRefTimeTruncate(LONGLONG* pValue, LONGLONG step);

// The straight line through (t0, y0) and (t1, y1), taken at t.
double KorInterpolate(double y0, double y1, LONGLONG t, LONGLONG t0, LONGLONG t1);

// SYSTEMTIME to time value; *pTime is 0 when the conversion fails.
BOOL KorSystemTimeToFileTime(const SYSTEMTIME& st, LONGLONG* pTime);
// Time value to SYSTEMTIME.
BOOL KorFileTimeToSystemTime(LONGLONG time, SYSTEMTIME* pSt);
