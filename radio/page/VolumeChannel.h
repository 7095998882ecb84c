// The volume slider's channel: vertical grey strips that darken from left
// to right.
#pragma once

#include <afxwin.h>

#include <vector>

struct VolumeStrip
{
    CRect rect;
    COLORREF colour;
};

// 20 strips, or one per pixel when the channel is narrower (at least one);
// each the width divided by their number, the last reaching the right
// edge. The grey starts at 200 and falls by 73/n per strip, in 1/256 steps.
std::vector<VolumeStrip> VolumeChannelStrips(const CRect& channel);
