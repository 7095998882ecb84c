// The decoded sizes of the audio CD's files: each file is measured once and
// again only when it changes on disk, so that a change of the compilation
// does not decode every file anew.
#pragma once

#include <afx.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The bytes of CD audio in the file by the disc library; 0 when it cannot be a track.
uint64_t MeasureBurnAudio(LPCSTR path);

class BurnAudioSizes
{
public:
    using Measure = std::function<uint64_t(LPCSTR path)>;

    explicit BurnAudioSizes(Measure measure = MeasureBurnAudio) : m_measure(std::move(measure)) {}

    // The file's size as measured last, or measured now when it is new or changed.
    uint64_t SizeOf(LPCSTR path);

private:
    struct Measured
    {
        uint64_t length = 0;
        FILETIME written = {};
        uint64_t size = 0;
    };

    Measure m_measure;
    std::map<std::string, Measured> m_measured;
};
