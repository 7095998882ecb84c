// UTC time values to local time: the system's conversion on the NT family,
// the program's own daylight-saving rules on Windows 9x.
#pragma once

#include <afx.h>

// UTC time value to local SYSTEMTIME; FALSE with a zeroed output for the value 0
// or a failed conversion.
BOOL KorFileTimeToLocalSystemTime(LONGLONG utc, SYSTEMTIME* pLocal);

// Days of a month (1 to 12), with the Gregorian leap years.
int KorDaysInMonth(int year, int month);

// The date in the given year of a yearless transition rule of a
// TIME_ZONE_INFORMATION (month, day of week, occurrence 1 to 5 where 5 means
// the last, time of day).
SYSTEMTIME KorTransitionDate(const SYSTEMTIME& rule, WORD year);

// Whether the UTC time lies in daylight time under the zone's rules. When asked,
// gives the UTC times at which daylight time starts and ends (0 when the zone
// has no daylight time) and the local time.
BOOL KorIsDaylightTime(const TIME_ZONE_INFORMATION& tzi, LONGLONG utc, LONGLONG* pDaylightStart = nullptr,
                       LONGLONG* pStandardStart = nullptr, LONGLONG* pLocal = nullptr);
