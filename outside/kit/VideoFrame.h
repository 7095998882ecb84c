// Uncompressed pictures as the video decoders deliver them and the video
// processing filters take them: YUY2, YV12, I420, RGB24 and RGB32 in a
// VIDEOINFOHEADER or VIDEOINFOHEADER2; their planes as libswscale takes them,
// the copying of a picture between two layouts, and black.
#pragma once

#include "DShowMediaType.h"

#include <cstdint>

struct VideoFrameFormat
{
    GUID subtype = GUID_NULL;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;        // bytes from one row of the first plane to the next
    bool bottomUp = false;  // RGB whose last row comes first in memory
    REFERENCE_TIME frameTime = 0;
    // The picture aspect ratio of a VIDEOINFOHEADER2; 0 when the type gives none.
    LONG aspectX = 0;
    LONG aspectY = 0;
    DWORD interlaceFlags = 0;

    LONG Bytes() const;
};

bool IsVideoFrameSubtype(REFGUID subtype);
// The format of such a type (rows as wide as the bitmap header says, the
// picture as wide as its source rectangle when it has one); false otherwise.
bool VideoFrameFormatOf(const AM_MEDIA_TYPE& type, VideoFrameFormat& format);
// A format of the subtype and size with rows as narrow as they may be.
VideoFrameFormat PackedVideoFrameFormat(REFGUID subtype, LONG width, LONG height, REFERENCE_TIME frameTime);
// A VIDEOINFOHEADER type of a format; a VIDEOINFOHEADER2 one when it has an aspect ratio.
CMediaType VideoFrameType(const VideoFrameFormat& format);

// The planes of a picture in memory, top row first, U before V.
struct VideoPlanes
{
    int count = 0;
    uint8_t* data[3] = {};
    int stride[3] = {};
    int rowBytes[3] = {};
    int rows[3] = {};
    int pixelBytes[3] = {};  // of a pixel of the plane (a YUY2 pixel pair counts two)
};
VideoPlanes PlanesOf(const VideoFrameFormat& format, BYTE* data);
// The planes from pixel (x, y) on, both even.
VideoPlanes PlanesFrom(const VideoFrameFormat& format, BYTE* data, LONG x, LONG y);
// FFmpeg's pixel format of the subtype (an AVPixelFormat).
int PixelFormatOf(REFGUID subtype);

// Copies the picture between two formats of the same subtype and size.
void CopyPicture(const VideoFrameFormat& from, const BYTE* source, const VideoFrameFormat& to, BYTE* target);
// Makes the whole picture black.
void FillBlack(const VideoFrameFormat& format, BYTE* data);
