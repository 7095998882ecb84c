#include "StandInDecoder.h"

#include <dvdmedia.h>
#include <mmreg.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG kDefaultWidth = 320;
constexpr LONG kDefaultHeight = 240;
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
    if (bitmap && bitmap->biWidth > 0 && bitmap->biHeight != 0) {
        picture.width = bitmap->biWidth;
        picture.height = std::abs(bitmap->biHeight);
    }
    if (frameTime > 0)
        picture.frameTime = frameTime;
    return picture;
}

WAVEFORMATEX PcmOf(const AM_MEDIA_TYPE& type)
{
    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = 2;
    pcm.nSamplesPerSec = 48000;
    if (const auto* wave = FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx)) {
        if (wave->nChannels)
            pcm.nChannels = wave->nChannels;
        if (wave->nSamplesPerSec)
            pcm.nSamplesPerSec = wave->nSamplesPerSec;
    }
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(pcm.nChannels * 2);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    return pcm;
}

}  // namespace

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
    if (!m_kind.video) {
        const WAVEFORMATEX pcm = PcmOf(input);
        output.majortype = MEDIATYPE_Audio;
        output.subtype = MEDIASUBTYPE_PCM;
        output.lSampleSize = pcm.nBlockAlign;
        return output.SetFormat(FORMAT_WaveFormatEx, &pcm, sizeof(pcm));
    }
    const Picture picture = PictureOf(input);
    VIDEOINFOHEADER info = {};
    info.AvgTimePerFrame = picture.frameTime;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = MEDIASUBTYPE_YUY2.Data1;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(picture.width * picture.height * 2);
    output.majortype = MEDIATYPE_Video;
    output.subtype = MEDIASUBTYPE_YUY2;
    output.lSampleSize = info.bmiHeader.biSizeImage;
    return output.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
}

HRESULT CStandInDecoder::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                          ALLOCATOR_PROPERTIES* request)
{
    LONG size = output.lSampleSize;
    if (const auto* wave = FormatBlockAs<WAVEFORMATEX>(output, FORMAT_WaveFormatEx))
        size = static_cast<LONG>(wave->nAvgBytesPerSec / 2);
    request->cBuffers = std::max<LONG>(request->cBuffers, 4);
    request->cbBuffer = std::max<LONG>(request->cbBuffer, size);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < size ? E_FAIL : S_OK;
}

HRESULT CStandInDecoder::Transform(IMediaSample* input, IMediaSample* output)
{
    BYTE* buffer = nullptr;
    HRESULT hr = output->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    LONG length = output->GetSize();
    if (!m_kind.video) {
        // As much silence as the compressed sample lasts.
        const WAVEFORMATEX pcm = PcmOf(InputType());
        REFERENCE_TIME start = 0, stop = 0;
        LONGLONG bytes = pcm.nAvgBytesPerSec / 10;
        if (SUCCEEDED(input->GetTime(&start, &stop)) && stop > start)
            bytes = (stop - start) * pcm.nAvgBytesPerSec / 10000000;
        bytes -= bytes % pcm.nBlockAlign;
        length = static_cast<LONG>(std::min<LONGLONG>(bytes, length));
    }
    std::memset(buffer, 0, length);
    return output->SetActualDataLength(length);
}

