/*
 * Cuts interleaved 16-bit PCM into frames for a libavcodec encoder and collects the packets that
 * come back. The input check and the output type both open a real context through OpenContext, as
 * BeginStream does, so they rest on what the encoder accepts. In a stream, Encode gathers samples
 * in m_pending, EncodeFrame fills and sends one frame, and Receive empties the encoder; EndStream
 * sends the rest and flushes. BeginStream has to succeed before Encode or EndStream, which use
 * m_context unchecked.
 */
#include "FfmpegAudioEncoder.h"

#include "FfmpegCodecStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace {

// The first sample format of the codec's list that the conversion below writes.
AVSampleFormat SampleFormatOf(const AVCodec& codec)
{
    // The codec's own order decides: a list of S32, FLTP, S16 gives FLTP. A null list, or one
    // without a match, gives AV_SAMPLE_FMT_NONE, which OpenContext turns into a refusal.
    for (const AVSampleFormat* format = codec.sample_fmts; format && *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == AV_SAMPLE_FMT_S16 || *format == AV_SAMPLE_FMT_S16P || *format == AV_SAMPLE_FMT_FLTP ||
            *format == AV_SAMPLE_FMT_FLT)
            return *format;
    return AV_SAMPLE_FMT_NONE;
}

// Interleaved 16-bit samples into the frame's format.
void Fill(AVFrame& frame, const int16_t* samples, int frames, int channels)
{
    // Packed formats have one plane in data[0], planar ones a plane per channel. Float samples are
    // divided by 32768, so -32768 becomes -1.0 and 16384 becomes 0.5. The default case relies on
    // SampleFormatOf letting no fifth format through.
    switch (frame.format) {
    case AV_SAMPLE_FMT_S16:
        std::copy(samples, samples + static_cast<ptrdiff_t>(frames) * channels,
                  reinterpret_cast<int16_t*>(frame.data[0]));
        break;
    case AV_SAMPLE_FMT_FLT: {
        auto* out = reinterpret_cast<float*>(frame.data[0]);
        for (int i = 0; i < frames * channels; ++i)
            out[i] = samples[i] / 32768.0f;
        break;
    }
    case AV_SAMPLE_FMT_S16P:
        for (int c = 0; c < channels; ++c) {
            auto* out = reinterpret_cast<int16_t*>(frame.extended_data[c]);
            // Sample i of channel c lies at i * channels + c: in stereo, the right channel's third
            // sample is at 2 * 2 + 1 = 5.
            for (int i = 0; i < frames; ++i)
                out[i] = samples[i * channels + c];
        }
        break;
    default:  // AV_SAMPLE_FMT_FLTP
        for (int c = 0; c < channels; ++c) {
            auto* out = reinterpret_cast<float*>(frame.extended_data[c]);
            for (int i = 0; i < frames; ++i)
                out[i] = samples[i * channels + c] / 32768.0f;
        }
        break;
    }
}

}  // namespace

CFfmpegAudioEncoder::CFfmpegAudioEncoder(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CAudioEncoderFilter(name, outer, clsid)
{
}

CFfmpegAudioEncoder::~CFfmpegAudioEncoder() = default;

HRESULT CFfmpegAudioEncoder::OpenContext(const PcmFormat& input,
                                         std::unique_ptr<AVCodecContext, FfmpegDeleter>& context)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(EncoderName());
    if (!codec)
        return E_FAIL;
    const AVSampleFormat format = SampleFormatOf(*codec);
    if (format == AV_SAMPLE_FMT_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;
    context.reset(avcodec_alloc_context3(codec));
    if (!context)
        return E_OUTOFMEMORY;
    context->sample_rate = static_cast<int>(input.sampleRate);
    context->sample_fmt = format;
    // One tick is one sample frame, so timestamps and packet durations can be counted in frames.
    context->time_base = {1, context->sample_rate};
    av_channel_layout_default(&context->ch_layout, input.channels);
    // The codec's configuration goes into the output type, not into the packets.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Runs after the common fields are set, so a subclass can read or override them, and before
    // avcodec_open2, which takes the options in.
    HRESULT hr = Configure(*context, input);
    if (FAILED(hr))
        return hr;
    // The log level belongs to the whole process, not to this context.
    av_log_set_level(AV_LOG_QUIET);
    const int error = avcodec_open2(context.get(), codec, nullptr);
    // Except for lack of memory, a failed open means that the encoder does not take this rate,
    // channel count or configuration, so it is told as a refused type.
    return error < 0 ? (error == AVERROR(ENOMEM) ? E_OUTOFMEMORY : VFW_E_TYPE_NOT_ACCEPTED) : S_OK;
}

HRESULT CFfmpegAudioEncoder::CheckInputFormat(const PcmFormat& input)
{
    HRESULT hr = CAudioEncoderFilter::CheckInputFormat(input);
    std::unique_ptr<AVCodecContext, FfmpegDeleter> context;
    return FAILED(hr) ? hr : OpenContext(input, context);
}

HRESULT CFfmpegAudioEncoder::GetOutputFormat(const PcmFormat& input, CMediaType& output)
{
    std::unique_ptr<AVCodecContext, FfmpegDeleter> context;
    const HRESULT hr = OpenContext(input, context);
    return FAILED(hr) ? hr : OutputTypeOf(*context, input, output);
}

// Up to 4 channels the 64 KiB floor decides (8192 * 4 * 2 = 65536); 6 channels give 98304 bytes.
long CFfmpegAudioEncoder::MaxPacketSize(const PcmFormat& input)
{
    // Far more than any of the codecs makes of a frame of up to 8192 samples.
    return std::max<long>(64 * 1024, 8192L * input.channels * 2);
}

HRESULT CFfmpegAudioEncoder::BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>&)
{
    AbandonStream();
    HRESULT hr = OpenContext(input, m_context);
    if (FAILED(hr))
        return hr;
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_frame || !m_packet)
        return E_OUTOFMEMORY;
    m_nextPts = 0;
    m_pending.clear();
    timeRate = input.sampleRate;
    return S_OK;
}

