/*
 * Turns calendar fields, SYSTEMTIME and FILETIME values into a 64-bit count of seconds, and back
 * into fields or text. The constructors read their fields as local time and end in _mktime64.
 * Going back, the getters and Format break the count down through GetLocalTm, and FormatGmt does
 * so through GetGmtTm.
 */
#include "afxtime.h"

#include "TimeFormat.h"

// Days are multiplied in 64 bits, which widens the rest of the sum. Fields are not range-checked,
// they just add up: 1 day, 2 h, 3 min, 4 s gives 26 h, 1563 min, 93784 s.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_span(nSecs + 60 * (nMins + 60 * (nHours + static_cast<__time64_t>(24) * lDays)))
{
}

CString CTimeSpan::Format(LPCSTR pszFormat) const
{
    CString out;
    if (pszFormat == nullptr)
        return out;
    for (const char* p = pszFormat; *p; ++p) {
        // A percent sign that ends the format is copied as it is, so the step to the next
        // character below cannot pass the terminator.
        if (*p != '%' || p[1] == 0) {
            out += *p;
            continue;
        }
        CString part;
        switch (*++p) {
        case '%':
            part = "%";
            break;
        case 'D':
            part.Format("%I64d", static_cast<long long>(GetDays()));
            break;
        case 'H':
            part.Format("%02ld", GetHours());
            break;
        case 'M':
            part.Format("%02ld", GetMinutes());
            break;
        case 'S':
            part.Format("%02ld", GetSeconds());
            break;
        default:
            // An unknown specifier stays in the output with its percent sign.
            part = CString('%') + *p;
            break;
        }
        out += part;
    }
    return out;
}

CTime PASCAL CTime::GetCurrentTime()
{
    return CTime(_time64(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // _mktime64 reads the fields as local time, carries over out-of-range ones (month 13 becomes
    // January of the next year) and returns -1 on failure. A negative nDST lets the runtime decide
    // about daylight time.
    m_time = _mktime64(&t);
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft, int nDST)
{
    FILETIME local;
    SYSTEMTIME st;
    // FILETIME counts in UTC, so it is shifted to local time before it is split into the local
    // fields the other constructor expects.
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st))
        *this = CTime(st, nDST);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    // The result is the caller's own buffer, or null, so callers test the pointer before they read
    // a field.
    if (ptm == nullptr || _localtime64_s(ptm, &m_time) != 0)
        return nullptr;
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (ptm == nullptr || _gmtime64_s(ptm, &m_time) != 0)
        return nullptr;
    return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (GetLocalTm(&t) == nullptr)
        return FALSE;
    // The fields are local time, not UTC. Clearing first leaves the milliseconds at 0, and a
    // failed conversion returns earlier with st untouched.
    st = {};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return TRUE;
}

int CTime::GetYear() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}
int CTime::GetMonth() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}
int CTime::GetDay() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_mday : 0;
}
int CTime::GetHour() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_hour : 0;
}
int CTime::GetMinute() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_min : 0;
}
int CTime::GetSecond() const
{
    struct tm t;
    return GetLocalTm(&t) ? t.tm_sec : 0;
}
int CTime::GetDayOfWeek() const
{
    struct tm t;
    // Sunday is 1 and Saturday 7, one more than tm_wday, which leaves 0 to mean failure.
    return GetLocalTm(&t) ? t.tm_wday + 1 : 0;
}

CString CTime::Format(LPCSTR pszFormat) const
{
    struct tm t;
    return AfxFormatTm(pszFormat, GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCSTR pszFormat) const
{
    struct tm t;
    return AfxFormatTm(pszFormat, GetGmtTm(&t));
}
