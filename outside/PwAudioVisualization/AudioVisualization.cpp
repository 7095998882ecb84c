// "PW Visualization": shows sound as pictures. Its input takes integer PCM.
// The video output delivers a 320x240 RGB32 picture of every 40 ms of sound
// (25 frames a second), timed from the stream's first sample; the audio
// output passes the input samples on as they are. Both outputs answer
// IMediaSeeking by asking the pin upstream of the input.
#include "FilterModule.h"
#include "LevelPicture.h"
#include "OutsideFilterClsids.h"
#include "PcmFormat.h"
#include "DShowSeekingPassThrough.h"

#include "DShowFilter.h"
#include "DShowPins.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr LONG kPicturesPerSecond = 25;
// In units of 100 ns: 10000000 / 25 = 400000, which is 40 ms.
constexpr REFERENCE_TIME kPictureTime = 10000000 / kPicturesPerSecond;
// 320 * 240 * 4 = 307200 bytes. The bit rate computed from it, 307200 * 8 * 25 = 61440000, still
// fits a LONG.
constexpr LONG kPictureBytes = kLevelPictureWidth * kLevelPictureHeight * 4;

CMediaType PictureType()
{
    VIDEOINFOHEADER info = {};
    info.AvgTimePerFrame = kPictureTime;
    info.dwBitRate = static_cast<DWORD>(kPictureBytes * 8 * kPicturesPerSecond);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kLevelPictureWidth;
    // A positive height means that the bottom row comes first in memory, the order in which
    // DrawLevelPicture writes.
    info.bmiHeader.biHeight = kLevelPictureHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = kPictureBytes;
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_RGB32;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = kPictureBytes;
    type.SetFormat(FORMAT_VideoInfo, &info, sizeof(info));
    return type;
}

// The format blocks are compared byte for byte, so a type that differs in any header field counts
// as another type. Empty blocks skip the memcmp, as their pointers may be null.
bool SameType(const AM_MEDIA_TYPE& one, const AM_MEDIA_TYPE& other)
{
    return one.majortype == other.majortype && one.subtype == other.subtype && one.formattype == other.formattype &&
           one.cbFormat == other.cbFormat &&
           (!one.cbFormat || std::memcmp(one.pbFormat, other.pbFormat, one.cbFormat) == 0);
}

// CInputPin calls into the filter and the filter owns the pin, so the pin's methods are defined
// after the filter class, where it is complete.
class CAudioVisualization;

class CInputPin : public CBaseInputPin
{
public:
    CInputPin(CAudioVisualization* filter, CCritSec& lock);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CAudioVisualization* m_visualization;
};

// An output whose IMediaSeeking goes upstream; it offers one type.
class COutputPin : public CBaseOutputPin, public CSeekingPassThrough
{
public:
    COutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, CBasePin& input)
        : CBaseOutputPin(filter, lock, name), CSeekingPassThrough(input)
    {
    }

    // IUnknown is inherited twice, through the pin and through IMediaSeeking. These three
    // overrides send both to the pin's own identity and reference count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        return CBaseOutputPin::QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return CBaseOutputPin::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CBaseOutputPin::Release(); }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        CMediaType offered;
        // GetMediaType is virtual, so this compares with the fixed picture type on the video pin
        // and with the input's current type on the audio pin. The test is for S_OK because
        // VFW_S_NO_MORE_ITEMS is a success code too and leaves nothing to compare with.
        return GetMediaType(0, offered) == S_OK && SameType(type, offered) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMediaSeeking)
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        return CBaseOutputPin::QueryPinInterface(riid, ppv);
    }
};

class CVideoPin : public COutputPin
{
public:
    using COutputPin::COutputPin;

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        type = PictureType();
        return S_OK;
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = std::max<LONG>(request->cBuffers, 2);
        request->cbBuffer = std::max<LONG>(request->cbBuffer, kPictureBytes);
        ALLOCATOR_PROPERTIES actual = {};
        const HRESULT hr = allocator->SetProperties(request, &actual);
        // An allocator may succeed and still grant less than was asked for. A smaller buffer has
        // to be refused, since DeliverPicture writes a full picture without looking at the
        // buffer's size.
        return SUCCEEDED(hr) && actual.cbBuffer < kPictureBytes ? E_FAIL : hr;
    }
};

// Passes the input's samples on: its type is the input's.
class CAudioPin : public COutputPin
{
public:
    CAudioPin(CBaseFilter* filter, CCritSec& lock, CBasePin& input)
        : COutputPin(filter, lock, L"Audio", input), m_source(input)
    {
    }

    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        // Until the input is connected there is no type to pass on, so the audio output cannot be
        // connected before it.
        if (position != 0 || !m_source.IsConnected())
            return VFW_S_NO_MORE_ITEMS;
        return type.Set(m_source.ConnectedType());
    }

