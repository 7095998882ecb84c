// CTime and CTimeSpan: seconds since 1970 (UTC), shown in local time.
#pragma once

#include "afxstr.h"
#include <time.h>

// Represents durations and points in time as signed 64-bit counts of whole seconds, and computes
// and compares on those counts alone. Subtracting two CTime values gives a CTimeSpan, and adding
// or subtracting a CTimeSpan moves a CTime. Local time plays no part in this arithmetic: a day is
// a fixed 86400 seconds, so adding one across a daylight saving change shifts the local hour
// shown.
class CTimeSpan
{
public:
    CTimeSpan() = default;
    // Being implicit, it lets a plain number stand for seconds: time + 60 is one minute later.
    CTimeSpan(__time64_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // Division drops the fraction towards zero: 100000 seconds give 1 day, and -100000 give -1.
    LONGLONG GetDays() const { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    // The hours left after whole days: 100000 seconds are 27 hours in total, less 1 * 24, which
    // leaves 3.
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    // For 100000 seconds, 1666 - 27 * 60 leaves 46.
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    // For 100000 seconds, 100000 - 1666 * 60 leaves 40. In a negative span, each of these parts is
    // zero or negative.
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_span; }

    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCSTR pszFormat) const;

    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_span + s.m_span); }
    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_span - s.m_span); }
    CTimeSpan& operator+=(CTimeSpan s)
    {
        m_span += s.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan s)
    {
        m_span -= s.m_span;
        return *this;
    }
    bool operator==(CTimeSpan s) const { return m_span == s.m_span; }
    bool operator!=(CTimeSpan s) const { return m_span != s.m_span; }
    bool operator<(CTimeSpan s) const { return m_span < s.m_span; }
    bool operator>(CTimeSpan s) const { return m_span > s.m_span; }
    bool operator<=(CTimeSpan s) const { return m_span <= s.m_span; }
    bool operator>=(CTimeSpan s) const { return m_span >= s.m_span; }

private:
    __time64_t m_span = 0;
};

class CTime
{
public:
    static CTime PASCAL GetCurrentTime();

    // Starts at 0, the beginning of 1970 in UTC, and not at the current time.
    CTime() = default;
    CTime(__time64_t time) : m_time(time) {}
    // Local time; nDST -1 lets the C run-time decide on daylight saving.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    // A UTC file time.
    CTime(const FILETIME& ft, int nDST = -1);

    __time64_t GetTime() const { return m_time; }
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // strftime formats, in local time or UTC.
    CString Format(LPCSTR pszFormat) const;
    CString FormatGmt(LPCSTR pszFormat) const;

    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    // Negative when t is the later time. A bare number on the right is ambiguous, since it
    // converts to CTime and CTimeSpan equally well.
    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime& operator+=(CTimeSpan s)
    {
        m_time += s.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan s)
    {
        m_time -= s.GetTimeSpan();
        return *this;
    }
    bool operator==(CTime t) const { return m_time == t.m_time; }
    bool operator!=(CTime t) const { return m_time != t.m_time; }
    bool operator<(CTime t) const { return m_time < t.m_time; }
    bool operator>(CTime t) const { return m_time > t.m_time; }
    bool operator<=(CTime t) const { return m_time <= t.m_time; }
    bool operator>=(CTime t) const { return m_time >= t.m_time; }

private:
    // Has no room for fractions of a second, so times within the same second compare equal.
    __time64_t m_time = 0;
};
