/*
 * Recognises the uncompressed video types an encoder accepts and scales their pictures into the
 * encoder's frames. EncoderInputLayoutOf turns a media type into an EncoderInputLayout, and
 * Convert derives plane pointers and strides from that layout. Convert gets no buffer length, so
 * the picture must hold at least Bytes() bytes.
 */
#include "EncoderInput.h"

#include <dvdmedia.h>

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>

namespace {

struct InputFormat
{
    const GUID* subtype;
    AVPixelFormat format;
    LONG bitsPerPixel;  // of the first plane
};

// Eight bits in the first plane also mark a format as planar in TakeLayout.
const InputFormat kInputFormats[] = {
    {&MEDIASUBTYPE_YUY2, AV_PIX_FMT_YUYV422, 16}, {&MEDIASUBTYPE_YV12, AV_PIX_FMT_YUV420P, 8},
    {&MEDIASUBTYPE_IYUV, AV_PIX_FMT_YUV420P, 8},  {&MEDIASUBTYPE_RGB24, AV_PIX_FMT_BGR24, 24},
    {&MEDIASUBTYPE_RGB32, AV_PIX_FMT_BGRA, 32},
};

// I420 has no subtype constant of its own.
const GUID kSubtypeI420 = {0x30323449, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

const InputFormat* FormatOf(REFGUID subtype)
{
    // I420 and IYUV both store Y, U, V in that order, so I420 borrows the IYUV entry; index 2 must
    // stay that entry when the table changes.
    if (subtype == kSubtypeI420)
        return &kInputFormats[2];
    for (const InputFormat& format : kInputFormats)
        if (*format.subtype == subtype)
            return &format;
    return nullptr;
}

bool TakeLayout(REFGUID subtype, const BITMAPINFOHEADER& bitmap, REFERENCE_TIME frameTime, EncoderInputLayout& layout)
{
    const InputFormat* format = FormatOf(subtype);
    // The sign of biHeight gives the row order, not the size; it is read again for bottomUp.
    const LONG height = std::abs(bitmap.biHeight);
    if (!format || bitmap.biWidth <= 0 || height == 0 || bitmap.biWidth % 2 || height % 2)
        return false;
    layout.format = format->format;
    layout.width = bitmap.biWidth;
    layout.height = height;
    // Six RGB24 pixels take 144 bits, or 18 bytes; (144 + 31) / 32 * 4 rounds the row up to 20.
    const LONG rowBits = bitmap.biWidth * format->bitsPerPixel;
    // Packed rows are DWORD aligned; the planar formats' rows are as wide as the picture.
    layout.stride = format->bitsPerPixel == 8 ? bitmap.biWidth : ((rowBits + 31) / 32) * 4;
    layout.bottomUp = (format->format == AV_PIX_FMT_BGR24 || format->format == AV_PIX_FMT_BGRA) && bitmap.biHeight > 0;
    layout.vBeforeU = subtype == MEDIASUBTYPE_YV12;
    layout.frameTime = frameTime;
    return true;
}

}  // namespace

LONG EncoderInputLayout::Bytes() const
{
    // The two chroma planes add half the luma: 640x480 gives 307200 * 3 / 2 = 460800.
    return format == AV_PIX_FMT_YUV420P ? stride * height * 3 / 2 : stride * height;
}

bool EncoderInputLayoutOf(const AM_MEDIA_TYPE& type, EncoderInputLayout& layout)
{
    if (type.majortype != MEDIATYPE_Video)
        return false;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        return TakeLayout(type.subtype, info->bmiHeader, info->AvgTimePerFrame, layout);
    if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2))
        return TakeLayout(type.subtype, info2->bmiHeader, info2->AvgTimePerFrame, layout);
    return false;
}

CEncoderInputConverter::CEncoderInputConverter() = default;
CEncoderInputConverter::~CEncoderInputConverter() = default;

HRESULT CEncoderInputConverter::Convert(const BYTE* picture, const EncoderInputLayout& layout, AVFrame& frame)
{
    // The call reuses the old context if the parameters match and otherwise frees it, so ownership
    // is released first. On failure the old context is gone too, and m_context ends up null.
    SwsContext* context = sws_getCachedContext(m_context.release(), layout.width, layout.height, layout.format,
                                               frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                               SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_context.reset(context);
    if (!context)
        return E_FAIL;
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    if (layout.format == AV_PIX_FMT_YUV420P) {
        const LONG lumaBytes = layout.stride * layout.height;
        const LONG chromaBytes = lumaBytes / 4;
        planes[0] = picture;
        // The plane array is in Y, U, V order, so for YV12 the first chroma plane in memory goes
        // to slot 2.
        planes[layout.vBeforeU ? 2 : 1] = picture + lumaBytes;
        planes[layout.vBeforeU ? 1 : 2] = picture + lumaBytes + chromaBytes;
        strides[0] = layout.stride;
        strides[1] = strides[2] = layout.stride / 2;
    } else if (layout.bottomUp) {
        // Starting at the last stored row with a negative stride makes the scaler read the picture
        // from its top.
        planes[0] = picture + static_cast<ptrdiff_t>(layout.stride) * (layout.height - 1);
        strides[0] = -layout.stride;
    } else {
        planes[0] = picture;
        strides[0] = layout.stride;
    }
    const int rows = sws_scale(context, planes, strides, 0, layout.height, frame.data, frame.linesize);
    return rows > 0 ? S_OK : E_FAIL;
}
