// The picture-size rules of the destination video stream: whether the
// resizer stage is needed, and the size that the QVM2 encoder resizes to.
#pragma once

#include <windows.h>

// The source picture as the encoder's input pin reports it.
struct BEPictureSize
{
    LONG width;
    LONG height;
    // The picture aspect ratio; below 1 when unknown.
    LONG aspectX;
    LONG aspectY;
};

// The resizer stays out when the asked size is the picture's size and the
// picture's aspect ratio is that size too (square pixels).
bool BEResizerNeeded(int width, int height, const BEPictureSize& picture);

struct BEEncoderResize
{
    bool on;
    int width;
    int height;
};

// The QVM2 encoder's own resize: the asked size, with keepAspect the height
// following the width by the display ratio (the stream's aspect when both
// values are positive, else the picture's), both rounded to the nearest
// multiple of alignment. Off when asked is false, the asked width is below
// 1, the result is empty or the picture's size; the size is kept then too.
BEEncoderResize BEQvm2ResizeSize(bool asked, int width, int height, bool keepAspect, LONGLONG streamAspectX,
                                 LONGLONG streamAspectY, const BEPictureSize& picture, unsigned alignment);
