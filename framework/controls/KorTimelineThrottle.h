// The least interval between two reports of the same timeline event: moves
// of a range come at most every 200 ms, the other events at any time.
#pragma once

#include <afx.h>

#include <array>

class KorTimelineThrottle
{
public:
    static constexpr int CODES = 19;

    // Every code counts as last reported at the time given.
    explicit KorTimelineThrottle(LONGLONG now);

    // Whether the code's least interval has passed since its last report; false for an unknown code.
    bool IsDue(int nCode, LONGLONG now) const;
    void Reported(int nCode, LONGLONG now);

private:
    std::array<LONGLONG, CODES> m_last;
    std::array<LONGLONG, CODES> m_least;
};
