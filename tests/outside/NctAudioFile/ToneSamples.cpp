/*
 * Makes sines as interleaved 16-bit samples and measures their level, so that tests can compare
 * loudness instead of single samples. Raw PCM bytes are first copied into samples and then
 * measured in the same way.
 */
#include "ToneSamples.h"

#include <cmath>
#include <cstring>

namespace nctfiletest {

std::vector<int16_t> Tone(double seconds, double frequency, long rate, long channels)
{
    // A part of a frame is dropped. 0.1 s at 44100 Hz gives 4410 frames, which is 8820 samples in
    // stereo.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double value = kToneAmplitude *
                             std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / rate);
        for (long c = 0; c < channels; ++c)
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(
                std::lround(value));
    }
    return samples;
}

double MeanSquare(const std::vector<int16_t>& samples, size_t first)
{
    double sum = 0;
    for (size_t i = first; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    // With no samples from first onward the result is 0 instead of a division by zero.
    return samples.size() > first ? sum / static_cast<double>(samples.size() - first) : 0.0;
}

double RmsOfPcm(const std::string& bytes)
{
    // An odd last byte is left out.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return std::sqrt(MeanSquare(samples));
}

std::wstring Wide(const char* text)
{
    // Each char becomes one wchar_t with no code page conversion, so the text has to be ASCII.
    return std::wstring(text, text + std::strlen(text));
}

}  // namespace nctfiletest
