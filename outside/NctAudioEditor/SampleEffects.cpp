/*
 * Changes interleaved samples in place, each effect working on exactly the frames it is given.
 * Those that change the level compute a gain and pass each sample through one helper that rounds
 * and limits it. Nothing is kept between calls, and zero frames leave the buffer untouched.
 */
#include "SampleEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Limits instead of wrapping: 30000 at gain 1.5 is 45000 and becomes 32767, where a bare cast
// would turn it negative.
int16_t Scaled(int16_t sample, double gain)
{
    const double value = std::lround(sample * gain);
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

}  // namespace

void Amplify(int16_t* samples, size_t frames, unsigned channels, double percent)
{
    const double gain = percent / 100;
    for (size_t i = 0; i < frames * channels; ++i)
        samples[i] = Scaled(samples[i], gain);
}

void Silence(int16_t* samples, size_t frames, unsigned channels)
{
    std::fill(samples, samples + frames * channels, int16_t{0});
}

void Fade(int16_t* samples, size_t frames, unsigned channels, double fromPercent, double toPercent)
{
    // The last frame is to reach toPercent exactly, so the divisor is frames - 1: five frames from
    // 0 to 100 get 0, 25, 50, 75 and 100 percent. A single frame divides by 1 and takes
    // fromPercent.
    const double span = frames > 1 ? static_cast<double>(frames - 1) : 1;
    for (size_t frame = 0; frame < frames; ++frame) {
        const double gain = (fromPercent + (toPercent - fromPercent) * (frame / span)) / 100;
        for (unsigned channel = 0; channel < channels; ++channel)
            samples[frame * channels + channel] = Scaled(samples[frame * channels + channel], gain);
    }
}

void Invert(int16_t* samples, size_t frames, unsigned channels)
{
    for (size_t i = 0; i < frames * channels; ++i)
        samples[i] = static_cast<int16_t>(std::min(-static_cast<int>(samples[i]), 32767));
}

void Normalize(int16_t* samples, size_t frames, unsigned channels, double percent, bool together)
{
    // Peaks are int because the magnitude of -32768 doesn't fit int16_t.
    std::vector<int> peaks(channels, 0);
    for (size_t frame = 0; frame < frames; ++frame)
        for (unsigned channel = 0; channel < channels; ++channel)
            peaks[channel] = std::max(peaks[channel], std::abs(static_cast<int>(samples[frame * channels + channel])));
    if (together)
        std::fill(peaks.begin(), peaks.end(), *std::max_element(peaks.begin(), peaks.end()));
    const double target = 32767 * percent / 100;
    for (unsigned channel = 0; channel < channels; ++channel) {
        // A silent channel has no peak to divide by.
        if (peaks[channel] == 0)
            continue;
        const double gain = target / peaks[channel];
        for (size_t frame = 0; frame < frames; ++frame)
            samples[frame * channels + channel] = Scaled(samples[frame * channels + channel], gain);
    }
}

void Reverse(int16_t* samples, size_t frames, unsigned channels)
{
    // The ends move towards each other a frame at a time; with an odd count the middle frame
    // stays.
    for (size_t low = 0, high = frames; low + 1 < high; ++low, --high)
        std::swap_ranges(samples + low * channels, samples + (low + 1) * channels, samples + (high - 1) * channels);
}
