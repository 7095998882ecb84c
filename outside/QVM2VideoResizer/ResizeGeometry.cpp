/*
 * Works out which part of a source picture is shown and which part of the frame it fills. Both
 * rectangles start out whole, which is the result for stretching; letterboxing then shrinks the
 * target, and cutting shrinks the source. Both heights are divisors and must not be 0.
 */
#include "ResizeGeometry.h"

#include "IVideoResizer.h"

#include <algorithm>

namespace {

LONG Even(double value)
{
    // Rounds to the nearest even number, odd ones upwards: 5 gives 6.
    return static_cast<LONG>(value / 2 + 0.5) * 2;
}

// The centred part of a length.
void Centre(LONG part, LONG whole, LONG& offset, LONG& length)
{
    length = std::min(part, whole);
    offset = Even((whole - length) / 2.0);
    if (offset + length > whole)
        offset = whole - length;
}

}  // namespace

ResizeGeometry ResizeGeometryOf(LONG mode, LONG sourceWidth, LONG sourceHeight, LONG aspectX, LONG aspectY,
                                LONG frameWidth, LONG frameHeight)
{
    ResizeGeometry geometry;
    geometry.source = {0, 0, sourceWidth, sourceHeight};
    geometry.target = {0, 0, frameWidth, frameHeight};
    // Display width over height of the source and of the frame (square pixels).
    const double source = aspectX > 0 && aspectY > 0 ? static_cast<double>(aspectX) / aspectY
                                                     : static_cast<double>(sourceWidth) / sourceHeight;
    const double frame = static_cast<double>(frameWidth) / frameHeight;
    // 1920x1080 into 640x480: 640 / 1.778 gives 360 rows, 60 down.
    if (mode == VIDEO_RESIZE_LETTERBOX) {
        if (source > frame)
            Centre(Even(frameWidth / source), frameHeight, geometry.target.y, geometry.target.height);
        else
            Centre(Even(frameHeight * source), frameWidth, geometry.target.x, geometry.target.width);
    } else if (mode == VIDEO_RESIZE_CUT || mode == VIDEO_RESIZE_PAN_SCAN) {
        // The source's pixels per display unit, across and down.
        const double pixelAspect = source / (static_cast<double>(sourceWidth) / sourceHeight);
        // 720x576 shown at 16:9 has a pixel aspect of 1.422; for 640x480 the width kept is 576 *
        // 1.333 / 1.422 = 540, from column 90.
        if (source > frame)
            Centre(Even(sourceHeight * frame / pixelAspect), sourceWidth, geometry.source.x, geometry.source.width);
        else
            Centre(Even(sourceWidth * pixelAspect / frame), sourceHeight, geometry.source.y, geometry.source.height);
    }
    return geometry;
}
