// The uncompressed pictures that the video encoders take (YUY2, YV12, I420,
// IYUV, RGB24 and RGB32 in a VIDEOINFOHEADER or VIDEOINFOHEADER2), and their
// conversion with libswscale into the planar pictures an encoder codes.
#pragma once

#include "FfmpegDeleter.h"
#include "DShowMediaType.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <memory>

struct AVFrame;
struct SwsContext;

struct EncoderInputLayout
{
    AVPixelFormat format = AV_PIX_FMT_NONE;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;        // bytes of a row of the first plane
    bool bottomUp = false;  // RGB stored from its last row
    bool vBeforeU = false;  // YV12: the V plane comes first
    REFERENCE_TIME frameTime = 0;

    // The bytes of one picture.
    LONG Bytes() const;
};

// The layout of an uncompressed type of even width and height; false for any other.
bool EncoderInputLayoutOf(const AM_MEDIA_TYPE& type, EncoderInputLayout& layout);

class CEncoderInputConverter
{
public:
    CEncoderInputConverter();
    ~CEncoderInputConverter();
    CEncoderInputConverter(const CEncoderInputConverter&) = delete;
    CEncoderInputConverter& operator=(const CEncoderInputConverter&) = delete;

    // Scales a picture of the layout into the frame (its format and size set,
    // its buffers allocated).
    HRESULT Convert(const BYTE* picture, const EncoderInputLayout& layout, AVFrame& frame);

private:
    std::unique_ptr<SwsContext, FfmpegDeleter> m_context;
};
