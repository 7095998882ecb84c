/*
 * Turns DirectShow media types into a plain description of an uncompressed picture and back, and
 * works out from that description where each plane and row lies in a buffer. The row width in
 * bytes comes from one rounding rule, shared by the reading of a type and the making of a packed
 * format, so sizes and addresses agree. PlanesOf hides the differences of layout: it turns
 * bottom-up RGB over with a negative stride and puts U before V whichever is stored first. Copying
 * and cropping are built on it, while blackening walks the buffer directly because padding and
 * plane order do not matter there.
 */
#include "VideoFrame.h"

#include <dvdmedia.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// {32315659-0000-0010-8000-00AA00389B71} and {30323449-...}: YV12 and I420.
const GUID kYv12 = {0x32315659, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kI420 = {0x30323449, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool IsPlanar(REFGUID subtype)
{
    return subtype == kYv12 || subtype == kI420;
}

// For the planar subtypes this is the size of a luma sample, so width times this gives a row of
// the first plane and not the average size of a pixel. Callers also use "3 or more" as the test
// for RGB.
LONG BytesPerPixel(REFGUID subtype)
{
    if (subtype == MEDIASUBTYPE_RGB32)
        return 4;
    if (subtype == MEDIASUBTYPE_RGB24)
        return 3;
    return subtype == MEDIASUBTYPE_YUY2 ? 2 : 1;
}

// RGB rows are rounded up to a multiple of 4 bytes, as Windows bitmaps require: 5 pixels of RGB24
// take 15 bytes and get a stride of 16. YUY2 and planar rows get no padding beyond the bitmap
// width.
LONG StrideOf(REFGUID subtype, LONG bitmapWidth)
{
    const LONG bytes = bitmapWidth * BytesPerPixel(subtype);
    return subtype == MEDIASUBTYPE_RGB24 || subtype == MEDIASUBTYPE_RGB32 ? (bytes + 3) & ~3 : bytes;
}

// Fills everything but the aspect ratio and interlace flags, which the caller sets. A false result
// can leave the format partly written, since the evenness check comes last.
bool TakeFormat(const AM_MEDIA_TYPE& type, const BITMAPINFOHEADER& bitmap, const RECT& source, REFERENCE_TIME frameTime,
                VideoFrameFormat& format)
{
    if (!IsVideoFrameSubtype(type.subtype) || bitmap.biWidth <= 0 || bitmap.biHeight == 0)
        return false;
    format.subtype = type.subtype;
    const LONG sourceWidth = source.right - source.left;
    // Decoders may pad rows by giving a wider bitmap and marking the picture with the source
    // rectangle: a bitmap width of 736 with a source width of 720 gives width 720 and, in YV12,
    // stride 736. An empty or too wide rectangle is ignored.
    format.width = sourceWidth > 0 && sourceWidth <= bitmap.biWidth ? sourceWidth : bitmap.biWidth;
    format.height = std::abs(bitmap.biHeight);
    format.stride = StrideOf(type.subtype, bitmap.biWidth);
    // In RGB a positive height means that the bottom row is stored first. The sign has no such
    // meaning for YUV, which is top-down either way.
    format.bottomUp = BytesPerPixel(type.subtype) >= 3 && bitmap.biHeight > 0;
    format.frameTime = frameTime;
    // A YUY2 pixel pair shares its chroma, so the width must be even; planar chroma is halved in
    // both directions, so the height must be even too. RGB is accepted at odd sizes.
    const bool evenSize = format.width % 2 == 0 && (!IsPlanar(type.subtype) || format.height % 2 == 0);
    return BytesPerPixel(type.subtype) >= 3 || evenSize;
}

}  // namespace

// Planar pictures add two quarter-size chroma planes: stride 720 and height 480 give 345600 + 2 *
// 360 * 240 = 518400 bytes.
LONG VideoFrameFormat::Bytes() const
{
    return IsPlanar(subtype) ? stride * height + 2 * (stride / 2) * (height / 2) : stride * height;
}

bool IsVideoFrameSubtype(REFGUID subtype)
{
    return subtype == MEDIASUBTYPE_YUY2 || subtype == kYv12 || subtype == kI420 || subtype == MEDIASUBTYPE_RGB24 ||
           subtype == MEDIASUBTYPE_RGB32;
}

// A VIDEOINFOHEADER leaves the aspect and interlace fields as the caller passed them, so pass a
// freshly constructed format to get zeros there.
bool VideoFrameFormatOf(const AM_MEDIA_TYPE& type, VideoFrameFormat& format)
{
    if (type.majortype != MEDIATYPE_Video)
        return false;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        return TakeFormat(type, info->bmiHeader, info->rcSource, info->AvgTimePerFrame, format);
    if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2)) {
        format.aspectX = static_cast<LONG>(info2->dwPictAspectRatioX);
        format.aspectY = static_cast<LONG>(info2->dwPictAspectRatioY);
        format.interlaceFlags = info2->dwInterlaceFlags;
        return TakeFormat(type, info2->bmiHeader, info2->rcSource, info2->AvgTimePerFrame, format);
    }
    return false;
}

