#include "Reverb.h"
#include "ToneSamples.h"

#include <gtest/gtest.h>

using nctfile::Reverb;
using nctfile::ReverbParams;
using nctfiletest::MeanSquare;
using nctfiletest::Tone;

namespace {

constexpr long kRate = 44100;
// The conversion's reverb.
const ReverbParams kParams{400, 30, 10, 50, 2500, 0};

}  // namespace

TEST(NctReverb, TheToneSoundsOnIntoTheSilenceAfterIt)
{
    Reverb reverb;
    reverb.SetLayout(2, kRate);
    std::vector<int16_t> tone = Tone(1.0, 1000, kRate, 2);
    const std::vector<int16_t> dry = tone;
    std::vector<int16_t> silence(tone.size(), 0);
    reverb.Process(tone.data(), tone.size(), kParams);
    reverb.Process(silence.data(), silence.size(), kParams);

    EXPECT_NE(tone, dry);
    // The tail in the following block: at least -40 dB against the tone.
    EXPECT_GT(MeanSquare(silence), MeanSquare(dry) * 1e-4);
    // The first 200 ms of the tone come before any echo: unchanged.
    EXPECT_TRUE(std::equal(dry.begin(), dry.begin() + kRate / 5 * 2, tone.begin()));
}

TEST(NctReverb, ANewLayoutStartsFromSilence)
{
    Reverb reverb;
    reverb.SetLayout(2, kRate);
    std::vector<int16_t> tone = Tone(1.0, 1000, kRate, 2);
    reverb.Process(tone.data(), tone.size(), kParams);
    reverb.SetLayout(2, kRate);
    std::vector<int16_t> silence(tone.size(), 0);
    reverb.Process(silence.data(), silence.size(), kParams);
    EXPECT_EQ(MeanSquare(silence), 0.0);
}
