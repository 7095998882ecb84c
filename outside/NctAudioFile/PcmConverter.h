// Converts sound from one FFmpeg sample format, rate and channel count into
// interleaved 16-bit samples of another rate and channel count.
#pragma once

#include "FfmpegDeleter.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace nctfile {

class PcmConverter
{
public:
    PcmConverter(AVSampleFormat inFormat, long inRate, long inChannels, long outRate, long outChannels);

    // Appends the converted frames of the input planes (one plane when
    // interleaved) to out; null input drains what the resampler holds.
    void Convert(const uint8_t* const* in, int frames, std::vector<int16_t>& out);

private:
    std::unique_ptr<SwrContext, FfmpegDeleter> m_context;
    long m_outChannels;
};

}  // namespace nctfile
