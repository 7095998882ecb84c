/*
 * Turns cue sheet text into track positions in CD frames, and measures how far one run of samples
 * lies from another. The two parts are independent and work on strings in memory, without opening
 * a file.
 */
#include "CdAudioCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace testsupport {

namespace {

// "mm:ss:ff" in frames.
unsigned CueFrames(const std::string& time)
{
    unsigned minutes = 0, seconds = 0, frames = 0;
    sscanf(time.c_str(), "%u:%u:%u", &minutes, &seconds, &frames);
    // A second has 75 frames: "00:02:00" gives 150. Fields that cannot be read stay 0.
    return (minutes * 60 + seconds) * 75 + frames;
}

int16_t SampleAt(const std::string& pcm, size_t index)
{
    int16_t sample = 0;
    memcpy(&sample, pcm.data() + index * 2, 2);
    return sample;
}

}  // namespace

std::vector<CueTrack> ParseCueSheet(const std::string& cue)
{
    std::vector<CueTrack> tracks;
    std::istringstream lines(cue);
    std::string word;
    // Words that match no branch, such as a track's number and type, are skipped. So is INDEX 00,
    // whose time is then read as an ordinary word.
    while (lines >> word) {
        std::string value;
        if (word == "TRACK") {
            tracks.emplace_back();
        } else if (word == "PREGAP" && lines >> value && !tracks.empty()) {
            tracks.back().pregap = CueFrames(value);
        } else if (word == "INDEX" && lines >> value && value == "01" && lines >> value && !tracks.empty()) {
            tracks.back().start = CueFrames(value);
        }
    }
    return tracks;
}

double PcmDifferenceRatio(const std::string& pcm, const std::string& reference)
{
    // Compares up to the end of the shorter run; an odd last byte is left out.
    const size_t count = std::min(pcm.size(), reference.size()) / 2;
    double difference = 0;
    double level = 0;
    for (size_t i = 0; i < count; ++i) {
        const double wanted = SampleAt(reference, i);
        const double d = SampleAt(pcm, i) - wanted;
        difference += d * d;
        level += wanted * wanted;
    }
    // Both sums cover the same samples, so the count cancels out. Samples all 10% too loud give
    // about 0.1.
    return level > 0 ? std::sqrt(difference / level) : INFINITY;
}

}  // namespace testsupport
