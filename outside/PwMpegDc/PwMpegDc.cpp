// "Pellworth MPEG Video Decoder": MPEG-1 and MPEG-2 video decoded by FFmpeg.
// MPEG-1 video comes as the elementary stream or as whole packets, one a
// sample, whose headers it strips; a sample that is no well-formed video
// packet is dropped. A VideoCD sector stream is no video input: it is
// refused. Its second input takes a DVD sub-picture stream; while it is
// connected, the sub-pictures are drawn over the pictures they cover. Pins:
// 0 the video input, 1 the sub-picture input, 2 the output.
#include "FfmpegVideoDecoder.h"
#include "FilterModule.h"
#include "Mpeg1Packet.h"
#include "OutsideFilterClsids.h"
#include "SubpictureDecoder.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <new>

namespace {

// MPEG1VideoCD names the sector stream of a VideoCD file, packs and all: no codec.
AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return AV_CODEC_ID_NONE;
    if (type.subtype == MEDIASUBTYPE_MPEG1Payload || type.subtype == MEDIASUBTYPE_MPEG1Video ||
        type.subtype == MEDIASUBTYPE_MPEG1Packet)
        return AV_CODEC_ID_MPEG1VIDEO;
    if (type.subtype == MEDIASUBTYPE_MPEG2_VIDEO)
        return AV_CODEC_ID_MPEG2VIDEO;
    return AV_CODEC_ID_NONE;
}

const FfmpegVideoDecoderKind kDecoder = {&CLSID_PwMpegVideoDecoder, L"Pellworth MPEG Video Decoder", &CodecOf, true};

// Decodes the sub-pictures it receives into the track; a flush, a stop or
// the end of the connection forgets them.
class CSubpictureInputPin : public CBaseInputPin
{
public:
    CSubpictureInputPin(CBaseFilter* filter, CCritSec& lock, CSubpictureTrack& track)
        : CBaseInputPin(filter, lock, L"Sub-picture"), m_track(track)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Video && type.subtype == MEDIASUBTYPE_DVD_SUBPICTURE
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        HRESULT hr = CBaseInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        CAutoLock lock(m_streamLock);
        BYTE* data = nullptr;
        const long size = sample->GetActualDataLength();
        if (FAILED(sample->GetPointer(&data)) || size <= 0)
            return S_OK;
        REFERENCE_TIME start = 0, stop = 0;
        const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
        std::vector<Subpicture> decoded;
        try {
            if (!m_decoder) {
                auto decoder = std::make_unique<CSubpictureDecoder>();
                hr = decoder->Open();
                if (FAILED(hr))
                    return hr;
                m_decoder = std::move(decoder);
            }
            hr = m_decoder->Decode(data, static_cast<size_t>(size), timed ? start : AV_NOPTS_VALUE, decoded);
            for (Subpicture& subpicture : decoded)
                m_track.Add(std::move(subpicture));
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
        return hr;
    }

    HRESULT STDMETHODCALLTYPE EndFlush() override
    {
        Forget();
        return CBaseInputPin::EndFlush();
    }

    HRESULT Inactive() override
    {
        const HRESULT hr = CBaseInputPin::Inactive();
        Forget();
        return hr;
    }

protected:
    void BreakConnect() override
    {
        Forget();
        CBaseInputPin::BreakConnect();
    }

private:
    void Forget()
    {
        CAutoLock lock(m_streamLock);
        m_decoder.reset();
        m_track.Clear();
    }

    CSubpictureTrack& m_track;
    CCritSec m_streamLock;
    std::unique_ptr<CSubpictureDecoder> m_decoder;
};

class CMpegVideoDecoder : public CFfmpegVideoDecoder
{
public:
    explicit CMpegVideoDecoder(IUnknown* outer)
        : CFfmpegVideoDecoder(outer, kDecoder), m_subpictureInput(this, FilterLock(), m_subpictures)
    {
    }

    int GetPinCount() override { return 3; }

    CBasePin* GetPin(int index) override
    {
        switch (index) {
        case 0:
            return CFfmpegVideoDecoder::GetPin(0);
        case 1:
            return &m_subpictureInput;
        case 2:
            return CFfmpegVideoDecoder::GetPin(1);
        default:
            return nullptr;
        }
    }

protected:
    void DrawOver(BYTE* picture, const PictureLayout& layout, REFERENCE_TIME start) override
    {
        m_subpictures.DrawOver(picture, layout, start);
    }

    bool TakePayload(const BYTE*& data, size_t& size) override
    {
        return InputType().subtype != MEDIASUBTYPE_MPEG1Packet || TakeMpeg1Payload(data, size, Mpeg1Stream::Video);
    }

private:
    CSubpictureTrack m_subpictures;
    CSubpictureInputPin m_subpictureInput;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMpegVideoDecoder, &CreateModuleObject<CMpegVideoDecoder>},
};
const int g_FilterModuleClassCount = 1;
