/*
 * Turns interleaved 16-bit samples into encoded packets through libavcodec. Encode appends to
 * m_pending and sends off the whole codec frames in it; the rest waits for the next call. Drain
 * pads and sends that rest, then ends the stream, so it comes last and once. The packets reach the
 * caller through the sink during these calls.
 */
#include "FfmpegEncoder.h"

#include "AudioFileError.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>

namespace nctfile {

FfmpegEncoder::FfmpegEncoder(AVCodecID codecId, long frequency, long channels, long bitsPerSecond)
    : m_packet(av_packet_alloc()), m_channels(channels)
{
    const AVCodec* codec = avcodec_find_encoder(codecId);
    m_context.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!m_context || !m_packet)
        throw AudioFileError(kErrorFormatNotSupported, "The encoder is missing.");
    AVCodecContext& context = *m_context;
    context.sample_rate = static_cast<int>(frequency);
    av_channel_layout_default(&context.ch_layout, static_cast<int>(channels));
    // The codec's first listed format is taken; EncodeFrames can fill interleaved 16-bit and
    // planar float, and throws for others.
    context.sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    context.bit_rate = bitsPerSecond;
    // One tick per sample frame, so m_nextPts can simply count frames.
    context.time_base = {1, context.sample_rate};
    if (avcodec_open2(&context, codec, nullptr) < 0)
        throw AudioFileError(kErrorFormatNotSupported, "The encoder does not support the format.");
}

FfmpegEncoder::~FfmpegEncoder() = default;

void FfmpegEncoder::Encode(const int16_t* samples, size_t frames, const PacketSink& sink)
{
    m_pending.insert(m_pending.end(), samples, samples + frames * static_cast<size_t>(m_channels));
    EncodeFrames(false, sink);
}

void FfmpegEncoder::Drain(const PacketSink& sink)
{
    EncodeFrames(true, sink);
    // A null frame tells the codec that no more input follows, which releases the packets it still
    // holds.
    Send(nullptr, sink);
}

void FfmpegEncoder::EncodeFrames(bool last, const PacketSink& sink)
{
    const size_t frameSize = static_cast<size_t>(m_context->frame_size);
    const size_t frameSamples = frameSize * static_cast<size_t>(m_channels);
    // Rounds up to whole codec frames: with 1152 frames of 2 channels a codec frame is 2304
    // samples, so 3000 pending samples become 4608. An empty buffer stays empty, so no frame of
    // pure silence is added.
    if (last && !m_pending.empty())
        m_pending.resize((m_pending.size() + frameSamples - 1) / frameSamples * frameSamples, 0);
    size_t used = 0;
    for (; m_pending.size() - used >= frameSamples; used += frameSamples) {
        std::unique_ptr<AVFrame, FfmpegDeleter> frame(av_frame_alloc());
        if (!frame)
            throw AudioFileError(kErrorFileAccess, "Out of memory.");
        frame->format = m_context->sample_fmt;
        frame->nb_samples = static_cast<int>(frameSize);
        frame->sample_rate = m_context->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &m_context->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            throw AudioFileError(kErrorFileAccess, "Out of memory.");
        const int16_t* in = m_pending.data() + used;
        if (m_context->sample_fmt == AV_SAMPLE_FMT_S16) {
            std::copy_n(in, frameSamples, reinterpret_cast<int16_t*>(frame->data[0]));
        } else if (m_context->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            // Interleaved sample i goes to plane i % channels at place i / channels: in stereo,
            // sample 5 lands in plane 1 at place 2. Dividing by 32768 maps -32768 to -1.0.
            for (size_t i = 0; i < frameSamples; ++i)
                reinterpret_cast<float*>(
                    frame->extended_data[i % static_cast<size_t>(m_channels)])[i / static_cast<size_t>(m_channels)] =
                    in[i] / 32768.0f;
        } else {
            throw AudioFileError(kErrorFormatNotSupported, "The encoder's sample format is not supported.");
        }
        frame->pts = m_nextPts;
        m_nextPts += static_cast<int64_t>(frameSize);
        Send(frame.get(), sink);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(used));
}

void FfmpegEncoder::Send(const AVFrame* frame, const PacketSink& sink)
{
    if (avcodec_send_frame(m_context.get(), frame) < 0)
        throw AudioFileError(kErrorFileAccess, "The encoder failed.");
    // Emptying the encoder after each send leaves it ready for the next one. EAGAIN means that it
    // wants more input, AVERROR_EOF that draining is complete; both are normal ends.
    for (;;) {
        const int result = avcodec_receive_packet(m_context.get(), m_packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            throw AudioFileError(kErrorFileAccess, "The encoder failed.");
        sink(*m_packet);
        // The packet is reused, so its data is valid for the sink only during the call.
        av_packet_unref(m_packet.get());
    }
}

}  // namespace nctfile
