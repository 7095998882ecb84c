/*
 * Draws a waveform and level bars straight into a picture's pixels. DrawLevelPicture paints the
 * background over the whole picture first, then the wave and the bars, which lie in separate bands
 * of rows. Both read samples through SampleAt and write through Put, which does not check
 * coordinates, so the layout constants have to keep the drawing inside the picture.
 */
#include "LevelPicture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kBackground = 0x00101828;
constexpr uint32_t kWave = 0x0040E060;
constexpr uint32_t kBar = 0x00F0C030;
constexpr LONG kWaveTop = 8;
constexpr LONG kWaveHeight = 150;
constexpr LONG kBarsTop = 176;
constexpr LONG kBarsHeight = 56;
constexpr LONG kMargin = 8;
constexpr int kMaxBars = 8;

// Top-down coordinates into the bottom-up picture.
void Put(uint32_t* pixels, LONG x, LONG y, uint32_t colour)
{
    // x must be 0 to 319 and y 0 to 239. The top left corner, (0, 0), lands at index 239 * 320 =
    // 76480.
    pixels[(kLevelPictureHeight - 1 - y) * kLevelPictureWidth + x] = colour;
}

double SampleAt(const PcmFormat& format, const BYTE* pcm, size_t frame, int channel)
{
    const size_t offset = frame * format.BlockAlign() + channel * (format.bitsPerSample / 8);
    // Gives -1 up to just below 1.
    return ReadPcmSample(pcm + offset, format.bitsPerSample) / 2147483648.0;
}

void DrawWave(const PcmFormat& format, const BYTE* pcm, size_t frames, uint32_t* pixels)
{
    const LONG centre = kWaveTop + kWaveHeight / 2;
    // 150 / 2 - 1 = 74, so full scale around row 83 reaches rows 9 to 157.
    const double scale = kWaveHeight / 2 - 1;
    const size_t width = kLevelPictureWidth;
    for (size_t x = 0; x < width; ++x) {
        // Starting both at 0 ties every column to the centre line, so silence, or no frames at
        // all, draws a flat line.
        double low = 0, high = 0;
        const size_t first = frames * x / width;
        // At least one frame per column: with 160 frames, columns 0 and 1 both show frame 0. With
        // 1764, column 0 covers frames 0 to 4 and column 1 frames 5 to 10.
        const size_t end = std::max(first + 1, frames * (x + 1) / width);
        for (size_t frame = first; frame < end && frame < frames; ++frame) {
            const double value = SampleAt(format, pcm, frame, 0);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        const LONG top = centre - static_cast<LONG>(std::lround(high * scale));
        const LONG bottom = centre - static_cast<LONG>(std::lround(low * scale));
        for (LONG y = top; y <= bottom; ++y)
            Put(pixels, static_cast<LONG>(x), y, kWave);
    }
}

void DrawBars(const PcmFormat& format, const BYTE* pcm, size_t frames, uint32_t* pixels)
{
    const int bars = std::min<int>(format.channels, kMaxBars);
    // Stereo gets 28 rows per bar, eight channels 7; the last two rows of each band stay empty as
    // a gap.
    const LONG band = kBarsHeight / bars;
    for (int channel = 0; channel < bars; ++channel) {
        double sum = 0;
        for (size_t frame = 0; frame < frames; ++frame) {
            const double value = SampleAt(format, pcm, frame, channel);
            sum += value * value;
        }
        // The root mean square: a full-scale sine (0.707) fills the bar.
        const double level = frames ? std::min(1.0, std::sqrt(sum / frames) * std::sqrt(2.0)) : 0.0;
        // A root mean square of 0.25 gives a level of 0.354 and, of 304 pixels, a bar of 107.
        const LONG length = static_cast<LONG>(std::lround(level * (kLevelPictureWidth - 2 * kMargin)));
        const LONG top = kBarsTop + channel * band;
        for (LONG y = top; y < top + band - 2; ++y)
            for (LONG x = kMargin; x < kMargin + length; ++x)
                Put(pixels, x, y, kBar);
    }
}

}  // namespace

void DrawLevelPicture(const PcmFormat& format, const BYTE* pcm, size_t frames, uint32_t* pixels)
{
    std::fill(pixels, pixels + kLevelPictureWidth * kLevelPictureHeight, kBackground);
    // DrawBars divides by the number of bars, so no channels means background only.
    if (format.channels == 0)
        return;
    DrawWave(format, pcm, frames, pixels);
    DrawBars(format, pcm, frames, pixels);
}
