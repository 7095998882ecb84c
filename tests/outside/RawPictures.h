// A short generated clip for the video encoders' tests: four coloured
// quadrants over a moving grain, as BGRA pictures (top row first) and as the
// samples of one uncompressed type.
#pragma once

#include <afx.h>

#include "DShowMediaType.h"

#include <string>
#include <vector>

constexpr LONG kRawWidth = 128;
constexpr LONG kRawHeight = 96;
constexpr REFERENCE_TIME kRawFrameTime = 400000;  // 25 pictures a second

struct RawClip
{
    CMediaType type;
    std::vector<std::string> samples;
    std::vector<std::string> pictures;  // BGRA
};

// Subtypes YUY2, the 4:2:0 planar YV12, I420 and IYUV, RGB24 and RGB32 (bottom-up).
RawClip MakeRawClip(REFGUID subtype, int count);

// The largest difference of a mean colour channel over the four quadrants.
double QuadrantDifference(const std::string& bgra, const std::string& expected, LONG width, LONG height);
