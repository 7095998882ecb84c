// The bytes of a PCM WAV file for tests: a RIFF header, a "fmt " chunk and a
// "data" chunk of 16-bit samples.
#pragma once

#include <string>

namespace testsupport {

// frames sample frames of a ramp per channel at the rate.
std::string MakeWaveFile(unsigned channels, unsigned samplesPerSecond, unsigned frames);
// The size of the data chunk of such a file.
inline unsigned WaveDataSize(unsigned channels, unsigned frames)
{
    return channels * frames * 2;
}

}  // namespace testsupport
