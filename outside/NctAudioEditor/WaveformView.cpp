/*
 * Draws a clip as columns of pixels and maps a column back to a frame. PaintWaveform goes through
 * the area's columns, gets the frames under each from ColumnFrames, and fills background, scale
 * line and waveform with FillColumn. FrameAtColumn uses the same proportion, so a mouse position
 * and the picture agree.
 */
#include "WaveformView.h"

#include <algorithm>

namespace {

// The frames [first, last) that column x of width columns covers.
FrameRange ColumnFrames(const FrameRange& view, int x, int width)
{
    // With 1000 frames on 300 columns, column 2 covers frames 6 to 10. Each column ends where the
    // next begins. Zoomed in, a range can be empty: 10 frames on 100 columns give column 5 the
    // range 0 to 0.
    const size_t length = view.Length();
    return {view.begin + length * x / width, view.begin + length * (x + 1) / width};
}

void FillColumn(HDC dc, int x, int top, int bottom, COLORREF color)
{
    const RECT column{x, top, x + 1, bottom};
    // An opaque ExtTextOutW without text fills the rectangle with the background colour, so no
    // brush has to be made or freed.
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &column, nullptr, 0, nullptr);
}

}  // namespace

size_t FrameAtColumn(const CEditSession& session, int column, int width)
{
    const FrameRange view = session.View();
    if (width <= 0)
        return view.begin;
    // The width itself is allowed, so the right edge gives the view's end.
    column = std::clamp(column, 0, width);
    return view.begin + view.Length() * static_cast<size_t>(column) / static_cast<size_t>(width);
}

void PaintWaveform(HDC dc, const RECT& area, const CEditSession& session, const WaveformColors& colors)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    const PcmClip& clip = session.Clip();
    const FrameRange view = session.View();
    const FrameRange selection = session.Selection();
    const int channels = std::max<int>(clip.channels, 1);
    const int band = height / channels;

    for (int x = 0; x < width; ++x) {
        const FrameRange frames = ColumnFrames(view, x, width);
        // An empty range counts as one frame here, as in the sample loop below.
        const bool selected = !selection.Empty() && frames.begin < selection.end &&
                              std::max(frames.end, frames.begin + 1) > selection.begin;
        FillColumn(dc, area.left + x, area.top, area.bottom, selected ? colors.selectedBackground : colors.background);
        for (int channel = 0; channel < channels; ++channel) {
            const int top = area.top + channel * band;
            const int middle = top + band / 2;
            FillColumn(dc, area.left + x, middle, middle + 1, colors.scales);
            if (frames.begin >= clip.Frames())
                continue;
            int low = 0, high = 0;
            const size_t end = std::min(std::max(frames.end, frames.begin + 1), clip.Frames());
            for (size_t frame = frames.begin; frame < end; ++frame) {
                const int sample = clip.samples[frame * clip.channels + channel];
                low = std::min(low, sample);
                high = std::max(high, sample);
            }
            // With a band of 100 rows and its middle at 50, 32767 lands on row 1 and -32768 on row
            // 100.
            const int yHigh = middle - high * (band / 2) / 32768;
            const int yLow = middle - low * (band / 2) / 32768;
            // Silence still gets one row.
            FillColumn(dc, area.left + x, yHigh, std::max(yLow, yHigh + 1),
                       selected ? colors.selectedWaveform : colors.waveform);
        }
    }
}
