// The CD audio of a track's file: the data of a 44.1 kHz 16-bit stereo PCM
// wave file as it is, any other sound decoded to that.
#pragma once

#include "CdAudioDecoder.h"
#include "RecorderFiles.h"
#include "WaveTrack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutlane {

// The bytes of CD audio in the file; false when it cannot be read or holds no sound.
bool TrackAudioSize(const std::string& path, uint64_t& size);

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
