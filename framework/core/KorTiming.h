// High-resolution timing on the performance counter.
#pragma once

#include <afx.h>

// Performance-counter ticks per millisecond (cached once known; 1.0 while unknown).
double KorGetTicksPerMillisecond();
// Whether more than nLimitMs milliseconds have passed since the counter value llStart.
bool KorHasElapsed(LONGLONG llStart, DWORD nLimitMs);
