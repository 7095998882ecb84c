/*
 * Decodes the best sound stream of a file with FFmpeg and hands it out in pieces of 16-bit CD
 * audio. Open must succeed before Next is called. Next feeds packets to the decoder, Receive
 * collects the frames that come of them, and the converter appends their samples to m_samples
 * until there is something to return. At the end of the input the decoder and the converter are
 * emptied once, and m_ended makes the following call report End.
 */
#include "CdAudioDecoder.h"

#include "TextUtf8.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstring>

namespace cutlane {

namespace {

// The lowest rate of any sound a track is made from; a lower one only
// multiplies a few bytes into hours of CD audio.
constexpr int kLowestRate = 4000;

}  // namespace

bool CdAudioDecoder::Open(const std::string& path)
{
    // The log level belongs to the whole process, not to this decoder.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, Utf8OfNarrow(path.c_str()).c_str(), nullptr, nullptr) < 0)
        return false;
    // Ownership passes only now, because avformat_open_input frees the context itself when it
    // fails.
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
           avcodec_open2(m_codec.get(), codec, nullptr) >= 0 && m_codec->ch_layout.nb_channels > 0;
}

CdAudioDecoder::Step CdAudioDecoder::Next(std::vector<uint8_t>& pcm)
{
    pcm.clear();
    m_samples.clear();
    // One packet may give no samples, so the loop reads on: Data never comes with an empty pcm.
    while (m_samples.empty()) {
        if (m_ended)
            return Step::End;
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read == AVERROR_EOF || read == AVERROR_INVALIDDATA) {
            // The end drains the decoder, then the resampler.
            m_ended = true;
            if (avcodec_send_packet(m_codec.get(), nullptr) < 0 || !Receive() || !m_converter.Drain(m_samples))
                return Step::Failed;
        } else if (read < 0) {
            return Step::Failed;
        } else {
            const bool ours = m_packet->stream_index == m_stream;
            // Packets of other streams, such as the video, are dropped and count as sent.
            const int sent = ours ? avcodec_send_packet(m_codec.get(), m_packet.get()) : 0;
            av_packet_unref(m_packet.get());
            // A damaged packet is left out, as players do.
            if (sent < 0 && sent != AVERROR_INVALIDDATA)
                return Step::Failed;
            if (ours && !Receive())
                return Step::Failed;
        }
    }
    pcm.resize(m_samples.size() * sizeof(int16_t));
    std::memcpy(pcm.data(), m_samples.data(), pcm.size());
    return Step::Data;
}

bool CdAudioDecoder::Receive()
{
    // Emptying the decoder down to EAGAIN lets it accept the next packet that Next sends.
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received == AVERROR_INVALIDDATA)
            continue;
        if (received < 0)
            return false;
        const bool converted = m_frame->sample_rate >= kLowestRate && m_converter.Convert(*m_frame, m_samples);
        // The frame is released before the result is checked, so a refused one is not kept either.
        av_frame_unref(m_frame.get());
        if (!converted)
            return false;
    }
}

}  // namespace cutlane
