/*
 * Offers one YUY2 output type whose picture size and frame time come from the compressed input
 * type, and fills each output sample with zeros. GetOutputType takes the figures from PictureOf
 * and stores the picture's bytes in lSampleSize; DecideBufferSize makes the buffers at least that
 * large. The data of the input samples is not looked at.
 */
#include "StandInDecoder.h"

#include <dvdmedia.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG kDefaultWidth = 320;
constexpr LONG kDefaultHeight = 240;
// In units of 100 ns: 400000 is 40 ms, or 25 pictures a second.
constexpr REFERENCE_TIME kDefaultFrameTime = 400000;

struct Picture
{
    LONG width = kDefaultWidth;
    LONG height = kDefaultHeight;
    REFERENCE_TIME frameTime = kDefaultFrameTime;
};

// The picture size of a compressed video type, from whichever header it carries.
Picture PictureOf(const AM_MEDIA_TYPE& type)
{
    Picture picture;
    const BITMAPINFOHEADER* bitmap = nullptr;
    REFERENCE_TIME frameTime = 0;
    // The MPEG-1 and MPEG-2 format blocks begin with a VIDEOINFOHEADER and a VIDEOINFOHEADER2, so
    // their common part can be read as those.
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo)) {
        bitmap = &info->bmiHeader;
        frameTime = info->AvgTimePerFrame;
    } else if (const auto* mpeg1 = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_MPEGVideo)) {
        bitmap = &mpeg1->bmiHeader;
        frameTime = mpeg1->AvgTimePerFrame;
    } else if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2)) {
        bitmap = &info2->bmiHeader;
        frameTime = info2->AvgTimePerFrame;
    } else if (const auto* mpeg2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_MPEG2Video)) {
        bitmap = &mpeg2->bmiHeader;
        frameTime = mpeg2->AvgTimePerFrame;
    }
    // A negative biHeight marks top-down rows: -480 gives a height of 480. Size and frame time
    // fall back to their defaults independently of each other.
    if (bitmap && bitmap->biWidth > 0 && bitmap->biHeight != 0) {
        picture.width = bitmap->biWidth;
        picture.height = std::abs(bitmap->biHeight);
    }
    if (frameTime > 0)
        picture.frameTime = frameTime;
    return picture;
}

}  // namespace

// The kind is kept by reference and must outlive the filter.
CStandInDecoder::CStandInDecoder(IUnknown* outer, const StandInDecoderKind& kind)
    : CTransformFilter(kind.name, outer, *kind.clsid), m_kind(kind)
{
}

HRESULT CStandInDecoder::CheckInputType(const AM_MEDIA_TYPE& type)
{
    return m_kind.accepts(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CStandInDecoder::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    output.Clear();
    output.bFixedSizeSamples = TRUE;
    const Picture picture = PictureOf(input);
    VIDEOINFOHEADER info = {};
    info.AvgTimePerFrame = picture.frameTime;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = MEDIASUBTYPE_YUY2.Data1;
    // Two bytes a pixel: 320 x 240 gives 153600.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(picture.width * picture.height * 2);
    output.majortype = MEDIATYPE_Video;
    output.subtype = MEDIASUBTYPE_YUY2;
    output.lSampleSize = info.bmiHeader.biSizeImage;
    return output.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
}

HRESULT CStandInDecoder::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                          ALLOCATOR_PROPERTIES* request)
{
    const LONG size = output.lSampleSize;
    request->cBuffers = std::max<LONG>(request->cBuffers, 4);
    request->cbBuffer = std::max<LONG>(request->cbBuffer, size);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // The allocator may grant less than was asked for; buffers too small for one picture are
    // refused.
    return actual.cbBuffer < size ? E_FAIL : S_OK;
}

HRESULT CStandInDecoder::Transform(IMediaSample*, IMediaSample* output)
{
    BYTE* buffer = nullptr;
    const HRESULT hr = output->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    // The whole buffer is zeroed and reported as used, even where it is larger than the picture.
    const LONG length = output->GetSize();
    std::memset(buffer, 0, length);
    return output->SetActualDataLength(length);
}
