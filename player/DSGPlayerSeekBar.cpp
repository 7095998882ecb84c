/*
 * Converts between times and pixels on the seek bar. Both directions count from the right edge of
 * the left cap and use the width between the caps, so thumb, mouse and segment marks agree. Times
 * are in 100-ns units.
 */
#include "DSGPlayerSeekBar.h"

#include <KorTime.h>

#include <cmath>

namespace {

double Clamp01(double value)
{
    return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

}  // namespace

double DSGFraction(LONGLONG position, LONGLONG duration)
{
    if (duration <= 0)
        return 0.0;
    return Clamp01(static_cast<double>(position) / static_cast<double>(duration));
}

LONGLONG DSGFrameLength(double frameRate)
{
    return KorSecondsToRefTime(1.0 / (frameRate > 0.0 ? frameRate : 25.0));
}

LONGLONG DSGWholeFrames(LONGLONG position, double frameRate)
{
    // An unknown rate leaves the position as it is, whereas PositionFromX then falls back to 25
    // frames per second, or 400,000 units a frame.
    if (frameRate > 0.0)
        KorRefTimeTruncate(&position, DSGFrameLength(frameRate));
    return position;
}

int DSGSeekBar::ThumbX(double fraction) const
{
    return rect.X + leftWidth + static_cast<int>(fraction * TrackWidth() + 0.5);
}

Gdiplus::Rect DSGSeekBar::ThumbRect(double fraction, const Gdiplus::Size& thumb) const
{
    return Gdiplus::Rect(ThumbX(fraction) - thumb.Width / 2, rect.Y, thumb.Width, thumb.Height);
}

LONGLONG DSGSeekBar::PositionFromX(int x, int factor, int fineAnchor, LONGLONG duration, double frameRate) const
{
    double d;
    if (factor == 1 || fineAnchor == -1)
        d = x - (rect.X + leftWidth);
    else
        d = static_cast<double>(x - fineAnchor) / factor + fineAnchor - leftWidth - rect.X;
    const int track = TrackWidth();
    // A bar no wider than its caps gives position 0 instead of a division by zero.
    const double fraction = track > 0 ? Clamp01(d / track) : 0.0;
    LONGLONG position = static_cast<LONGLONG>(std::floor(fraction * static_cast<double>(duration) + 0.5));
    KorRefTimeTruncate(&position, DSGFrameLength(frameRate));
    return position;
}

std::vector<int> DSGSeekBar::SegmentMarks(const std::vector<DSGPlayerSegment>& segments, LONGLONG duration) const
{
    std::vector<int> marks;
    LONGLONG sum = 0;
    // The last segment's end is no boundary: lengths of 4, 6 and 10 seconds give marks at 0.2 and
    // 0.5.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        sum += segments[i].stop - segments[i].start;
        marks.push_back(ThumbX(DSGFraction(sum, duration)));
    }
    return marks;
}
