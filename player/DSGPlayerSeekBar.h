// The preview player's seek bar: where the thumb of a position stands, the
// position under the mouse (ten times finer with a key held), the marks of
// the segment boundaries, and frame lengths.
#pragma once

#include "DSGPlayerTypes.h"

#include <vector>

struct DSGSeekBar
{
    Gdiplus::Rect rect;
    // The widths of the left and right caps, outside the track.
    int leftWidth = 0;
    int rightWidth = 0;

    int TrackWidth() const { return rect.Width - leftWidth - rightWidth; }
    // The x of a fraction of the track.
    int ThumbX(double fraction) const;
    // The thumb of that size centred on the fraction's x.
    Gdiplus::Rect ThumbRect(double fraction, const Gdiplus::Size& thumb) const;
    // The position under x, rounded down to whole frames (0 frames per second
    // count as 25). With a factor over 1 and an anchor, the mouse moves the
    // position factor times slower from the anchor on.
    LONGLONG PositionFromX(int x, int factor, int fineAnchor, LONGLONG duration, double frameRate) const;
    // The x of each boundary between segments.
    std::vector<int> SegmentMarks(const std::vector<DSGPlayerSegment>& segments, LONGLONG duration) const;
};

// position / duration within [0, 1]; 0 without a duration.
double DSGFraction(LONGLONG position, LONGLONG duration);
// One frame in 100-ns units; 0 frames per second count as 25.
LONGLONG DSGFrameLength(double frameRate);
// The position rounded down to whole frames when the rate is known.
LONGLONG DSGWholeFrames(LONGLONG position, double frameRate);
