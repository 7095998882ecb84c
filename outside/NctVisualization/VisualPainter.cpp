/*
 * Paints the black background, waveforms, bars and level lines with GDI, and supplies the colour
 * sets and the dB scaling that go with them. Callers turn dB into shares from 0 to 1 with
 * LevelShare, then pass them to PaintBars or PaintLevelLine; PaintWave takes raw samples instead.
 * Each pen or brush is created, used and deleted within one call, so no GDI object outlives it.
 */
#include "VisualPainter.h"

#include <algorithm>

namespace {

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    // FillRect leaves out the right and bottom edges, so boxes that share an edge meet without
    // overlapping.
    HBRUSH brush = CreateSolidBrush(color);
    const RECT box{left, top, right, bottom};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// A bar of the given height up from base (or down when step is -1), in the
// colour bands of colors.
void PaintBarColumn(HDC dc, int left, int right, int base, int height, int fullHeight, const BarColors& colors,
                    int step)
{
    const int mid = fullHeight * colors.midPoint / 100;
    const int high = fullHeight * colors.highPoint / 100;
    // With a full height of 100, points 40 and 75 and a bar of 60, the bands are 0 to 40, 40 to 60
    // and 75 to 60; the last is empty and skipped. The high band is painted last, so it covers the
    // low one if highPoint lies below midPoint.
    const int bands[3][2] = {{0, std::min(height, mid)}, {mid, std::min(height, high)}, {high, height}};
    const COLORREF bandColors[3] = {colors.low, colors.mid, colors.high};
    for (int b = 0; b < 3; ++b) {
        const int from = bands[b][0];
        const int to = bands[b][1];
        if (to <= from)
            continue;
        // The two ends change places between the directions because FillBox needs the smaller y as
        // its top.
        if (step > 0)
            FillBox(dc, left, base - to, right, base - from, bandColors[b]);
        else
            FillBox(dc, left, base + from, right, base + to, bandColors[b]);
    }
}

}  // namespace

BarColors FireColors()
{
    // After the three colours come the percentages of the height where the middle and the high
    // colour start.
    return {RGB(200, 0, 0), RGB(255, 128, 0), RGB(255, 255, 0), 40, 75};
}

BarColors GlassColors()
{
    return {RGB(0, 64, 160), RGB(0, 160, 255), RGB(200, 240, 255), 40, 75};
}

BarColors KryptoniteColors()
{
    return {RGB(0, 110, 0), RGB(0, 200, 0), RGB(170, 255, 170), 40, 75};
}

BarColors SpectrumColors()
{
    // The middle and high colours start later than in the other sets, at 60 and 80 percent.
    return {RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0), 60, 80};
}

void PaintBackground(HDC dc, const RECT& area)
{
    FillBox(dc, area.left, area.top, area.right, area.bottom, RGB(0, 0, 0));
}

RECT ChannelLane(const RECT& area, int channel, int count)
{
    count = std::max(count, 1);
    const int height = area.bottom - area.top;
    // Multiplying before dividing leaves no gaps: a height of 100 in 3 lanes splits at 33 and 66,
    // and the last lane takes the remaining pixel.
    return {area.left, area.top + height * channel / count, area.right, area.top + height * (channel + 1) / count};
}

void PaintWave(HDC dc, const RECT& lane, const std::vector<short>& samples, COLORREF color, bool filled)
{
    const int width = lane.right - lane.left;
    const int height = lane.bottom - lane.top;
    const int middle = lane.top + height / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    // The centre line comes first, so a lane without samples still shows silence.
    MoveToEx(dc, lane.left, middle, nullptr);
    LineTo(dc, lane.right, middle);
    if (!samples.empty() && width > 0) {
        for (int x = 0; x < width; ++x) {
            // One sample stands for each pixel column: 1000 samples over 200 columns use every
            // fifth. The index stays below the size because x is below width.
            const size_t index = samples.size() * static_cast<size_t>(x) / static_cast<size_t>(width);
            // Screen y grows downwards, hence the minus. In a lane 200 high, -32768 lands 100
            // below the middle and 32767 lands 99 above.
            const int y = middle - samples[index] * (height / 2) / 32768;
            if (filled) {
                MoveToEx(dc, lane.left + x, middle, nullptr);
                LineTo(dc, lane.left + x, y);
            } else if (x == 0) {
                // The first column just places the pen; otherwise a line would run in from the end
                // of the centre line.
                MoveToEx(dc, lane.left, y, nullptr);
            } else {
                LineTo(dc, lane.left + x, y);
            }
        }
    }
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void PaintBars(HDC dc, const RECT& lane, const std::vector<double>& levels, const BarColors& colors, bool fromMiddle,
               int gap)
{
    const int width = lane.right - lane.left;
    const int height = lane.bottom - lane.top;
    if (levels.empty() || width <= 0 || height <= 0)
        return;
    const int count = static_cast<int>(levels.size());
    for (int i = 0; i < count; ++i) {
        const int left = lane.left + width * i / count;
        // Takes the gap off the right but keeps one pixel: 48 bars in 480 pixels are 9 wide, while
        // in 40 pixels each is 1 wide.
        const int right = std::max<int>(left + 1, lane.left + width * (i + 1) / count - gap);
        const double share = std::clamp(levels[static_cast<size_t>(i)], 0.0, 1.0);
        if (fromMiddle) {
            const int half = height / 2;
            const int bar = static_cast<int>(share * half);
            // The colour points are percentages of the half height here, so both halves show the
            // full range of colours.
            PaintBarColumn(dc, left, right, lane.top + half, bar, half, colors, 1);
            PaintBarColumn(dc, left, right, lane.top + half, bar, half, colors, -1);
        } else {
            PaintBarColumn(dc, left, right, lane.bottom, static_cast<int>(share * height), height, colors, 1);
        }
    }
}

void PaintLevelLine(HDC dc, const RECT& lane, const std::vector<double>& levels, COLORREF color, bool polygon)
{
    const int width = lane.right - lane.left;
    const int height = lane.bottom - lane.top;
    if (levels.empty() || width <= 0 || height <= 0)
        return;
    std::vector<POINT> points;
    const size_t count = levels.size();
    for (size_t i = 0; i < count; ++i) {
        // Places each point at the centre of its band: 4 levels over 100 pixels give 12, 37, 62
        // and 87.
        const int x = lane.left + static_cast<int>(width * (2 * i + 1) / (2 * count));
        const double share = std::clamp(levels[i], 0.0, 1.0);
        // One less than the height, so that full and empty levels both fall on rows inside the
        // lane.
        points.push_back({x, lane.bottom - 1 - static_cast<int>(share * (height - 1))});
    }
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    if (polygon) {
        // Two corners on the bottom edge, right then left, close the shape under the curve;
        // Polygon joins the last point to the first.
        points.push_back({points.back().x, lane.bottom});
        points.push_back({points.front().x, lane.bottom});
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ previousBrush = SelectObject(dc, brush);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, previousBrush);
        DeleteObject(brush);
    } else {
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

double LevelShare(double db, double minDb, double maxDb)
{
    // Without a usable range the scale becomes a step at maxDb, which also avoids dividing by 0.
    if (maxDb <= minDb)
        return db >= maxDb ? 1.0 : 0.0;
    // From -90 to 0, a level of -30 gives 0.67, and -120 is held at 0.
    return std::clamp((db - minDb) / (maxDb - minDb), 0.0, 1.0);
}