VideoFrameFormat PackedVideoFrameFormat(REFGUID subtype, LONG width, LONG height, REFERENCE_TIME frameTime)
{
    VideoFrameFormat format;
    format.subtype = subtype;
    format.width = width;
    format.height = height;
    format.stride = StrideOf(subtype, width);
    format.bottomUp = BytesPerPixel(subtype) >= 3;
    format.frameTime = frameTime;
    return format;
}

CMediaType VideoFrameType(const VideoFrameFormat& format)
{
    VIDEOINFOHEADER2 info = {};
    info.AvgTimePerFrame = format.frameTime;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The bitmap width is derived from the stride so that reading the type back yields the same
    // stride. RGB24 of width 3 has stride 12 and is written as bitmap width 4; the source
    // rectangle set below then keeps the true width of 3.
    info.bmiHeader.biWidth = format.stride / BytesPerPixel(format.subtype);
    info.bmiHeader.biHeight = format.bottomUp ? format.height : -format.height;
    if (BytesPerPixel(format.subtype) < 3)
        info.bmiHeader.biHeight = format.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(IsPlanar(format.subtype) ? 12 : BytesPerPixel(format.subtype) * 8);
    // For the YUV subtypes the first field of the GUID is the FOURCC itself, which is what
    // biCompression holds for them.
    info.bmiHeader.biCompression = BytesPerPixel(format.subtype) >= 3 ? BI_RGB : format.subtype.Data1;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(format.Bytes());
    if (info.bmiHeader.biWidth != format.width) {
        info.rcSource = {0, 0, format.width, format.height};
        info.rcTarget = info.rcSource;
    }
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = format.subtype;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    type.lSampleSize = info.bmiHeader.biSizeImage;
    // Only VIDEOINFOHEADER2 has room for an aspect ratio. Without one the same values go into the
    // older and more widely accepted header.
    if (format.aspectX > 0 && format.aspectY > 0) {
        info.dwPictAspectRatioX = static_cast<DWORD>(format.aspectX);
        info.dwPictAspectRatioY = static_cast<DWORD>(format.aspectY);
        type.SetFormat(FORMAT_VideoInfo2, &info, sizeof(info));
        return type;
    }
    VIDEOINFOHEADER plain = {};
    plain.rcSource = info.rcSource;
    plain.rcTarget = info.rcTarget;
    plain.AvgTimePerFrame = info.AvgTimePerFrame;
    plain.bmiHeader = info.bmiHeader;
    type.SetFormat(FORMAT_VideoInfo, &plain, sizeof(plain));
    return type;
}

