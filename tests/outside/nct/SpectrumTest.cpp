/*
 * Checks the spectrum calculation on its own, without a control or a window. Sines of known
 * frequency and amplitude go through SpectrumLevels, and the tests look at which band peaks and at
 * what level in decibels; ChannelSamples is tested on a short interleaved list.
 */
#include "Spectrum.h"

#include "NctTestSupport.h"

#include <algorithm>

namespace {

constexpr int kRate = 44100;
// On the 100th of the 4096 bins: no leakage from a frequency between bins.
constexpr double kBinFrequency = 100.0 * kRate / 4096;

std::vector<short> Mono(double frequency, double amplitude)
{
    return SineSamples(4096, 1, frequency, kRate, amplitude);
}

}  // namespace

TEST(SpectrumTest, ASineShowsAtItsLevelInItsBandUnderEveryWindow)
{
    const struct
    {
        FFTWindowConstants window;
        double amplitude;
        // The expected level is 20 times the base-10 logarithm of the amplitude: 0.5 gives -6.02
        // and 0.01 gives -40.
        double db;
    } cases[] = {
        {FFTWINDOW_NONE, 1.0, 0.0},      {FFTWINDOW_HANNING, 1.0, 0.0},    {FFTWINDOW_HAMMING, 1.0, 0.0},
        {FFTWINDOW_HAMMING, 0.5, -6.02}, {FFTWINDOW_HAMMING, 0.01, -40.0},
    };
    // 2048 bands of one bin each: the sine's band is its bin.
    for (const auto& c : cases) {
        // Packs window and amplitude into one number, so that a failure tells which case it was.
        SCOPED_TRACE(c.window * 1000 + c.amplitude);
        const std::vector<double> levels = SpectrumLevels(Mono(kBinFrequency, c.amplitude), c.window, 2048, false);
        ASSERT_EQ(levels.size(), 2048u);
        EXPECT_NEAR(levels[100], c.db, 0.1);
        // A band far from the sine must lie more than 40 dB below it, whatever the window.
        EXPECT_LT(levels[1000], c.db - 40);
        EXPECT_EQ(std::max_element(levels.begin(), levels.end()) - levels.begin(), 100);
    }
}

TEST(SpectrumTest, SilenceAndTooFewSamplesStayAtTheFloor)
{
    // The second list has a single loud sample, too few for a spectrum, and must give the same
    // floor as silence.
    for (const std::vector<short>& samples : {std::vector<short>(4096, 0), std::vector<short>{12000}}) {
        const std::vector<double> levels = SpectrumLevels(samples, FFTWINDOW_HAMMING, 16, true);
        ASSERT_EQ(levels.size(), 16u);
        for (double level : levels)
            EXPECT_EQ(level, -120.0);
    }
}

TEST(SpectrumTest, LogarithmicBandsGiveLowFrequenciesMoreOfTheBands)
{
    // 1 kHz lies in the first tenth of linear bands, past the middle of logarithmic ones.
    const std::vector<short> samples = Mono(kBinFrequency, 0.8);
    const std::vector<double> linear = SpectrumLevels(samples, FFTWINDOW_HAMMING, 32, false);
    const std::vector<double> logarithmic = SpectrumLevels(samples, FFTWINDOW_HAMMING, 32, true);
    const auto peak = [](const std::vector<double>& levels) {
        return std::max_element(levels.begin(), levels.end()) - levels.begin();
    };
    // Sharing 2048 bins among 32 linear bands gives 64 bins a band, so bin 100 falls in band 1,
    // which covers 64 to 127.
    EXPECT_EQ(peak(linear), 1);
    EXPECT_GE(peak(logarithmic), 16);
}

TEST(SpectrumTest, ChannelSamplesPicksOneChannelOrMixesAll)
{
    // Two whole frames and a lone 50, which is dropped. Channel -1 averages each frame: 100 and
    // -100 give 0, 300 and 100 give 200.
    const std::vector<short> interleaved = {100, -100, 300, 100, 50};
    EXPECT_EQ(ChannelSamples(interleaved, 2, 0), (std::vector<short>{100, 300}));
    EXPECT_EQ(ChannelSamples(interleaved, 2, 1), (std::vector<short>{-100, 100}));
    EXPECT_EQ(ChannelSamples(interleaved, 2, -1), (std::vector<short>{0, 200}));
}
