// Where a picture goes when it is resized into a frame of another size: the
// part of the source taken and the part of the frame it fills, by the resize
// mode (IVideoResizer.h). Sizes and offsets are even.
#pragma once

#include <windows.h>

struct ResizeRect
{
    LONG x = 0, y = 0, width = 0, height = 0;
};

struct ResizeGeometry
{
    ResizeRect source;
    ResizeRect target;  // the rest of the frame is black
};

// The source's display aspect ratio is aspectX : aspectY, or its pixel size
// when either is 0.
ResizeGeometry ResizeGeometryOf(LONG mode, LONG sourceWidth, LONG sourceHeight, LONG aspectX, LONG aspectY,
                                LONG frameWidth, LONG frameHeight);
