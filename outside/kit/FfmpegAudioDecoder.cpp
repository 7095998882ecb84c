/*
 * Settles a PCM format for compressed audio by opening the codec on the input type, then decodes
 * the samples through one CFfmpegAudioStream, created at the first sample and dropped at the end
 * of the stream or a reset. OutputFormatOf answers the input check, the output offer and the
 * output check alike, so the three agree. StartIfNeeded has to succeed before ProcessSample,
 * DrainStream and StreamEnded, which use the stream without testing it.
 */
#include "FfmpegAudioDecoder.h"

#include <algorithm>
#include <new>

CFfmpegAudioDecoder::CFfmpegAudioDecoder(IUnknown* outer, const FfmpegAudioDecoderKind& kind)
    : CPcmOutputFilter(kind.name, outer, *kind.clsid), m_kind(kind)
{
}

CFfmpegAudioDecoder::~CFfmpegAudioDecoder() = default;

bool CFfmpegAudioDecoder::OutputFormatOf(const AM_MEDIA_TYPE& input, PcmFormat& format)
{
    const AVCodecID codec = m_kind.codecOf(input);
    if (codec == AV_CODEC_ID_NONE || !CFfmpegAudioStream::Probe(AudioStreamSetupOf(input, codec), format))
        return false;
    // The floor of 1 holds even when an override of OutputChannels returns 0.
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

HRESULT CFfmpegAudioDecoder::StartIfNeeded(IMediaSample* first)
{
    if (m_stream)
        return S_OK;
    const AVCodecID codec = m_kind.codecOf(InputType());
    PcmFormat output;
    if (codec == AV_CODEC_ID_NONE || !PcmFormatOf(OutputType(), output))
        return VFW_E_NOT_CONNECTED;
    auto stream = std::make_unique<CFfmpegAudioStream>();
    const HRESULT hr = stream->Open(AudioStreamSetupOf(InputType(), codec), output, DecodingOptions());
    if (FAILED(hr))
        return hr;
    // Reached only once the codec is open; a failure above leaves m_stream empty, so the next call
    // tries again.
    StartOutput(output, first);
    m_receivedData = false;
    m_stream = std::move(stream);
    return S_OK;
}

HRESULT CFfmpegAudioDecoder::ProcessSample(const BYTE* data, size_t size, std::string& output)
{
    // Set before TakePayload, so a stream whose samples are all dropped still counts as having
    // brought data.
    m_receivedData = true;
    if (!TakePayload(data, size) || size == 0)
        return S_OK;
    return m_stream->Decode(data, size, output);
}

HRESULT CFfmpegAudioDecoder::DrainStream(std::string& output)
{
    return m_stream->Drain(output);
}

void CFfmpegAudioDecoder::StreamEnded()
{
    // Asked before the reset below, because the stream object itself holds the answer.
    if (m_receivedData && !m_stream->DecodedAudio())
        NotifyEvent(EC_ERRORABORT, VFW_E_INVALID_FILE_FORMAT, 0);
    m_stream.reset();
}
