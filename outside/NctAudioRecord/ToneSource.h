// The test signal: a sine at half scale on every channel, produced as fast
// as real time goes by (counted from the source's creation).
#pragma once

#include "SampleSource.h"

#include <chrono>

class ToneSource : public SampleSource
{
public:
    ToneSource(const CaptureFormat& format, double toneFrequency);
    void Take(std::vector<int16_t>& samples) override;

private:
    CaptureFormat m_format;
    double m_toneFrequency;
    std::chrono::steady_clock::time_point m_start;
    uint64_t m_frames = 0;
};
