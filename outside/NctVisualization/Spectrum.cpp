/*
 * Turns interleaved samples into one channel or a mix, and a run of samples into band levels in
 * dB. SpectrumLevels windows the newest samples, runs Fft in place and keeps the strongest bin of
 * each band. Nothing is kept between calls, so each result depends on its arguments alone.
 */
#include "Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Keeps levels finite where the logarithm of zero would not be; also the level of each band when
// there are too few samples.
constexpr double kFloorDb = -120.0;

// Works in place and needs a length that is a power of two, which SpectrumLevels ensures.
void Fft(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    // Puts the data in bit-reversed order, with j counting as i does but from the top bit down:
    // for n = 8, i = 1 pairs with j = 4. Testing i < j swaps each pair once; a second swap would
    // undo it.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        // The rotation between neighbouring k: for length 4 it is a quarter turn, -i.
        const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

double WindowWeight(FFTWindowConstants window, size_t i, size_t n)
{
    // Needs n of at least 2, or the divisor would be 0.
    const double phase = 2 * kPi * static_cast<double>(i) / static_cast<double>(n - 1);
    switch (window) {
    case FFTWINDOW_HANNING:
        return 0.5 - 0.5 * std::cos(phase);
    case FFTWINDOW_HAMMING:
        return 0.54 - 0.46 * std::cos(phase);
    default:
        return 1.0;
    }
}

}  // namespace

std::vector<double> SpectrumLevels(const std::vector<short>& samples, FFTWindowConstants window, int bandCount,
                                   bool logarithmic)
{
    std::vector<double> levels(static_cast<size_t>(std::max(bandCount, 0)), kFloorDb);
    size_t n = 1;
    // Finds the largest power of two that fits, up to 4096: 1000 samples give 512, and 5000 give
    // 4096.
    while (n * 2 <= samples.size() && n * 2 <= 4096)
        n *= 2;
    if (n < 2 || levels.empty())
        return levels;
    std::vector<std::complex<double>> data(n);
    double weightSum = 0;
    // Skips the oldest samples, so the spectrum shows the end of the block.
    const size_t first = samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double weight = WindowWeight(window, i, n);
        weightSum += weight;
        data[i] = samples[first + i] / 32768.0 * weight;
    }
    Fft(data);
    const size_t bins = n / 2;
    for (size_t band = 0; band < levels.size(); ++band) {
        const double from = static_cast<double>(band) / static_cast<double>(levels.size());
        const double to = static_cast<double>(band + 1) / static_cast<double>(levels.size());
        // Logarithmic bands: from one bin up to all, by equal ratios.
        auto bin = [&](double share) {
            return logarithmic ? std::pow(static_cast<double>(bins), share) : share * static_cast<double>(bins);
        };
        size_t low = static_cast<size_t>(bin(from));
        // Gives a band at least one bin. With 2048 bins in 64 logarithmic bands, band 0 runs from
        // 1 to 1.13 and would be empty; it gets bin 1.
        size_t high = std::max(low + 1, static_cast<size_t>(bin(to)));
        high = std::min(high, bins);
        double peak = 0;
        // The start is limited too: with n = 2 there is one bin, and a logarithmic band starts at
        // 1, past the end.
        for (size_t k = std::min(low, bins - 1); k < high; ++k)
            peak = std::max(peak, std::abs(data[k]));
        // A full-scale sine gives 0 dB in its bin.
        const double amplitude = 2 * peak / weightSum;
        levels[band] = amplitude > 0 ? std::max(kFloorDb, 20 * std::log10(amplitude)) : kFloorDb;
    }
    return levels;
}

std::vector<short> ChannelSamples(const std::vector<short>& interleaved, int channels, int channel)
{
    channels = std::max(channels, 1);
    std::vector<short> result;
    result.reserve(interleaved.size() / static_cast<size_t>(channels));
    // A partial frame at the end is dropped: 5 samples in 2 channels give 2 frames.
    for (size_t frame = 0; frame + static_cast<size_t>(channels) <= interleaved.size();
         frame += static_cast<size_t>(channels)) {
        if (channel >= 0) {
            // A channel number past the last one reads the last channel.
            result.push_back(interleaved[frame + static_cast<size_t>(std::min(channel, channels - 1))]);
        } else {
            // Summed as int, since two loud samples can exceed the range of a short; the average
            // fits again.
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += interleaved[frame + static_cast<size_t>(c)];
            result.push_back(static_cast<short>(sum / channels));
        }
    }
    return result;
}
