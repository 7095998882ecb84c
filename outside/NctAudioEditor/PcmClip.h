// Interleaved 16-bit PCM in memory: the sound that the editor holds, cuts,
// pastes, loads and saves.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The lowest rate that the editor takes: a header with less is damaged.
constexpr DWORD kMinSampleRate = 1000;

struct PcmClip
{
    DWORD sampleRate = 44100;
    WORD channels = 2;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    bool SameFormat(const PcmClip& other) const { return sampleRate == other.sampleRate && channels == other.channels; }
};

// A span of sample frames, [begin, end).
struct FrameRange
{
    size_t begin = 0;
    size_t end = 0;

    size_t Length() const { return end - begin; }
    bool Empty() const { return end <= begin; }
    bool operator==(const FrameRange& other) const { return begin == other.begin && end == other.end; }
};
