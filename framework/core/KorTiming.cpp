#include "KorTiming.h"

namespace {
double g_ticksPerMillisecond = 0.0;
}

double KorGetTicksPerMillisecond()
{
    if (g_ticksPerMillisecond == 0.0) {
        LARGE_INTEGER frequency = {};
        QueryPerformanceFrequency(&frequency);
        g_ticksPerMillisecond = static_cast<double>(frequency.QuadPart / 1000);
        if (g_ticksPerMillisecond == 0.0)
            return 1.0;
    }
    return g_ticksPerMillisecond;
}

bool KorHasElapsed(LONGLONG llStart, DWORD nLimitMs)
{
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - llStart) / KorGetTicksPerMillisecond() > nLimitMs;
}
