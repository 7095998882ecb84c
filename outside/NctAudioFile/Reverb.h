// A reverberation on interleaved 16-bit samples: per channel four feedback
// delay lines (combs) of the delay time and shorter, damped above the
// reverberation frequency, after a tap delay; the dry signal plus the
// combs' sum scaled by the mix depth and the reverberation gain. The lines
// keep their contents from one block to the next, so the tail of one block
// sounds into the following ones.
#pragma once

#include <cstdint>
#include <vector>

namespace nctfile {

struct ReverbParams
{
    long delayTime = 0;        // ms
    long mixDepth = 0;         // percent
    long feedbackGain = 0;     // percent
    long reverbGain = 0;       // percent
    long reverbFrequency = 0;  // Hz
    long tapDelay = 0;         // ms
};

class Reverb
{
public:
    // A new layout starts from silence.
    void SetLayout(long channels, long frequency);
    void Process(int16_t* samples, size_t count, const ReverbParams& params);

private:
    struct Comb
    {
        std::vector<float> line;
        size_t at = 0;
        float damped = 0.0f;
    };
    struct Channel
    {
        std::vector<float> tap;
        size_t tapAt = 0;
        Comb combs[4];
    };

    void Prepare(const ReverbParams& params);

    long m_channels = 2;
    long m_frequency = 44100;
    long m_delayTime = -1;
    long m_tapDelay = -1;
    std::vector<Channel> m_state;
};

}  // namespace nctfile
