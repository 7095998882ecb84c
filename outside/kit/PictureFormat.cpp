/*
 * Describes uncompressed pictures as media types, reads a memory layout back from such a type, and
 * fills a buffer in that layout from a decoded picture. MakePictureType and PictureLayoutOf share
 * StrideOf, so a type made here reads back with the row length its size was computed from. Convert
 * relies on a layout from PictureLayoutOf and on a buffer of at least its Bytes().
 */
#include "PictureFormat.h"

#include <dvdmedia.h>

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>

namespace {

// Of the first plane.
LONG BytesPerPixel(REFGUID subtype)
{
    return subtype == MEDIASUBTYPE_RGB32 ? 4 : subtype == MEDIASUBTYPE_YUY2 ? 2 : 1;
}

// The rows of the first plane: packed rows are DWORD aligned, planar ones as wide as the picture.
LONG StrideOf(REFGUID subtype, LONG width)
{
    // A YUY2 row 321 pixels wide takes 642 bytes and is padded to 644.
    return subtype == MEDIASUBTYPE_YV12 ? width : (width * BytesPerPixel(subtype) + 3) & ~3;
}

bool TakeLayout(REFGUID subtype, const BITMAPINFOHEADER& bitmap, const RECT& source, PictureLayout& layout)
{
    if ((subtype != MEDIASUBTYPE_YUY2 && subtype != MEDIASUBTYPE_RGB32 && subtype != MEDIASUBTYPE_YV12) ||
        bitmap.biWidth <= 0 || bitmap.biHeight == 0)
        return false;
    layout.subtype = subtype;
    const LONG sourceWidth = source.right - source.left;
    // The rows may be wider than the picture: a biWidth of 736 with a source rectangle 720 wide
    // gives a width of 720 and a YUY2 stride of 1472. An empty or wider rectangle is ignored.
    layout.width = sourceWidth > 0 && sourceWidth <= bitmap.biWidth ? sourceWidth : bitmap.biWidth;
    layout.height = std::abs(bitmap.biHeight);
    layout.stride = StrideOf(subtype, bitmap.biWidth);
    // The sign of biHeight decides the row order for RGB only; the YUV formats are taken as
    // top-down either way.
    layout.bottomUp = subtype == MEDIASUBTYPE_RGB32 && bitmap.biHeight > 0;
    // The chroma planes have half the width, height and stride, so odd sizes cannot be split.
    if (layout.Planar())
        return bitmap.biWidth % 2 == 0 && layout.width % 2 == 0 && layout.height % 2 == 0;
    // Two neighbouring YUY2 pixels share one pair of chroma values.
    return subtype != MEDIASUBTYPE_YUY2 || layout.width % 2 == 0;
}

}  // namespace

CMediaType MakePictureType(REFGUID subtype, LONG width, LONG height, REFERENCE_TIME frameTime, LONG aspectX,
                           LONG aspectY)
{
    BITMAPINFOHEADER bitmap = {};
    bitmap.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.biWidth = width;
    bitmap.biHeight = height;
    bitmap.biPlanes = 1;
    const bool planar = subtype == MEDIASUBTYPE_YV12;
    bitmap.biBitCount = static_cast<WORD>(planar ? 12 : BytesPerPixel(subtype) * 8);
    // The YUV subtypes carry their FOURCC in the GUID's first field.
    bitmap.biCompression = subtype == MEDIASUBTYPE_RGB32 ? BI_RGB : subtype.Data1;
    const LONG lumaBytes = StrideOf(subtype, width) * height;
    bitmap.biSizeImage = static_cast<DWORD>(planar ? lumaBytes * 3 / 2 : lumaBytes);
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    type.lSampleSize = bitmap.biSizeImage;
    // rcSource stays empty in both headers, which TakeLayout reads as the whole bitmap width.
    if (aspectX > 0 && aspectY > 0) {
        VIDEOINFOHEADER2 info = {};
        info.AvgTimePerFrame = frameTime;
        info.dwPictAspectRatioX = static_cast<DWORD>(aspectX);
        info.dwPictAspectRatioY = static_cast<DWORD>(aspectY);
        info.bmiHeader = bitmap;
        type.SetFormat(FORMAT_VideoInfo2, &info, sizeof(info));
    } else {
        VIDEOINFOHEADER info = {};
        info.AvgTimePerFrame = frameTime;
        info.bmiHeader = bitmap;
        type.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
    }
    return type;
}

bool PictureLayoutOf(const AM_MEDIA_TYPE& type, PictureLayout& layout)
{
    if (type.majortype != MEDIATYPE_Video)
        return false;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        return TakeLayout(type.subtype, info->bmiHeader, info->rcSource, layout);
    if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2))
        return TakeLayout(type.subtype, info2->bmiHeader, info2->rcSource, layout);
    return false;
}

CPictureConverter::CPictureConverter() = default;
CPictureConverter::~CPictureConverter() = default;

HRESULT CPictureConverter::Convert(const AVFrame& picture, const PictureLayout& layout, BYTE* out)
{
    const AVPixelFormat target = layout.subtype == MEDIASUBTYPE_RGB32 ? AV_PIX_FMT_BGRA
                                 : layout.Planar()                    ? AV_PIX_FMT_YUV420P
                                                                      : AV_PIX_FMT_YUYV422;
    // sws_getCachedContext reuses the old context or frees it, so m_context gives it up first and
    // then takes whatever comes back.
    SwsContext* context = sws_getCachedContext(m_context.release(), picture.width, picture.height,
                                               static_cast<AVPixelFormat>(picture.format), layout.width, layout.height,
                                               target, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_context.reset(context);
    if (!context)
        return E_FAIL;
    // A bottom-up picture is written from its last row in memory upwards.
    uint8_t* rows[4] = {layout.bottomUp ? out + static_cast<ptrdiff_t>(layout.height - 1) * layout.stride : out};
    // For 640 x 480 RGB32 the first row goes to offset 479 * 2560 = 1226240 and the stride is
    // -2560.
    int strides[4] = {layout.bottomUp ? -layout.stride : layout.stride};
    if (layout.Planar()) {
        // V before U.
        const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(layout.stride) * layout.height;
        // swscale writes U through rows[1] and V through rows[2]; for 320 x 240, V starts at 76800
        // and U at 96000.
        rows[2] = out + lumaBytes;
        rows[1] = rows[2] + lumaBytes / 4;
        strides[1] = strides[2] = layout.stride / 2;
    }
    const int written = sws_scale(context, picture.data, picture.linesize, 0, picture.height, rows, strides);
    return written == layout.height ? S_OK : E_FAIL;
}
