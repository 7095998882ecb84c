/*
 * Settles the media types and buffers of a picture filter, leaving a derived class to name the
 * output format and fill the pixels. Each step derives the formats afresh from the media types
 * instead of storing them, so there is no cached format to keep in step with a reconnection.
 * OutputFormatOf is the single source for both the offered and the accepted output types.
 * Transform checks both buffers against the connected formats before it hands them on.
 */
#include "VideoTransformFilter.h"

#include "AllocatorRequest.h"

CVideoTransformFilter::CVideoTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CTransformFilter(name, outer, clsid)
{
}

HRESULT CVideoTransformFilter::CheckInputType(const AM_MEDIA_TYPE& type)
{
    VideoFrameFormat format;
    return VideoFrameFormatOf(type, format) ? CheckInputFormat(format) : VFW_E_TYPE_NOT_ACCEPTED;
}

// A 720x576 output with aspect 4:3 gives 4 * 576 = 2304 against 3 * 720 = 2160, so its pixels are
// not square and positions 0 and 1 both exist. With square pixels or no aspect ratio only position
// 0 does.
HRESULT CVideoTransformFilter::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    VideoFrameFormat in, out;
    if (position < 0 || !VideoFrameFormatOf(input, in))
        return VFW_S_NO_MORE_ITEMS;
    const HRESULT hr = OutputFormatOf(in, out);
    if (FAILED(hr))
        return hr;
    // Pictures whose pixels are not square are offered with their aspect ratio first, then without.
    const bool withAspect = out.aspectX > 0 && out.aspectY > 0 &&
                            static_cast<LONGLONG>(out.aspectX) * out.height !=
                                static_cast<LONGLONG>(out.aspectY) * out.width;
    if (position > (withAspect ? 1 : 0))
        return VFW_S_NO_MORE_ITEMS;
    VideoFrameFormat packed = PackedVideoFrameFormat(out.subtype, out.width, out.height, out.frameTime);
    if (withAspect && position == 0) {
        packed.aspectX = out.aspectX;
        packed.aspectY = out.aspectY;
    }
    output = VideoFrameType(packed);
    return S_OK;
}

// Stride, row order and aspect ratio are not compared, so the next filter may ask for wider rows.
// TransformPicture must therefore follow the output format it is given and not assume packed rows.
HRESULT CVideoTransformFilter::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    VideoFrameFormat in, offered, asked;
    if (!VideoFrameFormatOf(input, in) || FAILED(OutputFormatOf(in, offered)) || !VideoFrameFormatOf(output, asked))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const bool same = asked.subtype == offered.subtype && asked.width == offered.width &&
                      asked.height == offered.height;
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CVideoTransformFilter::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                                ALLOCATOR_PROPERTIES* request)
{
    VideoFrameFormat format;
    if (!VideoFrameFormatOf(output, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return RequestBuffers(allocator, request, format.Bytes(), 4, format.Bytes());
}

bool CVideoTransformFilter::ConnectedFormats(VideoFrameFormat& input, VideoFrameFormat& output)
{
    return VideoFrameFormatOf(InputType(), input) && VideoFrameFormatOf(OutputType(), output);
}

HRESULT CVideoTransformFilter::Transform(IMediaSample* input, IMediaSample* output)
{
    VideoFrameFormat inFormat, outFormat;
    if (!ConnectedFormats(inFormat, outFormat))
        return VFW_E_NOT_CONNECTED;
    BYTE* in = nullptr;
    BYTE* out = nullptr;
    HRESULT hr = input->GetPointer(&in);
    if (SUCCEEDED(hr))
        hr = output->GetPointer(&out);
    if (FAILED(hr))
        return hr;
    // Derived filters address whole pictures without checking lengths, so a short input or a small
    // output buffer is turned away here.
    if (input->GetActualDataLength() < inFormat.Bytes() || output->GetSize() < outFormat.Bytes())
        return E_INVALIDARG;
    hr = TransformPicture(inFormat, in, outFormat, out);
    if (SUCCEEDED(hr))
        output->SetActualDataLength(outFormat.Bytes());
    return hr;
}
