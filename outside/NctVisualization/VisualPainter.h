// GDI drawing of the visualisation controls: waveforms and level bars on a
// black ground.
#pragma once

#include <windows.h>

#include <vector>

// Bar colours by height: below midPoint percent of the height low, below
// highPoint mid, above high.
struct BarColors
{
    COLORREF low;
    COLORREF mid;
    COLORREF high;
    int midPoint;
    int highPoint;
};

BarColors FireColors();
BarColors GlassColors();
BarColors KryptoniteColors();
BarColors SpectrumColors();

void PaintBackground(HDC dc, const RECT& area);
// The lane of one of count channels stacked from the top.
RECT ChannelLane(const RECT& area, int channel, int count);
// The samples across the lane's width around its middle: as a line, or
// filled from the middle line.
void PaintWave(HDC dc, const RECT& lane, const std::vector<short>& samples, COLORREF color, bool filled);
// One bar per level (0..1 of the height), up from the bottom or, with
// fromMiddle, out both ways from the middle.
void PaintBars(HDC dc, const RECT& lane, const std::vector<double>& levels, const BarColors& colors, bool fromMiddle,
               int gap);
// The levels joined by a line, or closed down to the bottom as a polygon.
void PaintLevelLine(HDC dc, const RECT& lane, const std::vector<double>& levels, COLORREF color, bool polygon);
// Where db lies between minDb and maxDb, as 0..1.
double LevelShare(double db, double minDb, double maxDb);