HRESULT CFfmpegAudioEncoder::Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets)
{
    const int channels = m_context->ch_layout.nb_channels;
    const auto* samples = reinterpret_cast<const int16_t*>(pcm);
    m_pending.insert(m_pending.end(), samples, samples + frames * channels);
    // A frame_size of 0 means that the codec takes frames of any length; the input is then cut
    // into 1024s.
    const int frameSize = m_context->frame_size > 0 ? m_context->frame_size : 1024;
    const size_t frameSamples = static_cast<size_t>(frameSize) * channels;
    size_t used = 0;
    HRESULT hr = S_OK;
    // With 1152-frame stereo packets, 3000 pending frames are 6000 samples: two rounds use 4608
    // and 1392 stay for the next call. The offset saves moving the buffer after each frame.
    while (SUCCEEDED(hr) && m_pending.size() - used >= frameSamples) {
        hr = EncodeFrame(m_pending.data() + used, frameSize, packets);
        used += frameSamples;
    }
    // A frame whose encoding failed is counted in used as well, so it is removed and not sent
    // again.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(used));
    return hr;
}

HRESULT CFfmpegAudioEncoder::EncodeFrame(const int16_t* samples, int frames, std::vector<EncodedPacket>& packets)
{
    const int channels = m_context->ch_layout.nb_channels;
    // The frame gets a fresh buffer each time, since the encoder may still hold a reference to the
    // previous one.
    av_frame_unref(m_frame.get());
    m_frame->format = m_context->sample_fmt;
    m_frame->sample_rate = m_context->sample_rate;
    m_frame->nb_samples = frames;
    int error = av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout);
    if (error >= 0)
        error = av_frame_get_buffer(m_frame.get(), 0);
    if (error < 0)
        return FfmpegResult(error);
    Fill(*m_frame, samples, frames, channels);
    // Counts sample frames from the start of the stream: 0, 1024, 2048 for a codec of 1024.
    m_frame->pts = m_nextPts;
    m_nextPts += frames;
    error = avcodec_send_frame(m_context.get(), m_frame.get());
    return error < 0 ? FfmpegResult(error) : Receive(packets);
}

HRESULT CFfmpegAudioEncoder::Receive(std::vector<EncodedPacket>& packets)
{
    // One frame in may give no packet or several, so this reads until the encoder asks for more
    // input (EAGAIN) or, after the flush, has no more (EOF).
    for (;;) {
        const int error = avcodec_receive_packet(m_context.get(), m_packet.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return S_OK;
        if (error < 0)
            return FfmpegResult(error);
        const LONGLONG frames = m_packet->duration > 0 ? m_packet->duration : m_context->frame_size;
        // The bytes are copied, because the unref below gives up the packet's buffer.
        packets.push_back({std::string(reinterpret_cast<const char*>(m_packet->data), m_packet->size), frames, false});
        av_packet_unref(m_packet.get());
    }
}

HRESULT CFfmpegAudioEncoder::EndStream(std::vector<EncodedPacket>& packets)
{
    HRESULT hr = S_OK;
    const int channels = m_context->ch_layout.nb_channels;
    if (!m_pending.empty()) {
        int frames = static_cast<int>(m_pending.size() / channels);
        // A codec that takes whole frames only gets the rest filled with silence.
        if (!(m_context->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) && m_context->frame_size > 0) {
            frames = m_context->frame_size;
            // With 300 stereo frames left for a codec of 1024, the 600 samples grow to 2048 and
            // the added ones are zero.
            m_pending.resize(static_cast<size_t>(frames) * channels, 0);
        }
        hr = EncodeFrame(m_pending.data(), frames, packets);
    }
    if (SUCCEEDED(hr)) {
        // A null frame starts the flush, which brings out the packets held back for look-ahead.
        // The context takes no further frames after it, so it is released below whether or not the
        // flush succeeded.
        const int error = avcodec_send_frame(m_context.get(), nullptr);
        hr = error < 0 ? FfmpegResult(error) : Receive(packets);
    }
    AbandonStream();
    return hr;
}

void CFfmpegAudioEncoder::AbandonStream()
{
    m_context.reset();
    m_frame.reset();
    m_packet.reset();
    m_pending.clear();
}
