#include "KorTimelineThrottle.h"

KorTimelineThrottle::KorTimelineThrottle(LONGLONG now)
{
    m_last.fill(now);
    m_least.fill(0);
    // The moves of a range: as a whole, its begin, its end.
    for (int nCode : {3, 4, 5})
        m_least[nCode] = 2000000;
}

bool KorTimelineThrottle::IsDue(int nCode, LONGLONG now) const
{
    if (nCode < 0 || nCode >= CODES)
        return false;
    return now - m_last[nCode] >= m_least[nCode];
}

void KorTimelineThrottle::Reported(int nCode, LONGLONG now)
{
    if (nCode >= 0 && nCode < CODES)
        m_last[nCode] = now;
}
