/*
 * Converts between calendar fields and the DATE day count, and formats, parses, compares and
 * shifts such dates. Field values come in through SetDateTime and ComposeDate and go out through
 * GetAsSystemTime and DecomposeDate; both directions reject years outside 100 to 9999. m_status
 * says whether m_dt counts, so readers look at it first. Addition, subtraction and ordering go
 * through a linear day value, because within a day before day 0 a DATE falls as time advances.
 */
#include "afxdisp.h"

#include "TimeFormat.h"

#include <math.h>

namespace {

const char kInvalidDateTime[] = "Invalid DateTime";

// Day numbers of DATE: 0 is 30 December 1899, -657434 is 1 January 100,
// 2958465 is 31 December 9999.
const long long kFirstDay = -657434;
const long long kLastDay = 2958465;
const long long kDaysFrom1970ToDate0 = -25569;

// Days since 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the year.
    y -= m <= 2;
    // Taking off 399 makes the division round down for negative years: -1 gives era -1 and year
    // 399 within it, not era 0 and year -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, the formula gives the days before a month: 155 / 5 = 31 for April,
    // 308 / 5 = 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days passed so far come off before dividing by 365. Day 1460 is the leap day that
    // ends the fourth year: (1460 - 1) / 365 = 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (month <= 2));
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// A DATE counts days forward, but before day 0 its fraction counts the time
// of day forward too: -1.25 is 29 December 1899, 6:00. The linear value
// (-0.75 there) is what arithmetic and comparisons work on.
double LinearFromDate(DATE dt)
{
    if (dt >= 0)
        return dt;
    double day = ceil(dt);
    return day + (day - dt);
}

DATE DateFromLinear(double value)
{
    if (value >= 0)
        return value;
    // The reverse of LinearFromDate: -0.75 has floor -1 and lies 0.25 of a day after it, which
    // gives -1.25.
    double day = floor(value);
    return day - (value - day);
}

// The DATE comes from the system, as the one of VarDateFromStr does: equal
// times then compare equal.
bool ComposeDate(int y, int mo, int d, int h, int mi, int s, DATE& dt)
{
    // The month is tested before DaysInMonth, which indexes its table with it, and all fields
    // before the casts to WORD, which would wrap negative numbers. dt stays as it was when a field
    // fails.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    return SystemTimeToVariantTime(&st, &dt) != FALSE;
}

// The date and time of a DATE, rounded to the second.
bool DecomposeDate(DATE dt, SYSTEMTIME& st)
{
    // Written as a negation so that NaN fails too, and a day wider at both ends, because the last
    // moments of day -657434 lie near -657434.99999. The limits also keep the cast below within
    // range.
    if (!(dt > kFirstDay - 1.0 && dt < kLastDay + 1.0))
        return false;
    const double dayPart = dt >= 0 ? floor(dt) : ceil(dt);
    long long days = static_cast<long long>(dayPart);
    long long seconds = llround(fabs(dt - dayPart) * 86400.0);
    // Rounding can fill the day: 0.999999 gives 86399.91 seconds, rounded to 86400, which becomes
    // midnight of the next day. That may pass the last day, so the range is tested again.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    if (days < kFirstDay || days > kLastDay)
        return false;
    int y, m, d;
    CivilFromDays(days + kDaysFrom1970ToDate0, y, m, d);
    st = {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // Day 0 was a Saturday.
    st.wDayOfWeek = static_cast<WORD>(((days + 6) % 7 + 7) % 7);
    st.wHour = static_cast<WORD>(seconds / 3600);
    st.wMinute = static_cast<WORD>(seconds / 60 % 60);
    st.wSecond = static_cast<WORD>(seconds % 60);
    return true;
}

bool InRange(DATE dt)
{
    SYSTEMTIME st;
    return DecomposeDate(dt, st);
}

}  // namespace

COleDateTime WINAPI COleDateTime::GetCurrentTime()
{
    return COleDateTime(_time64(nullptr));
}

COleDateTime::COleDateTime(__time64_t timeSrc)
{
    struct tm t;
    if (_localtime64_s(&t, &timeSrc) != 0)
        m_status = invalid;
    else
        SetDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc)
{
    SetDateTime(systimeSrc.wYear, systimeSrc.wMonth, systimeSrc.wDay, systimeSrc.wHour, systimeSrc.wMinute,
                systimeSrc.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& filetimeSrc)
{
    FILETIME local;
    SYSTEMTIME st;
    if (FileTimeToLocalFileTime(&filetimeSrc, &local) && FileTimeToSystemTime(&local, &st))
        *this = COleDateTime(st);
    else
        m_status = invalid;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = valid;
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    m_status = ComposeDate(nYear, nMonth, nDay, nHour, nMin, nSec, m_dt) ? valid : invalid;
    return m_status;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const
{
    // sysTime is written only when the result is true, so callers may leave it uninitialized and
    // read it only then.
    return m_status == valid && DecomposeDate(m_dt, sysTime);
}

int COleDateTime::GetYear() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wYear : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMonth() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wMonth : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDay() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wDay : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetHour() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wHour : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetMinute() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wMinute : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetSecond() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wSecond : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfWeek() const
{
    SYSTEMTIME st;
    return GetAsSystemTime(st) ? st.wDayOfWeek + 1 : AFX_OLE_DATETIME_ERROR;
}

int COleDateTime::GetDayOfYear() const
{
    SYSTEMTIME st;
    if (!GetAsSystemTime(st))
        return AFX_OLE_DATETIME_ERROR;
    // 1 March 2024 is 60 days after 1 January, so it is day 61.
    return static_cast<int>(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - DaysFromCivil(st.wYear, 1, 1)) + 1;
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const
{
    if (m_status == null)
        return CString();
    BSTR text = nullptr;
    if (m_status != valid || FAILED(VarBstrFromDate(m_dt, lcid, dwFlags, &text)))
        return CString(kInvalidDateTime);
    CString result(static_cast<LPCWSTR>(text));
    SysFreeString(text);
    return result;
}

CString COleDateTime::Format(LPCSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    SYSTEMTIME st;
    if (!GetAsSystemTime(st))
        return CString(kInvalidDateTime);
    struct tm t = {};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    t.tm_yday = GetDayOfYear() - 1;
    return AfxFormatTm(lpszFormat, &t);
}

bool COleDateTime::ParseDateTime(LPCSTR lpszDate, DWORD dwFlags, LCID lcid)
{
    BSTR text = CString(lpszDate != nullptr ? lpszDate : "").AllocSysString();
    HRESULT hr = text != nullptr ? VarDateFromStr(text, lcid, dwFlags, &m_dt) : E_OUTOFMEMORY;
    SysFreeString(text);
    if (FAILED(hr)) {
        // After a failure m_dt still tells the cause: 0 for text that cannot be read as a date, -1
        // for anything else, such as lack of memory.
        m_dt = hr == DISP_E_TYPEMISMATCH ? 0 : -1;
        m_status = invalid;
        return false;
    }
    m_status = valid;
    return true;
}

COleDateTime COleDateTime::operator+(COleDateTimeSpan dateSpan) const
{
    COleDateTime result;
    // A null operand wins over an invalid one, here and in the difference of two dates.
    if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null)
        result.m_status = null;
    else if (m_status != valid || dateSpan.GetStatus() != COleDateTimeSpan::valid)
        result.m_status = invalid;
    else {
        // Take -1.25 plus half a day: the linear sum -0.75 + 0.5 = -0.25 is DATE -1.75, 18:00 on
        // the same day. Adding to the DATE itself would give -0.75, a time on day 0.
        result.m_dt = DateFromLinear(LinearFromDate(m_dt) + dateSpan.m_span);
        if (!InRange(result.m_dt))
            result.m_status = invalid;
    }
    return result;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan dateSpan) const
{
    return *this + -dateSpan;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan result;
    if (m_status == null || date.m_status == null)
        result.m_status = COleDateTimeSpan::null;
    else if (m_status != valid || date.m_status != valid)
        result.m_status = COleDateTimeSpan::invalid;
    else
        result.m_span = LinearFromDate(m_dt) - LinearFromDate(date.m_dt);
    return result;
}

bool COleDateTime::operator==(const COleDateTime& date) const
{
    if (m_status == valid && date.m_status == valid)
        return m_dt == date.m_dt;
    // Two null or two invalid dates are equal whatever m_dt holds.
    return m_status == date.m_status;
}

bool COleDateTime::operator<(const COleDateTime& date) const
{
    // -1.25 is 6:00 and -1.75 is 18:00 of one day, so the raw numbers would order them backwards.
    // Unless both dates are valid, the result is false either way round.
    return m_status == valid && date.m_status == valid && LinearFromDate(m_dt) < LinearFromDate(date.m_dt);
}
