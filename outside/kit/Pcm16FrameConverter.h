// Decoded FFmpeg audio frames into interleaved 16-bit PCM of one rate and
// channel count. The conversion follows the frames: a frame of another sample
// format, rate or channel layout (a stream joined from mono and stereo parts)
// gets a conversion of its own, after what the old one held back. One channel
// goes to every output channel at its own level.
#pragma once

#include "FfmpegDeleter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cstdint>
#include <memory>
#include <vector>

struct AVFrame;

class CPcm16FrameConverter
{
public:
    CPcm16FrameConverter(int sampleRate, int channels);
    ~CPcm16FrameConverter();
    CPcm16FrameConverter(const CPcm16FrameConverter&) = delete;
    CPcm16FrameConverter& operator=(const CPcm16FrameConverter&) = delete;

    // Appends the frame's sound to pcm; false when it cannot be converted.
    bool Convert(const AVFrame& frame, std::vector<int16_t>& pcm);
    // Appends what the conversion still holds back.
    bool Drain(std::vector<int16_t>& pcm);

private:
    bool Follows(const AVFrame& frame) const;
    bool Rebuild(const AVFrame& frame);
    bool Run(const uint8_t* const* data, int frames, std::vector<int16_t>& pcm);

    const int m_sampleRate;
    const int m_channels;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    int m_inFormat = -1;
    int m_inRate = 0;
    AVChannelLayout m_inLayout{};
};