protected:
    // The input's samples go downstream themselves; the allocator is a formality.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = std::max<LONG>(request->cBuffers, 1);
        request->cbBuffer = std::max<LONG>(request->cbBuffer, 4096);
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }

private:
    CBasePin& m_source;
};

// Runs the stream for all three pins. The input pin forwards its calls here; Receive sends the
// sample to the audio output, collects its PCM and cuts that into pictures for the video output.
// The stream lock covers the format, the start time, the picture count and the pending PCM, and is
// held while samples are delivered downstream.
class CAudioVisualization : public CBaseFilter
{
public:
    explicit CAudioVisualization(IUnknown* outer)
        : CBaseFilter(L"PW Visualization", outer, m_filterLock, CLSID_PwAudioVisualization),
          m_input(std::make_unique<CInputPin>(this, m_filterLock)),
          m_video(std::make_unique<CVideoPin>(this, m_filterLock, L"Video", *m_input)),
          m_audio(std::make_unique<CAudioPin>(this, m_filterLock, *m_input))
    {
    }

    int GetPinCount() override { return 3; }
    CBasePin* GetPin(int index) override
    {
        switch (index) {
        case 0:
            return m_input.get();
        case 1:
            return m_video.get();
        case 2:
            return m_audio.get();
        default:
            return nullptr;
        }
    }

    HRESULT STDMETHODCALLTYPE Stop() override
    {
        // The base stops first, without the stream lock: a Receive waiting downstream holds that
        // lock, and taking it here first would mean waiting for that call before anything had been
        // stopped.
        const HRESULT hr = CBaseFilter::Stop();
        CAutoLock stream(m_streamLock);
        ResetStream();
        return hr;
    }

    // On the streaming thread: the sample goes on as sound, its PCM into pictures.
    HRESULT Receive(IMediaSample* sample)
    {
        CAutoLock stream(m_streamLock);
        // The first sample after a reset fixes the format and the time from which pictures are
        // counted. A sample without a time starts them at 0.
        if (!m_open) {
            if (!PcmFormatOf(m_input->ConnectedType(), m_format))
                return VFW_E_INVALIDMEDIATYPE;
            REFERENCE_TIME start = 0, stop = 0;
            m_start = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : 0;
            m_open = true;
        }
        if (m_audio->IsConnected()) {
            const HRESULT hr = m_audio->Deliver(sample);
            // Anything but S_OK ends the call here, S_FALSE included, before the sample's PCM is
            // collected, so no pictures are made from it.
            if (hr != S_OK)
                return hr;
        }
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        m_pending.append(reinterpret_cast<const char*>(data), static_cast<size_t>(sample->GetActualDataLength()));
        // A sample may complete no picture, one or several. At 44100 Hz a picture takes 1764
        // frames, so a sample of 4000 frames gives two and leaves 472 pending for the next call.
        for (;;) {
            const size_t frames = PictureFrames(m_pictures);
            if (m_pending.size() < frames * m_format.BlockAlign())
                return S_OK;
            const HRESULT hr = DeliverPicture(frames);
            if (FAILED(hr))
                return hr;
        }
    }

    HRESULT EndOfStream()
    {
        CAutoLock stream(m_streamLock);
        HRESULT hr = S_OK;
        // Sound too short for a full picture still gets one, which lasts the usual 40 ms. Bytes
        // short of a whole frame are dropped by the division. The block size is tested before it
        // is divided by, and the picture has to go out before the end of stream does.
        if (m_open && m_format.BlockAlign() && m_pending.size() >= m_format.BlockAlign())
            hr = DeliverPicture(m_pending.size() / m_format.BlockAlign());
        ResetStream();
        for (COutputPin* pin : {static_cast<COutputPin*>(m_video.get()), static_cast<COutputPin*>(m_audio.get())})
            if (pin->IsConnected())
                pin->DeliverEndOfStream();
        return hr;
    }

    // A flush or a new segment starts the pictures anew.
    template <class Call>
    HRESULT ToPeers(Call call)
    {
        // Both peers are called even if the first fails, and the last failure is returned. The
        // stream lock is not taken, so that a BeginFlush can reach a peer in which Receive is
        // waiting with that lock held.
        HRESULT result = S_OK;
        for (COutputPin* pin : {static_cast<COutputPin*>(m_video.get()), static_cast<COutputPin*>(m_audio.get())})
            if (IPin* peer = pin->IsConnected() ? pin->Peer() : nullptr) {
                const HRESULT hr = call(peer);
                if (FAILED(hr))
                    result = hr;
            }
        return result;
    }

