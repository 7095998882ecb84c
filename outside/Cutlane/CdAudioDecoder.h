// The sound of a file that FFmpeg reads (WAV of any format, MP3, WMA, the
// sound track of a WMV or ASF video ...) decoded to CD audio: 44.1 kHz,
// 16 bits, two channels. A mono sound goes to both channels at its level;
// sound below 4 kHz is refused.
#pragma once

#include "FfmpegDeleter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVFrame;

namespace cutlane {

class CdAudioDecoder
{
public:
    enum class Step { Data, End, Failed };

    // false when the file cannot be read or holds no sound that decodes.
    bool Open(const std::string& path);
    // The next piece of CD audio into pcm (replaced; Data), until End.
    Step Next(std::vector<uint8_t>& pcm);

private:
    bool OpenCodec();
    // Every frame the decoder has ready, converted into pcm.
    bool Receive(std::vector<uint8_t>& pcm);
    bool Convert(const AVFrame* frame, std::vector<uint8_t>& pcm);
    bool MakeResampler(const AVFrame& frame);

    std::unique_ptr<AVFormatContext, FfmpegInputCloser> m_format;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_codec;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    int m_stream = -1;
    int m_sampleFormat = -1;
    int m_sampleRate = 0;
    int m_channels = 0;
    bool m_ended = false;
};

}  // namespace cutlane
