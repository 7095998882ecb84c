// Sound for the NCT audio file tests: interleaved 16-bit sines and silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nctfiletest {

constexpr int16_t kToneAmplitude = 16384;

// A sine of the frequency, the same in every channel.
std::vector<int16_t> Tone(double seconds, double frequency, long rate, long channels);
// Mean square of the samples from the first (all channels counted).
double MeanSquare(const std::vector<int16_t>& samples, size_t first = 0);
// The RMS of 16-bit PCM bytes.
double RmsOfPcm(const std::string& bytes);
std::wstring Wide(const char* text);

}  // namespace nctfiletest