    void EndFlushing()
    {
        // Waits for a running Receive to finish before its data is cleared.
        CAutoLock stream(m_streamLock);
        ResetStream();
    }

private:
    // The PCM frames that a picture shows: its share of a second of sound.
    size_t PictureFrames(LONGLONG picture) const
    {
        const LONGLONG rate = m_format.sampleRate;
        // The difference of two rounded-down positions, so rounding errors do not add up. At 11111
        // Hz the pictures take 444, 444, 445, 444 and 445 frames, and 25 of them take exactly
        // 11111.
        return static_cast<size_t>((picture + 1) * rate / kPicturesPerSecond - picture * rate / kPicturesPerSecond);
    }

    HRESULT DeliverPicture(size_t frames)
    {
        const size_t bytes = frames * m_format.BlockAlign();
        // With no video connected the frames are still consumed and counted; otherwise the pending
        // PCM would grow for as long as only the audio output is in use.
        if (m_video->IsConnected()) {
            ComPtr<IMediaSample> picture;
            HRESULT hr = m_video->GetDeliveryBuffer(picture.Put());
            if (FAILED(hr))
                return hr;
            BYTE* pixels = nullptr;
            picture->GetPointer(&pixels);
            DrawLevelPicture(m_format, reinterpret_cast<const BYTE*>(m_pending.data()), frames,
                             reinterpret_cast<uint32_t*>(pixels));
            picture->SetActualDataLength(kPictureBytes);
            // Computed from the count instead of from the previous picture: picture 25 starts 25 *
            // 400000 = 10000000 units, one second, after the first.
            REFERENCE_TIME start = m_start + m_pictures * kPictureTime;
            REFERENCE_TIME stop = start + kPictureTime;
            picture->SetTime(&start, &stop);
            picture->SetSyncPoint(TRUE);
            picture->SetDiscontinuity(m_pictures == 0);
            hr = m_video->Deliver(picture.Get());
            if (FAILED(hr))
                return hr;
        }
        // Reached only when nothing failed; a failed delivery keeps the PCM and the picture
        // number.
        m_pending.erase(0, bytes);
        ++m_pictures;
        return S_OK;
    }

    // The caller holds the stream lock. With m_open false, the next sample reads the format and
    // start time again.
    void ResetStream()
    {
        m_open = false;
        m_pending.clear();
        m_pictures = 0;
        m_start = 0;
    }

    CCritSec m_filterLock;
    CCritSec m_streamLock;
    // Declared ahead of the outputs because they are built from *m_input and the audio pin keeps a
    // reference to it. Members are destroyed in reverse order, so the input outlives both.
    std::unique_ptr<CInputPin> m_input;
    std::unique_ptr<CVideoPin> m_video;
    std::unique_ptr<CAudioPin> m_audio;
    // The stream, under the stream lock.
    bool m_open = false;
    PcmFormat m_format;
    REFERENCE_TIME m_start = 0;
    LONGLONG m_pictures = 0;  // pictures delivered since the stream began
    std::string m_pending;    // PCM not shown yet
};

CInputPin::CInputPin(CAudioVisualization* filter, CCritSec& lock)
    : CBaseInputPin(filter, lock, L"Input"), m_visualization(filter)
{
}

HRESULT CInputPin::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    PcmFormat format;
    return type.majortype == MEDIATYPE_Audio && PcmFormatOf(type, format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT STDMETHODCALLTYPE CInputPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // Only S_OK lets the sample through; any other result, even a success code, goes back to the
    // caller without touching the stream.
    return hr == S_OK ? m_visualization->Receive(sample) : hr;
}

HRESULT STDMETHODCALLTYPE CInputPin::EndOfStream()
{
    const HRESULT hr = CBaseInputPin::EndOfStream();
    return FAILED(hr) ? hr : m_visualization->EndOfStream();
}

HRESULT STDMETHODCALLTYPE CInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    return m_visualization->ToPeers([](IPin* peer) { return peer->BeginFlush(); });
}

HRESULT STDMETHODCALLTYPE CInputPin::EndFlush()
{
    CBaseInputPin::EndFlush();
    // Old sound is cleared before the peers are told that the flush is over, so none of it ends up
    // in the pictures that follow.
    m_visualization->EndFlushing();
    return m_visualization->ToPeers([](IPin* peer) { return peer->EndFlush(); });
}

HRESULT STDMETHODCALLTYPE CInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // Pictures restart at number 0, timed from the first sample of the new segment.
    m_visualization->EndFlushing();
    return m_visualization->ToPeers([&](IPin* peer) { return peer->NewSegment(start, stop, rate); });
}

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAudioVisualization, &CreateModuleObject<CAudioVisualization>},
};
const int g_FilterModuleClassCount = 1;
