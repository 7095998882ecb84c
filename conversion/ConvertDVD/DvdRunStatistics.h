// The statistics of an extraction run: the elapsed time and the estimate of
// the remaining time from the percent done.
#pragma once

#include <afx.h>

class DvdRunStatistics
{
public:
    // Forgets the estimate.
    void Reset();
    // "hh:mm:ss" of the seconds; hours go beyond 24.
    static CString FormatElapsed(LONGLONG seconds);
    // The remaining time at that elapsed time and percent (0..100): empty at
    // 0 percent (nothing to estimate from), "00:00:00" at 100. The total is
    // estimated again whenever the percent changed.
    CString Remaining(LONGLONG elapsedSeconds, int percent);

private:
    int m_lastPercent = 0;
    LONGLONG m_estimate = -1;  // seconds; -1 while none
};
