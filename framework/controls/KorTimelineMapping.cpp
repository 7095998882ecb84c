/*
 * Maps times to pixels and back along a strip that covers a time span with a width. Positions
 * outside the strip are clamped to its ends, and times derived from a pixel within it are snapped
 * to frames.
 */
#include "KorTimelineMapping.h"

#include "KorTime.h"

LONGLONG KorRoundTime(double value)
{
    return static_cast<LONGLONG>(value + 0.5);
}

int KorTimeToX(const KorTimeStrip& strip, LONGLONG time)
{
    // An empty time span also ends here, which keeps the division below from meeting zero.
    if (time <= strip.start || strip.end <= strip.start)
        return strip.left;
    if (time >= strip.end)
        return strip.left + strip.width;
    const double share = static_cast<double>(time - strip.start) / static_cast<double>(strip.end - strip.start);
    return strip.left + static_cast<int>(KorRoundTime(share * strip.width));
}

LONGLONG KorXToTime(const KorTimeStrip& strip, int x, LONGLONG frameDuration)
{
    if (x < strip.left)
        return strip.start;
    // This also catches a strip without width, so the division below has a positive divisor. The
    // end is returned as it is, not snapped.
    if (x >= strip.left + strip.width)
        return strip.end;
    const double share = static_cast<double>(x - strip.left) / strip.width;
    return KorSnapTime(strip.start + KorRoundTime(share * static_cast<double>(strip.end - strip.start)), frameDuration);
}

LONGLONG KorPixelsToTime(const KorTimeStrip& strip, int pixels)
{
    if (strip.width <= 0)
        return 0;
    return KorRoundTime(static_cast<double>(pixels) / strip.width * static_cast<double>(strip.end - strip.start));
}

LONGLONG KorSnapTime(LONGLONG time, LONGLONG frameDuration)
{
    if (frameDuration <= 0 || frameDuration == KOR_REFTIME_NOT_SET)
        return time;
    // Rounds to the nearest frame, a tie going down: with frames of 40, 100 becomes 80 and 101
    // becomes 120.
    LONGLONG snapped = time / frameDuration * frameDuration;
    if (time - snapped > frameDuration / 2)
        snapped += frameDuration;
    return snapped;
}
