/*
 * Turns 16-bit PCM samples into encoded packets through BeginStream, Encode and EndStream, and
 * sends them downstream with times. ReceiveSample opens the stream on the first data and encodes
 * whole frames; DeliverPackets then sends each packet alone or gathers it into a batch, and
 * DeliverSample stamps the result from a running frame count. Reaching the end of the input drains
 * the encoder, while a stop or flush abandons it. With continuation on, the stream stays open
 * through all three, so later input goes on in the same output. m_streamLock guards the stream's
 * state, m_tagsLock the tags.
 */
#include "AudioEncoderFilter.h"

#include "AllocatorRequest.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// REFERENCE_TIME counts in units of 100 ns.
const LONGLONG kUnitsPerSecond = 10000000;
// The bytes of joined packets in one sample: about half a second of MP3 at
// 192 kbit/s.
const long kJoinedPacketBytes = 16384;

}  // namespace

CAudioEncoderFilter::CAudioEncoderFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CTransformFilter(name, outer, clsid)
{
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioEncoderParams)
        return GetInterface(static_cast<IAudioEncoderParams*>(this), ppv);
    if (ppv && riid == IID_ISegmentContinuation)
        return GetInterface(static_cast<ISegmentContinuation*>(this), ppv);
    if (ppv && riid == IID_ITagWriter && TakesTags())
        return GetInterface(static_cast<ITagWriter*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::Stop()
{
    const HRESULT hr = CTransformFilter::Stop();
    // The pins are inactive: a sample in progress ends before the lock is ours.
    CAutoLock stream(m_streamLock);
    // With continuation on, the encoder and a batch not yet sent survive the stop; otherwise both
    // are dropped without EndStream.
    if (!m_continuation)
        AbandonLocked();
    return hr;
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::Pause()
{
    {
        CAutoLock lock(m_lock);
        // The encoder is prepared only when leaving the stopped state, and before the base class
        // runs, so a failure here returns with the state unchanged.
        if (m_state == State_Stopped) {
            const HRESULT hr = PrepareEncoder();
            if (FAILED(hr))
                return hr;
        }
    }
    return CTransformFilter::Pause();
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::Unused3()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::SetParameters(LONG* sampleRate, LONG* channels, LONG* bitsPerSample,
                                                             LONG*, LONG*, LONG* bitrate, LONG*, LONG* vbrMode, LONG*,
                                                             LONG*)
{
    if (!sampleRate || !channels || !bitsPerSample || !bitrate)
        return E_POINTER;
    AudioEncoderParams params;
    params.sampleRate = *sampleRate;
    params.channels = *channels;
    params.bitsPerSample = *bitsPerSample;
    params.bitrate = *bitrate;
    params.vbr = vbrMode && *vbrMode == AUDIO_ENCODER_VBR;
    if (params.sampleRate <= 0 || params.channels <= 0 || params.bitsPerSample != 16)
        return E_INVALIDARG;
    // A stream held open by continuation counts as streaming even when the filter is stopped, so
    // parameters are refused then too.
    if (Streaming())
        return VFW_E_WRONG_STATE;
    const HRESULT hr = ApplyParameters(params);
    // S_FALSE reports success with adjusted values, which go back to the caller.
    if (hr == S_FALSE) {
        *sampleRate = params.sampleRate;
        *channels = params.channels;
        *bitrate = params.bitrate;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::SetContinuation(BOOL on)
{
    // Switching this off does not close an open stream; the next stop, flush or end of stream
    // does.
    m_continuation = on != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioEncoderFilter::AddTag(LPCSTR key, LPCSTR value)
{
    if (!key || !value)
        return E_POINTER;
    if (!*key)
        return E_INVALIDARG;
    CAutoLock lock(m_tagsLock);
    try {
        m_tags.Add(key, value);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

CAudioTags CAudioEncoderFilter::Tags()
{
    // The caller gets a copy, so it can read the tags without the lock while AddTag goes on.
    CAutoLock lock(m_tagsLock);
    return m_tags;
}

bool CAudioEncoderFilter::Streaming()
{
    CAutoLock stream(m_streamLock);
    return m_streaming;
}

HRESULT CAudioEncoderFilter::CheckInputFormat(const PcmFormat& input)
{
    return input.bitsPerSample == 16 && (input.channels == 1 || input.channels == 2) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAudioEncoderFilter::CheckInputType(const AM_MEDIA_TYPE& type)
{
    PcmFormat format;
    if (!PcmFormatOf(type, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A stream that goes on takes the input it began with.
    {
        CAutoLock stream(m_streamLock);
        if (m_streaming && format != m_input)
            return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return CheckInputFormat(format);
}

HRESULT CAudioEncoderFilter::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    PcmFormat format;
    if (position != 0 || !PcmFormatOf(input, format))
        return VFW_S_NO_MORE_ITEMS;
    const HRESULT hr = GetOutputFormat(format, output);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CAudioEncoderFilter::DecideBufferSize(const AM_MEDIA_TYPE&, IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request)
{
    PcmFormat input;
    if (!PcmFormatOf(InputType(), input))
        return VFW_E_NOT_CONNECTED;
    const long packet = MaxPacketSize(input);
    // A buffer must hold a full batch as well as the largest single packet, or DeliverSample would
    // refuse it with VFW_E_BUFFER_OVERFLOW.
    const long size = PacketsJoin() ? std::max(packet, kJoinedPacketBytes) : packet;
    return RequestBuffers(allocator, request, size, 8, size);
}

HRESULT CAudioEncoderFilter::Transform(IMediaSample*, IMediaSample*)
{
    return E_NOTIMPL;
}

HRESULT CAudioEncoderFilter::StartIfNeeded(std::vector<EncodedPacket>& packets)
{
    if (m_streaming)
        return S_OK;
    if (!PcmFormatOf(InputType(), m_input))
        return VFW_E_NOT_CONNECTED;
    DWORD rate = 0;
    const HRESULT hr = BeginStream(m_input, rate, packets);
    if (FAILED(hr))
        return hr;
    // Packet frames are counted at the rate BeginStream reports, which may differ from the
    // input's; 0 means the input's rate.
    m_timeRate = rate != 0 ? rate : m_input.sampleRate;
    m_framesOut = 0;
    m_partialFrame.clear();
    m_joined.clear();
    m_joinedFrames = 0;
    // Set last, so that after a failed BeginStream the next sample tries again.
    m_streaming = true;
    return S_OK;
}

// The caller holds m_streamLock.
void CAudioEncoderFilter::AbandonLocked()
{
    if (!m_streaming)
        return;
    AbandonStream();
    m_streaming = false;
    m_joined.clear();
    m_joinedFrames = 0;
}

HRESULT CAudioEncoderFilter::ReceiveSample(IMediaSample* input)
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    BYTE* data = nullptr;
    HRESULT hr = input->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const long size = input->GetActualDataLength();
    std::vector<EncodedPacket> packets;
    try {
        hr = StartIfNeeded(packets);
        if (FAILED(hr))
            return hr;
        // A frame cut between two samples is joined first.
        std::string bytes;
        // In 16-bit stereo a frame has 4 bytes, so a 10-byte sample gives two frames and leaves 2
        // bytes in m_partialFrame for the next sample. With no whole frame Encode is skipped, but
        // packets from StartIfNeeded still go out.
        const size_t whole = TakeWholeFrames(m_partialFrame, data, size, m_input.BlockAlign(), bytes);
        if (whole > 0)
            hr = Encode(reinterpret_cast<const BYTE*>(bytes.data()), whole, packets);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return FAILED(hr) ? hr : DeliverPackets(packets);
}

HRESULT CAudioEncoderFilter::EndOfStreamReached()
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    if (!m_streaming)
        return S_OK;
    // The encoder stays open for the next input, but packets it has already finished are sent now
    // instead of waiting for the batch to fill.
    if (m_continuation)
        return DeliverJoined();
    std::vector<EncodedPacket> packets;
    HRESULT hr;
    try {
        hr = EndStream(packets);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr))
        hr = DeliverPackets(packets);
    if (SUCCEEDED(hr))
        hr = DeliverJoined();
    // The stream is closed whatever the outcome, so input after a failure begins a new one.
    m_streaming = false;
    m_joined.clear();
    m_joinedFrames = 0;
    return hr;
}

void CAudioEncoderFilter::FlushEnded()
{
    CAutoLock lock(m_streamLock);
    if (!m_continuation)
        AbandonLocked();
}

HRESULT CAudioEncoderFilter::DeliverPackets(const std::vector<EncodedPacket>& packets)
{
    for (const EncodedPacket& packet : packets) {
        // Packets without frames, such as headers, and a packet that replaces the first one need
        // samples of their own.
        const bool joins = PacketsJoin() && packet.frames > 0 && !packet.replacesFirst;
        HRESULT hr = S_OK;
        // The batch goes out first, either to keep the packets in order or because it is full:
        // with 16000 bytes held, a packet of 418 would make 16418, over 16384, so it starts a new
        // batch.
        if (!joins || m_joined.size() + packet.data.size() > static_cast<size_t>(kJoinedPacketBytes))
            hr = DeliverJoined();
        if (hr == S_OK && joins) {
            try {
                m_joined += packet.data;
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
            m_joinedFrames += packet.frames;
        } else if (hr == S_OK) {
            hr = DeliverSample(packet.data, packet.frames, packet.replacesFirst);
        }
        // S_FALSE, with which a DirectShow receiver declines further data, ends the loop just as
        // an error does.
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CAudioEncoderFilter::DeliverJoined()
{
    if (m_joined.empty())
        return S_OK;
    const HRESULT hr = DeliverSample(m_joined, m_joinedFrames, false);
    // Emptied even when delivery failed, so the same packets are not sent twice.
    m_joined.clear();
    m_joinedFrames = 0;
    return hr;
}

HRESULT CAudioEncoderFilter::DeliverSample(const std::string& bytes, LONGLONG frames, bool preroll)
{
    ComPtr<IMediaSample> sample;
    HRESULT hr = GetDeliveryBuffer(sample.Put());
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    if (bytes.size() > static_cast<size_t>(sample->GetSize()))
        return VFW_E_BUFFER_OVERFLOW;
    std::memcpy(data, bytes.data(), bytes.size());
    sample->SetActualDataLength(static_cast<long>(bytes.size()));
    LONGLONG first = m_framesOut;
    LONGLONG last = m_framesOut + frames;
    // Both times come from the total frame count, so rounding does not add up and each start
    // equals the previous stop. At 44100 Hz, 1152 frames end at 261224 and 3456 at 783673, where
    // three rounded durations would give 783672.
    REFERENCE_TIME start = first * kUnitsPerSecond / m_timeRate;
    REFERENCE_TIME stop = last * kUnitsPerSecond / m_timeRate;
    sample->SetTime(&start, &stop);
    sample->SetMediaTime(&first, &last);
    sample->SetSyncPoint(TRUE);
    // The preroll flag carries replacesFirst to the receiver.
    sample->SetPreroll(preroll ? TRUE : FALSE);
    m_framesOut = last;
    return Deliver(sample.Get());
}
