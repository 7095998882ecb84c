/*
 * Parses MPEG audio layer III headers and cuts whole frames out of a growing byte buffer.
 * TakeMp3Frame scans with ReadMp3FrameHeader, whose computed frame length decides how many bytes
 * leave the buffer. IsMp3TagFrame needs a header already read from the same frame.
 */
#include "Mp3Frames.h"

namespace {

// kbit/s by bit-rate index, for MPEG-1 and for MPEG-2 and 2.5.
const DWORD kBitratesMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const DWORD kBitratesMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
const DWORD kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

bool ReadMp3FrameHeader(const BYTE* p, Mp3FrameHeader& header)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 1 layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const DWORD kbps = (mpeg1 ? kBitratesMpeg1 : kBitratesMpeg2)[bitrateIndex];
    header.sampleRate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    header.samples = mpeg1 ? 1152 : 576;
    // MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with the
    // padding bit.
    header.bytes = (mpeg1 ? 144 : 72) * kbps * 1000 / header.sampleRate + ((p[2] >> 1) & 1);
    const bool mono = (p[3] >> 6) == 3;
    header.sideInfoBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return true;
}

bool IsMp3TagFrame(const BYTE* frame, const Mp3FrameHeader& header)
{
    // The name follows the 4 header bytes and the side information: offset 36 for MPEG-1 stereo.
    const DWORD tag = 4 + header.sideInfoBytes;
    if (header.bytes < tag + 4)
        return false;
    const std::string name(reinterpret_cast<const char*>(frame + tag), 4);
    if (name == "Xing" || name == "Info")
        return true;
    for (DWORD at = 4; at < header.bytes; ++at)
        if (frame[at] != 0)
            return false;
    return true;
}

bool TakeMp3Frame(std::string& bytes, std::string& frame, Mp3FrameHeader& header)
{
    size_t start = 0;
    while (start + 4 <= bytes.size() && !ReadMp3FrameHeader(reinterpret_cast<const BYTE*>(&bytes[start]), header))
        ++start;
    // Up to three trailing bytes stay, since a header may be split between two deliveries.
    bytes.erase(0, start);
    if (bytes.size() < 4 || bytes.size() < header.bytes)
        return false;
    frame = bytes.substr(0, header.bytes);
    bytes.erase(0, header.bytes);
    return true;
}
