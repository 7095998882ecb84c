// The timeline's mappings between times and pixels: a time span laid onto a
// strip of pixels, and times snapped to a frame grid.
#pragma once

#include <afx.h>

// A span of time [start, end] laid onto the pixels [left, left + width].
struct KorTimeStrip
{
    int left;
    int width;
    LONGLONG start;
    LONGLONG end;
};

// Adds 0.5 and truncates.
LONGLONG KorRoundTime(double value);

// The pixel of a time: the left edge at or before start (and for a span
// without length), the right edge at or after end.
int KorTimeToX(const KorTimeStrip& strip, LONGLONG time);
// The time of a pixel: start left of the strip, end at or beyond its right
// edge; inside, snapped to multiples of frameDuration when that is set.
LONGLONG KorXToTime(const KorTimeStrip& strip, int x, LONGLONG frameDuration);
// The time that a number of pixels stand for; 0 for a strip without width.
LONGLONG KorPixelsToTime(const KorTimeStrip& strip, int pixels);
// The nearest multiple of frameDuration (exactly half way rounds down);
// unchanged without a frame duration (not set, or not positive).
LONGLONG KorSnapTime(LONGLONG time, LONGLONG frameDuration);
