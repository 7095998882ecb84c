// An FFmpeg audio encoder fed with interleaved 16-bit frames: whole codec
// frames go in (the last one padded with silence), the packets come out.
#pragma once

#include "FfmpegDeleter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace nctfile {

class FfmpegEncoder
{
public:
    using PacketSink = std::function<void(const AVPacket& packet)>;

    // Throws AudioFileError (format not supported) when the codec refuses the settings.
    FfmpegEncoder(AVCodecID codec, long frequency, long channels, long bitsPerSecond);
    ~FfmpegEncoder();
    FfmpegEncoder(const FfmpegEncoder&) = delete;
    FfmpegEncoder& operator=(const FfmpegEncoder&) = delete;

    const AVCodecContext& Context() const { return *m_context; }
    void Encode(const int16_t* samples, size_t frames, const PacketSink& sink);
    void Drain(const PacketSink& sink);

private:
    void EncodeFrames(bool last, const PacketSink& sink);
    void Send(const AVFrame* frame, const PacketSink& sink);

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    long m_channels;
    std::vector<int16_t> m_pending;
    int64_t m_nextPts = 0;
};

}  // namespace nctfile
