// Audio CD tests: the tracks of a recorded cue sheet, and how far decoded
// sound lies from a reference decode.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct CueTrack
{
    unsigned pregap = 0;  // frames
    unsigned start = 0;   // frame of INDEX 01 in the bin
};

// The TRACK entries of a cue sheet with their PREGAP and INDEX 01 times.
std::vector<CueTrack> ParseCueSheet(const std::string& cue);

// The RMS of the difference of two runs of 16-bit samples over the RMS of
// the reference, where the two overlap; infinite for a silent reference.
double PcmDifferenceRatio(const std::string& pcm, const std::string& reference);

}  // namespace testsupport
