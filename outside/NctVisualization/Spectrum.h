// The spectrum that the FFT displays draw: the levels of frequency bands of
// one block of samples, in dB below full scale.
#pragma once

#include "NctAudio.h"

#include <vector>

// The levels (dB, 0 = full scale, at least -120) of bandCount bands from 0
// Hz to half the sample rate, over the last power-of-two run of samples (at
// most 4096), windowed. Bands are of equal width, or, with logarithmic,
// widen by frequency.
std::vector<double> SpectrumLevels(const std::vector<short>& samples, FFTWindowConstants window, int bandCount,
                                   bool logarithmic);

// The samples of one channel of an interleaved block (channel -1: all mixed).
std::vector<short> ChannelSamples(const std::vector<short>& interleaved, int channels, int channel);
