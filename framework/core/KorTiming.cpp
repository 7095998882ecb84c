/*
 * Turns performance-counter differences into milliseconds to test time limits, with the counter
 * frequency read just once.
 */
#include "KorTiming.h"

double KorGetTicksPerMillisecond()
{
    // Measured once, by the first caller of any thread.
    static const double ticksPerMillisecond = [] {
        LARGE_INTEGER frequency = {};
        QueryPerformanceFrequency(&frequency);
        // Integer division: 10,000,000 ticks a second give 10,000; fewer than 1,000 give 0,
        // returned as 1.0.
        return static_cast<double>(frequency.QuadPart / 1000);
    }();
    return ticksPerMillisecond != 0.0 ? ticksPerMillisecond : 1.0;
}

bool KorHasElapsed(LONGLONG llStart, DWORD nLimitMs)
{
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - llStart) / KorGetTicksPerMillisecond() > nLimitMs;
}