// The planes point into data, which stays the caller's. The buffer must hold at least
// format.Bytes() bytes.
VideoPlanes PlanesOf(const VideoFrameFormat& format, BYTE* data)
{
    VideoPlanes planes;
    if (!IsPlanar(format.subtype)) {
        planes.count = 1;
        const bool reversed = format.bottomUp;
        // Starts at the last stored row, which is the top of the picture, and steps backwards:
        // with height 480 the first address is data + 479 * stride.
        planes.data[0] = reversed ? data + static_cast<ptrdiff_t>(format.height - 1) * format.stride : data;
        planes.stride[0] = reversed ? -format.stride : format.stride;
        planes.pixelBytes[0] = BytesPerPixel(format.subtype);
        planes.rowBytes[0] = format.width * planes.pixelBytes[0];
        planes.rows[0] = format.height;
        return planes;
    }
    planes.count = 3;
    const LONG chromaStride = format.stride / 2;
    const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(format.stride) * format.height;
    const ptrdiff_t chromaBytes = static_cast<ptrdiff_t>(chromaStride) * (format.height / 2);
    BYTE* first = data + lumaBytes;
    BYTE* second = first + chromaBytes;
    // YV12 keeps V before U.
    planes.data[0] = data;
    planes.data[1] = format.subtype == kYv12 ? second : first;
    planes.data[2] = format.subtype == kYv12 ? first : second;
    planes.stride[0] = format.stride;
    planes.stride[1] = planes.stride[2] = chromaStride;
    planes.rowBytes[0] = format.width;
    planes.rowBytes[1] = planes.rowBytes[2] = format.width / 2;
    planes.rows[0] = format.height;
    planes.rows[1] = planes.rows[2] = format.height / 2;
    planes.pixelBytes[0] = planes.pixelBytes[1] = planes.pixelBytes[2] = 1;
    return planes;
}

// For x = 16 and y = 8 a planar picture moves 16 bytes and 8 rows in luma but 8 bytes and 4 rows
// in chroma; YUY2 moves 32 bytes. Odd values would split a shared chroma sample. The row sizes and
// counts shrink to what remains to the right and below.
VideoPlanes PlanesFrom(const VideoFrameFormat& format, BYTE* data, LONG x, LONG y)
{
    VideoPlanes planes = PlanesOf(format, data);
    for (int p = 0; p < planes.count; ++p) {
        const LONG shift = p == 0 ? 0 : 1;
        const LONG column = (x >> shift) * planes.pixelBytes[p];
        planes.data[p] += static_cast<ptrdiff_t>(y >> shift) * planes.stride[p] + column;
        planes.rowBytes[p] -= column;
        planes.rows[p] -= y >> shift;
    }
    return planes;
}

// FFmpeg names the RGB formats by byte order in memory, hence BGR. YV12 and I420 share one format
// because PlanesOf already orders their planes as U, V.
int PixelFormatOf(REFGUID subtype)
{
    if (subtype == MEDIASUBTYPE_RGB32)
        return AV_PIX_FMT_BGRA;
    if (subtype == MEDIASUBTYPE_RGB24)
        return AV_PIX_FMT_BGR24;
    if (subtype == MEDIASUBTYPE_YUY2)
        return AV_PIX_FMT_YUYV422;
    return IsPlanar(subtype) ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_NONE;
}

// Goes through the signed strides, so it also turns a picture over when only one side is
// bottom-up. The row count is the target's, so the source must have at least as many; the
// const_cast is there for PlanesOf alone, and the source is only read.
void CopyPicture(const VideoFrameFormat& from, const BYTE* source, const VideoFrameFormat& to, BYTE* target)
{
    const VideoPlanes in = PlanesOf(from, const_cast<BYTE*>(source));
    const VideoPlanes out = PlanesOf(to, target);
    for (int p = 0; p < out.count; ++p)
        for (int row = 0; row < out.rows[p]; ++row)
            std::memcpy(out.data[p] + static_cast<ptrdiff_t>(row) * out.stride[p],
                        in.data[p] + static_cast<ptrdiff_t>(row) * in.stride[p],
                        static_cast<size_t>(std::min(in.rowBytes[p], out.rowBytes[p])));
}

// Black in video-range YUV is luma 16 with neutral chroma 128; zero bytes would show as green. Row
// padding is filled as well.
void FillBlack(const VideoFrameFormat& format, BYTE* data)
{
    if (format.subtype == MEDIASUBTYPE_YUY2) {
        for (LONG i = 0; i + 1 < format.Bytes(); i += 2) {
            data[i] = 16;
            data[i + 1] = 128;
        }
        return;
    }
    if (!IsPlanar(format.subtype)) {
        std::memset(data, 0, static_cast<size_t>(format.Bytes()));
        return;
    }
    const ptrdiff_t luma = static_cast<ptrdiff_t>(format.stride) * format.height;
    std::memset(data, 16, static_cast<size_t>(luma));
    std::memset(data + luma, 128, static_cast<size_t>(format.Bytes() - luma));
}
