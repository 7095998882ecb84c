#include "FfmpegAudioDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const LONGLONG kUnitsPerSecond = 10000000;

}  // namespace

CFfmpegAudioDecoder::CFfmpegAudioDecoder(IUnknown* outer, const FfmpegAudioDecoderKind& kind)
    : CTransformFilter(kind.name, outer, *kind.clsid), m_kind(kind)
{
}

CFfmpegAudioDecoder::~CFfmpegAudioDecoder() = default;

HRESULT STDMETHODCALLTYPE CFfmpegAudioDecoder::Pause()
{
    {
        CAutoLock lock(m_lock);
        if (m_state == State_Stopped) {
            CAutoLock stream(m_streamLock);
            m_stream.reset();
        }
    }
    return CTransformFilter::Pause();
}

bool CFfmpegAudioDecoder::OutputFormatOf(const AM_MEDIA_TYPE& input, PcmFormat& format)
{
    const AVCodecID codec = m_kind.codecOf(input);
    if (codec == AV_CODEC_ID_NONE || !CFfmpegAudioStream::Probe(AudioStreamSetupOf(input, codec), format))
        return false;
    format.channels = std::max<WORD>(1, OutputChannels(format.channels));
    return true;
}

HRESULT CFfmpegAudioDecoder::CheckInputType(const AM_MEDIA_TYPE& type)
{
    PcmFormat format;
    return OutputFormatOf(type, format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegAudioDecoder::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    PcmFormat format;
    if (position != 0 || !OutputFormatOf(input, format))
        return VFW_S_NO_MORE_ITEMS;
    output = PcmMediaType(format);
    return S_OK;
}

HRESULT CFfmpegAudioDecoder::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    PcmFormat offered, asked;
    const bool same = OutputFormatOf(input, offered) && PcmFormatOf(output, asked) &&
                      asked.sampleRate == offered.sampleRate && asked.channels == offered.channels &&
                      asked.bitsPerSample == offered.bitsPerSample;
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegAudioDecoder::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request)
{
    PcmFormat format;
    if (!PcmFormatOf(output, format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A tenth of a second per buffer.
    const long block = format.BlockAlign();
    request->cbBuffer = std::max(request->cbBuffer, std::max<long>(1, format.sampleRate / 10) * block);
    request->cBuffers = std::max<long>(request->cBuffers, 4);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < block ? E_FAIL : S_OK;
}

HRESULT CFfmpegAudioDecoder::Transform(IMediaSample*, IMediaSample*)
{
    return E_NOTIMPL;
}

HRESULT CFfmpegAudioDecoder::StartIfNeeded(IMediaSample* first)
{
    if (m_stream)
        return S_OK;
    const AVCodecID codec = m_kind.codecOf(InputType());
    if (codec == AV_CODEC_ID_NONE || !PcmFormatOf(OutputType(), m_output))
        return VFW_E_NOT_CONNECTED;
    auto stream = std::make_unique<CFfmpegAudioStream>();
    const HRESULT hr = stream->Open(AudioStreamSetupOf(InputType(), codec), m_output, DecodingOptions());
    if (FAILED(hr))
        return hr;
    REFERENCE_TIME stop = 0;
    if (FAILED(first->GetTime(&m_streamStart, &stop)))
        m_streamStart = 0;
    m_framesOut = 0;
    m_receivedData = false;
    m_stream = std::move(stream);
    return S_OK;
}

HRESULT CFfmpegAudioDecoder::ReceiveSample(IMediaSample* input)
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    HRESULT hr;
    std::string out;
    try {
        hr = StartIfNeeded(input);
        if (FAILED(hr))
            return hr;
        BYTE* data = nullptr;
        hr = input->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const long size = input->GetActualDataLength();
        if (size <= 0)
            return S_OK;
        m_receivedData = true;
        hr = m_stream->Decode(data, static_cast<size_t>(size), out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return FAILED(hr) ? hr : DeliverOutput(out);
}

HRESULT CFfmpegAudioDecoder::EndOfStreamReached()
{
    CAutoLock lock(m_streamLock);
    if (!m_stream || !OutputConnected())
        return S_OK;
    std::string out;
    HRESULT hr;
    try {
        hr = m_stream->Drain(out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr))
        hr = DeliverOutput(out);
    if (m_receivedData && !m_stream->DecodedAudio())
        NotifyEvent(EC_ERRORABORT, VFW_E_INVALID_FILE_FORMAT, 0);
    // The next run starts a new stream.
    m_stream.reset();
    return hr;
}

void CFfmpegAudioDecoder::FlushEnded()
{
    CAutoLock lock(m_streamLock);
    m_stream.reset();
}

HRESULT CFfmpegAudioDecoder::DeliverOutput(const std::string& bytes)
{
    const size_t block = m_output.BlockAlign();
    for (size_t offset = 0; offset < bytes.size();) {
        ComPtr<IMediaSample> sample;
        HRESULT hr = GetDeliveryBuffer(sample.Put());
        if (FAILED(hr))
            return hr;
        BYTE* data = nullptr;
        hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        const size_t room = static_cast<size_t>(sample->GetSize()) / block * block;
        if (room == 0)
            return VFW_E_BUFFER_OVERFLOW;
        const size_t size = std::min(room, bytes.size() - offset);
        std::memcpy(data, bytes.data() + offset, size);
        sample->SetActualDataLength(static_cast<long>(size));
        const LONGLONG frames = static_cast<LONGLONG>(size / block);
        REFERENCE_TIME start = m_streamStart + m_framesOut * kUnitsPerSecond / m_output.sampleRate;
        REFERENCE_TIME stop = m_streamStart + (m_framesOut + frames) * kUnitsPerSecond / m_output.sampleRate;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        m_framesOut += frames;
        offset += size;
        hr = Deliver(sample.Get());
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}
