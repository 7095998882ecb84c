/*
 * Keeps a length of time as a signed number of days with a status beside it. Addition and
 * subtraction combine the two statuses before they touch m_span; their results, like products and
 * quotients, pass through Checked, which marks a value beyond the limits as invalid. The totals
 * are read through WholeUnits, which works to the second and drops the part unit.
 */
#include "afxdisp.h"

namespace {

const double kHalfSecond = 1.0 / (2.0 * 24 * 60 * 60);
const double kMaxDaysInSpan = 3615897;

// Whole units of a span after rounding it to the nearest second.
double WholeUnits(double span, double unitsPerDay)
{
    // The half second comes first because a sum of fractions can fall just short of a whole unit,
    // and it points away from zero so that negative spans round alike. The cast then cuts toward
    // zero: -1.5 days gives -1 day, but -36 hours.
    return static_cast<double>(static_cast<long long>((span + (span < 0 ? -kHalfSecond : kHalfSecond)) * unitsPerDay));
}

COleDateTimeSpan Checked(double span)
{
    COleDateTimeSpan result(span);
    // The limits themselves are still valid. A span beyond them keeps its value and only changes
    // its status.
    if (span < -kMaxDaysInSpan || span > kMaxDaysInSpan)
        result.SetStatus(COleDateTimeSpan::invalid);
    return result;
}

COleDateTimeSpan::DateTimeSpanStatus CombinedStatus(const COleDateTimeSpan& a, const COleDateTimeSpan& b)
{
    // Null outranks invalid: a null and an invalid span give null.
    if (a.GetStatus() == COleDateTimeSpan::null || b.GetStatus() == COleDateTimeSpan::null)
        return COleDateTimeSpan::null;
    if (a.GetStatus() != COleDateTimeSpan::valid || b.GetStatus() != COleDateTimeSpan::valid)
        return COleDateTimeSpan::invalid;
    return COleDateTimeSpan::valid;
}

COleDateTimeSpan WithStatus(COleDateTimeSpan::DateTimeSpanStatus status)
{
    COleDateTimeSpan result;
    result.SetStatus(status);
    return result;
}

}  // namespace

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // The parts need not be normalized and may be negative: 1 day and -6 hours give 0.75.
    m_span = lDays + nHours / 24.0 + nMins / (24.0 * 60) + nSecs / (24.0 * 60 * 60);
    m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const
{
    return WholeUnits(m_span, 1);
}

double COleDateTimeSpan::GetTotalHours() const
{
    return WholeUnits(m_span, 24);
}

double COleDateTimeSpan::GetTotalMinutes() const
{
    return WholeUnits(m_span, 24 * 60);
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    return WholeUnits(m_span, 24 * 60 * 60);
}

CString COleDateTimeSpan::Format(LPCSTR pFormat) const
{
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString("Invalid DateTimeSpan");
    return CTimeSpan(GetDays(), GetHours(), GetMinutes(), GetSeconds()).Format(pFormat);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& dateSpan) const
{
    DateTimeSpanStatus status = CombinedStatus(*this, dateSpan);
    return status == valid ? Checked(m_span + dateSpan.m_span) : WithStatus(status);
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& dateSpan) const
{
    DateTimeSpanStatus status = CombinedStatus(*this, dateSpan);
    return status == valid ? Checked(m_span - dateSpan.m_span) : WithStatus(status);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    // The limits are symmetric, so the sign change needs no Checked. The status must carry over,
    // because subtracting a span from a COleDateTime adds its negation.
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator*(double dFactor) const
{
    return m_status == valid ? Checked(m_span * dFactor) : WithStatus(m_status);
}

COleDateTimeSpan COleDateTimeSpan::operator/(double dFactor) const
{
    if (m_status != valid)
        return WithStatus(m_status);
    return dFactor != 0 ? Checked(m_span / dFactor) : WithStatus(invalid);
}
