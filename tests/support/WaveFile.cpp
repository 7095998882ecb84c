/*
 * Builds the file in memory by appending little-endian fields and then the samples, interleaved by
 * channel.
 */
#include "support/WaveFile.h"

#include <cstdint>

namespace testsupport {

namespace {

void Put32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(std::string& bytes, uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

}  // namespace

std::string MakeWaveFile(unsigned channels, unsigned samplesPerSecond, unsigned frames)
{
    const uint32_t dataSize = WaveDataSize(channels, frames);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    Put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, static_cast<uint16_t>(channels));
    Put32(bytes, samplesPerSecond);
    Put32(bytes, samplesPerSecond * channels * 2);
    Put16(bytes, static_cast<uint16_t>(channels * 2));
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataSize);
    // Frame 2 of channel 1 gets 2 * 64 + 1000 = 1128. Frame 512 of channel 0 gets 32768, which a
    // signed 16-bit reader sees as -32768.
    for (unsigned frame = 0; frame < frames; ++frame)
        for (unsigned channel = 0; channel < channels; ++channel)
            Put16(bytes, static_cast<uint16_t>((frame * 64 + channel * 1000) & 0xFFFF));
    return bytes;
}

}  // namespace testsupport
