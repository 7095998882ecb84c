// The sound of a file that FFmpeg reads (WAV of any format, MP3, WMA, the
// sound track of a WMV or ASF video ...) decoded to CD audio: 44.1 kHz,
// 16 bits, two channels. A mono sound goes to both channels at its level;
// sound below 4 kHz is refused.
#pragma once

#include "FfmpegDeleter.h"
#include "Pcm16FrameConverter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;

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
    static constexpr int kCdRate = 44100;
    static constexpr int kCdChannels = 2;

    bool OpenCodec();
    // Every frame the decoder has ready, converted into m_samples.
    bool Receive();

    std::unique_ptr<AVFormatContext, FfmpegInputCloser> m_format;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_codec;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    CPcm16FrameConverter m_converter{kCdRate, kCdChannels};
    std::vector<int16_t> m_samples;
    int m_stream = -1;
    bool m_ended = false;
};

}  // namespace cutlane
