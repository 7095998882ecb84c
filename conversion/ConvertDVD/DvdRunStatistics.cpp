/*
 * Formats run times and estimates the time left by scaling the elapsed seconds to 100 percent.
 * Between changes of the percent the kept total stands, so the remaining time counts down; Reset
 * drops it before another run.
 */
#include "DvdRunStatistics.h"

void DvdRunStatistics::Reset()
{
    m_lastPercent = 0;
    m_estimate = -1;
}

CString DvdRunStatistics::FormatElapsed(LONGLONG seconds)
{
    if (seconds < 0)
        seconds = 0;
    CString text;
    text.Format("%02lld:%02d:%02d", seconds / 3600, static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
    return text;
}

CString DvdRunStatistics::Remaining(LONGLONG elapsedSeconds, int percent)
{
    if (percent == 0)
        return CString();
    if (percent != m_lastPercent || m_estimate < 0) {
        // 30 seconds at 25 percent give a total of 120, so 90 remain: "00:01:30".
        m_estimate = elapsedSeconds * 100 / percent;
        m_lastPercent = percent;
    }
    if (percent == 100)
        return "00:00:00";
    const LONGLONG remaining = m_estimate - elapsedSeconds;
    LONGLONG hours = remaining / 3600;
    int minutes = static_cast<int>(remaining / 60 % 60);
    int seconds = static_cast<int>(remaining % 60);
    // Once the estimate is overrun the parts can turn negative; 10 seconds over shows "00:00:01".
    if (hours < 0)
        hours = 0;
    if (minutes < 0)
        minutes = 0;
    if (seconds < 0)
        seconds = 1;
    CString text;
    text.Format("%02lld:%02d:%02d", hours, minutes, seconds);
    return text;
}
