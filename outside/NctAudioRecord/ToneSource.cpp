/*
 * Computes a sine from the clock at the moment of each Take, without a thread of its own.
 */
#include "ToneSource.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kAmplitude = 16384;
}  // namespace

ToneSource::ToneSource(const CaptureFormat& format, double toneFrequency)
    : m_format(format), m_toneFrequency(toneFrequency), m_start(std::chrono::steady_clock::now())
{
}

void ToneSource::Take(std::vector<int16_t>& samples)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
    // The total due since creation, not since the last call, so rounding does not add up: 20 ms at
    // 44100 Hz makes 882 frames due.
    const auto due = static_cast<uint64_t>(elapsed.count() * static_cast<double>(m_format.frequency));
    for (; m_frames < due; ++m_frames) {
        // Keeping just the fraction of a cycle holds the sine's argument small in long recordings.
        const double phase = std::fmod(
            static_cast<double>(m_frames) * m_toneFrequency / static_cast<double>(m_format.frequency), 1.0);
        const auto value = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * kPi * phase)));
        samples.insert(samples.end(), static_cast<size_t>(m_format.channels), value);
    }
}
