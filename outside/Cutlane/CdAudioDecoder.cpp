#include "CdAudioDecoder.h"

#include "TextUtf8.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace cutlane {

namespace {

constexpr int kCdRate = 44100;
constexpr int kCdChannels = 2;
constexpr size_t kCdFrameBytes = 4;
// The lowest rate of any sound a track is made from; a lower one only
// multiplies a few bytes into hours of CD audio.
constexpr int kLowestRate = 4000;

}  // namespace

bool CdAudioDecoder::Open(const std::string& path)
{
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, Utf8OfNarrow(path.c_str()).c_str(), nullptr, nullptr) < 0)
        return false;
    m_format.reset(raw);
    if (avformat_find_stream_info(m_format.get(), nullptr) < 0)
        return false;
    m_stream = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_stream < 0)
        return false;
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    return m_packet && m_frame && OpenCodec();
}

bool CdAudioDecoder::OpenCodec()
{
    const AVCodecParameters* parameters = m_format->streams[m_stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr)
        return false;
    m_codec.reset(avcodec_alloc_context3(codec));
    return m_codec && avcodec_parameters_to_context(m_codec.get(), parameters) >= 0 &&
           avcodec_open2(m_codec.get(), codec, nullptr) >= 0 && m_codec->ch_layout.nb_channels > 0 &&
           m_codec->sample_rate >= kLowestRate;
}

CdAudioDecoder::Step CdAudioDecoder::Next(std::vector<uint8_t>& pcm)
{
    pcm.clear();
    while (pcm.empty()) {
        if (m_ended)
            return Step::End;
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read == AVERROR_EOF || read == AVERROR_INVALIDDATA) {
            // The end drains the decoder, then the resampler.
            m_ended = true;
            if (avcodec_send_packet(m_codec.get(), nullptr) < 0 || !Receive(pcm) ||
                (m_resampler && !Convert(nullptr, pcm)))
                return Step::Failed;
        } else if (read < 0) {
            return Step::Failed;
        } else {
            const bool ours = m_packet->stream_index == m_stream;
            const int sent = ours ? avcodec_send_packet(m_codec.get(), m_packet.get()) : 0;
            av_packet_unref(m_packet.get());
            // A damaged packet is left out, as players do.
            if (sent < 0 && sent != AVERROR_INVALIDDATA)
                return Step::Failed;
            if (ours && !Receive(pcm))
                return Step::Failed;
        }
    }
    return Step::Data;
}

bool CdAudioDecoder::Receive(std::vector<uint8_t>& pcm)
{
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received == AVERROR_INVALIDDATA)
            continue;
        if (received < 0)
            return false;
        const bool converted = Convert(m_frame.get(), pcm);
        av_frame_unref(m_frame.get());
        if (!converted)
            return false;
    }
}

bool CdAudioDecoder::MakeResampler(const AVFrame& frame)
{
    AVChannelLayout in{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
        return false;
    AVChannelLayout out{};
    av_channel_layout_default(&out, kCdChannels);
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, kCdRate, &in,
                                         static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    m_resampler.reset(raw);
    if (made < 0)
        return false;
    // FFmpeg's own mix lowers a centre channel by 3 dB on either side.
    const double mono[] = {1.0, 1.0};
    if (frame.ch_layout.nb_channels == 1 && swr_set_matrix(m_resampler.get(), mono, 1) < 0)
        return false;
    if (swr_init(m_resampler.get()) < 0)
        return false;
    m_sampleFormat = frame.format;
    m_sampleRate = frame.sample_rate;
    m_channels = frame.ch_layout.nb_channels;
    return true;
}

bool CdAudioDecoder::Convert(const AVFrame* frame, std::vector<uint8_t>& pcm)
{
    if (frame != nullptr && (!m_resampler || frame->format != m_sampleFormat || frame->sample_rate != m_sampleRate ||
                             frame->ch_layout.nb_channels != m_channels)) {
        if (frame->sample_rate < kLowestRate || !MakeResampler(*frame))
            return false;
    }
    const int samples = frame != nullptr ? frame->nb_samples : 0;
    const int capacity = swr_get_out_samples(m_resampler.get(), samples);
    if (capacity < 0)
        return false;
    const size_t at = pcm.size();
    pcm.resize(at + static_cast<size_t>(capacity) * kCdFrameBytes);
    uint8_t* out = pcm.data() + at;
    const int done = swr_convert(m_resampler.get(), &out, capacity,
                                 frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                 samples);
    if (done < 0)
        return false;
    pcm.resize(at + static_cast<size_t>(done) * kCdFrameBytes);
    return true;
}

}  // namespace cutlane
