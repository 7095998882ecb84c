// An audio CD track from a WAV file: 44.1 kHz, 16 bits, two channels.
#pragma once

#include <cstdint>
#include <string>

namespace cutlane {

struct WaveTrack
{
    std::string path;
    uint64_t dataOffset = 0;
    uint32_t dataSize = 0;
};

// false when the file cannot be read or holds another kind of sound. The
// data size is what the file holds of the declared size, in whole frames.
bool OpenWaveTrack(const std::string& path, WaveTrack& track);

// "mm:ss:ff" of a count of 75ths of a second.
std::string CueTime(uint32_t frames);

}  // namespace cutlane
