// The uncompressed pictures that the video decoders deliver: YUY2, RGB32
// stored bottom-up as its positive height says, or planar YV12, in a
// VIDEOINFOHEADER; and their making from FFmpeg's decoded pictures with
// libswscale.
#pragma once

#include "FfmpegDeleter.h"
#include "DShowMediaType.h"

#include <memory>

struct AVFrame;
struct SwsContext;

struct PictureLayout
{
    GUID subtype = GUID_NULL;  // MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32 or MEDIASUBTYPE_YV12
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;        // bytes from one row in memory to the next (of the first plane)
    bool bottomUp = false;  // the picture's last row comes first in memory

    bool Planar() const { return subtype == MEDIASUBTYPE_YV12; }
    // YV12's V and U planes follow its luma, each half as wide and high.
    LONG Bytes() const { return Planar() ? stride * height * 3 / 2 : stride * height; }
};

// A VIDEOINFOHEADER type; a VIDEOINFOHEADER2 one that carries the picture
// aspect ratio when aspectX and aspectY are given.
CMediaType MakePictureType(REFGUID subtype, LONG width, LONG height, REFERENCE_TIME frameTime, LONG aspectX = 0,
                           LONG aspectY = 0);
// The layout of a YUY2, RGB32 or YV12 (even width and height) type with a
// VIDEOINFOHEADER or VIDEOINFOHEADER2 (the rows as wide as the bitmap header
// says, the picture as wide as the source rectangle when it has one); false
// for another type.
bool PictureLayoutOf(const AM_MEDIA_TYPE& type, PictureLayout& layout);

// Turns decoded pictures of any size and pixel format into a layout,
// scaling when the sizes differ.
class CPictureConverter
{
public:
    CPictureConverter();
    ~CPictureConverter();
    CPictureConverter(const CPictureConverter&) = delete;
    CPictureConverter& operator=(const CPictureConverter&) = delete;

    HRESULT Convert(const AVFrame& picture, const PictureLayout& layout, BYTE* out);

private:
    std::unique_ptr<SwsContext, FfmpegDeleter> m_context;
};
