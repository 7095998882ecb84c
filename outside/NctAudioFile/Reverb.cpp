/*
 * Adds an echo tail to 16-bit samples in place. Process lets Prepare rebuild the delay lines when
 * the layout or a delay time has changed, then runs each sample through its channel's tap line and
 * four parallel combs. The gains and the cutoff are worked out anew for each block, so they can
 * change without cutting the tail.
 */
#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace nctfile {

namespace {

// Comb lengths as shares of the delay time: unrelated lengths keep the
// echoes from piling up on one another.
constexpr float kCombShares[4] = {1.0f, 0.853f, 0.719f, 0.611f};

// Negative times count as zero; 10 ms at 44100 Hz is 441 frames.
size_t FramesOf(long milliseconds, long frequency)
{
    return static_cast<size_t>(std::max<long>(milliseconds, 0)) * static_cast<size_t>(frequency) / 1000;
}

}  // namespace

void Reverb::SetLayout(long channels, long frequency)
{
    m_channels = std::max<long>(channels, 1);
    m_frequency = std::max<long>(frequency, 1);
    m_state.clear();
}

void Reverb::Prepare(const ReverbParams& params)
{
    // Rebuilding silences the tail, so unchanged delays keep the lines. SetLayout empties m_state,
    // which makes the size test fail here and forces a rebuild.
    if (m_state.size() == static_cast<size_t>(m_channels) && params.delayTime == m_delayTime &&
        params.tapDelay == m_tapDelay)
        return;
    m_delayTime = params.delayTime;
    m_tapDelay = params.tapDelay;
    m_state.assign(static_cast<size_t>(m_channels), Channel{});
    const size_t delay = std::max<size_t>(FramesOf(params.delayTime, m_frequency), 1);
    for (Channel& channel : m_state) {
        channel.tap.assign(FramesOf(params.tapDelay, m_frequency) + 1, 0.0f);
        for (size_t k = 0; k < 4; ++k)
            channel.combs[k].line.assign(std::max<size_t>(static_cast<size_t>(delay * kCombShares[k]), 1), 0.0f);
    }
}

void Reverb::Process(int16_t* samples, size_t count, const ReverbParams& params)
{
    Prepare(params);
    // Staying below 1 makes the echoes die away.
    const float feedback = std::clamp(params.feedbackGain / 100.0f, 0.0f, 0.98f);
    const float wetGain = params.mixDepth / 100.0f * params.reverbGain / 100.0f / 2.0f;
    const float cutoff = std::clamp(static_cast<float>(params.reverbFrequency), 1.0f, m_frequency / 2.0f);
    // Coefficient of a one-pole low-pass: a lower cutoff brings it nearer to 1 and dulls the
    // echoes more.
    const float damping = std::exp(-2.0f * 3.14159265f * cutoff / static_cast<float>(m_frequency));
    const size_t channels = static_cast<size_t>(m_channels);
    for (size_t i = 0; i < count; ++i) {
        // The position alone picks the channel, so a block must start with a sample of the first
        // channel.
        Channel& channel = m_state[i % channels];
        const float dry = samples[i];
        // The tap line delays the combs' input by the tap delay.
        channel.tap[channel.tapAt] = dry;
        channel.tapAt = (channel.tapAt + 1) % channel.tap.size();
        // After the step, tapAt is at the oldest sample. The line is one longer than the delay, so
        // a delay of 0 returns the sample just written.
        const float input = channel.tap[channel.tapAt];
        float wet = 0.0f;
        for (Comb& comb : channel.combs) {
            const float out = comb.line[comb.at];
            comb.damped = (1.0f - damping) * out + damping * comb.damped;
            comb.line[comb.at] = input + feedback * comb.damped;
            comb.at = (comb.at + 1) % comb.line.size();
            wet += out;
        }
        const float mixed = dry + wetGain * wet;
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mixed, -32768.0f, 32767.0f)));
    }
}

}  // namespace nctfile
