// The CD audio of a track's file: the data of a 44.1 kHz 16-bit stereo PCM
// wave file as it is, any other sound decoded to that.
#pragma once

#include "CdAudioDecoder.h"
#include "Cutlane.h"
#include "RecorderFiles.h"
#include "WaveTrack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutlane {

// The longest track: a CD's addresses end at 99:59:74.
constexpr uint64_t kLongestTrackBytes = 100ull * 60 * 75 * 2352;

struct TrackAudioSize
{
    uint64_t bytes = 0;
    int32_t en = CutlaneLib::EN_SUCCESS;  // or why the file cannot be a track
    const char* refusal = nullptr;        // the error text of a refusal
};

// The bytes of CD audio in the file; decoding stops once the sound is longer than any track.
TrackAudioSize MeasureTrackAudio(const std::string& path);

class TrackAudioReader
{
public:
    bool Open(const std::string& path);
    // The next bytes into buffer (replaced), empty at the end; false when the file cannot be read.
    bool Read(std::vector<uint8_t>& buffer);

private:
    File m_wave;
    uint64_t m_waveLeft = 0;
    std::unique_ptr<CdAudioDecoder> m_decoder;
};

}  // namespace cutlane
