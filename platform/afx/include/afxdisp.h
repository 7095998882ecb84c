// Automation dates: COleDateTime holds an OLE DATE (days since 30 December
// 1899, the fraction is the time of day), COleDateTimeSpan a span in days.
// Times are local; seconds are the finest unit.
#pragma once

#include "afx.h"

#include <oleauto.h>

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    // Whole units, rounded to the nearest second first.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    LONG GetDays() const { return static_cast<LONG>(GetTotalDays()); }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours()) % 24; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes()) % 60; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds()) % 60; }

    // %D days, %H hours, %M minutes, %S seconds, %% percent; empty when null.
    CString Format(LPCSTR pFormat) const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan dateSpan) { return *this = *this + dateSpan; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan operator*(double dFactor) const;
    COleDateTimeSpan operator/(double dFactor) const;
    COleDateTimeSpan& operator*=(double dFactor) { return *this = *this * dFactor; }
    COleDateTimeSpan& operator/=(double dFactor) { return *this = *this / dFactor; }

    bool operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }
    bool operator!=(const COleDateTimeSpan& s) const { return !(*this == s); }
    bool operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
    bool operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
    bool operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
    bool operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime
{
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // The local time now, to the second.
    static COleDateTime WINAPI GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE dtSrc) : m_dt(dtSrc) {}
    // Local time of a time_t.
    COleDateTime(__time64_t timeSrc);
    COleDateTime(const SYSTEMTIME& systimeSrc);
    // A UTC file time, shown in local time.
    COleDateTime(const FILETIME& filetimeSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(__time64_t timeSrc) { return *this = COleDateTime(timeSrc); }
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc) { return *this = COleDateTime(systimeSrc); }
    COleDateTime& operator=(const FILETIME& filetimeSrc) { return *this = COleDateTime(filetimeSrc); }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 (valid) on success; an impossible date or time makes the object invalid.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;

    // The parts of a valid date; -1 (AFX_OLE_DATETIME_ERROR) otherwise.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January

    // VarBstrFromDate text: flags such as VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY,
    // LOCALE_NOUSEROVERRIDE. Empty when null, "Invalid DateTime" when invalid.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime formats.
    CString Format(LPCSTR lpszFormat) const;

    // VarDateFromStr; on failure the object becomes invalid and this answers false.
    bool ParseDateTime(LPCSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    COleDateTime operator+(COleDateTimeSpan dateSpan) const;
    COleDateTime operator-(COleDateTimeSpan dateSpan) const;
    COleDateTime& operator+=(COleDateTimeSpan dateSpan) { return *this = *this + dateSpan; }
    COleDateTime& operator-=(COleDateTimeSpan dateSpan) { return *this = *this - dateSpan; }
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    // Comparisons follow the time line (dates before 1899 included); two
    // objects that are not both valid are equal when their status is.
    bool operator==(const COleDateTime& date) const;
    bool operator!=(const COleDateTime& date) const { return !(*this == date); }
    bool operator<(const COleDateTime& date) const;
    bool operator>(const COleDateTime& date) const { return date < *this; }
    bool operator<=(const COleDateTime& date) const { return *this < date || *this == date; }
    bool operator>=(const COleDateTime& date) const { return date < *this || *this == date; }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};

#define AFX_OLE_DATETIME_ERROR (-1)

// OLE for the calling thread (the user-interface thread): OleInitialize,
// undone at process exit. FALSE when OLE cannot be initialised.
BOOL AFXAPI AfxOleInit();
// Whether the user, not an OLE client, controls the application's lifetime (TRUE at start).
BOOL AFXAPI AfxOleGetUserCtrl();
void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl);

typedef const VARIANT* LPCVARIANT;

// A VARIANT that clears itself. Texts are BSTRs made from the ANSI code page.
class COleVariant : public tagVARIANT
{
public:
    COleVariant() { ::VariantInit(this); }
    COleVariant(const VARIANT& varSrc);
    COleVariant(const COleVariant& varSrc) : COleVariant(static_cast<const VARIANT&>(varSrc)) {}
    // VT_BSTR.
    COleVariant(LPCSTR lpszSrc);
    COleVariant(const CString& strSrc) : COleVariant(static_cast<LPCSTR>(strSrc)) {}
    // VT_I4, or VT_BOOL (any non-zero number is VARIANT_TRUE).
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
    ~COleVariant() { ::VariantClear(this); }

    COleVariant& operator=(const VARIANT& varSrc);
    COleVariant& operator=(const COleVariant& varSrc) { return *this = static_cast<const VARIANT&>(varSrc); }
    COleVariant& operator=(LPCSTR lpszSrc) { return *this = COleVariant(lpszSrc); }
    COleVariant& operator=(const CString& strSrc) { return *this = COleVariant(strSrc); }
    COleVariant& operator=(long lSrc) { return *this = COleVariant(lSrc); }

    // Same type and same value (texts compare by their characters).
    bool operator==(const VARIANT& var) const;
    bool operator!=(const VARIANT& var) const { return !(*this == var); }

    // Back to VT_EMPTY.
    void Clear() { ::VariantClear(this); }

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }
};
