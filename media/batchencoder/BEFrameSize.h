// The sizes a writer computes: the split size of a file and the frame size
// of an encoded video stream.
#pragma once

#include "DSLibStreamInfo.h"

// Megabytes to bytes: 0 below 1; up to 4 less 300 KB of room; from 5 on 99 %.
LONGLONG BESplitSizeToBytes(LONGLONG megabytes);

struct BEFrameSize
{
    long width;
    long height;
    bool resize;
};

// The frame size for a requested width and height. With keepAspect and a
// source record (null when the pin told nothing) that has an aspect, the
// height follows the width at the display aspect (aspectX:aspectY when both
// are set, else the record's). Both are rounded to the nearest multiple of
// alignment. With a record, resize tells whether the result differs from
// the source's size; without, it is true unless a kept aspect had no width.
BEFrameSize BEFitFrameSize(long width, long height, const DSLibVideoStreamInfo* source, bool keepAspect,
                           LONGLONG aspectX, LONGLONG aspectY, long alignment);
