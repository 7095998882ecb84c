// The arithmetic of the media level meter: the scale of each disc kind, the
// zones and the filled part of the bar, and its ticks with their labels,
// all on one scale of client width / scale maximum pixels per megabyte.
#pragma once

#include <afx.h>

#include <vector>

struct KorMediaLevelScale
{
    // Megabytes where the safe and the warning zone end, the scale's end,
    // and the step between ticks.
    int nSafeEnd;
    int nWarningEnd;
    int nMaximum;
    int nTickStep;
};

// 0 (and any unknown kind) CD, 1 DVD, 2 double-layer DVD, 3 the largest discs.
KorMediaLevelScale KorGetMediaLevelScale(int nDiscKind);

// Zones and colours of a stretch: 0 safe, 1 warning, 2 overflow.
struct KorMediaLevelSpan
{
    int nLeft;
    int nRight;
    int nZone;
};

// The bar of a width in pixels from the left edge.
struct KorMediaLevelBar
{
    // The three zones' backgrounds, left to right.
    KorMediaLevelSpan zones[3];
    // The used part in the colours of the zones it reaches.
    std::vector<KorMediaLevelSpan> filled;
    // The used size lies beyond the warning zone.
    bool bOverCapacity;
};

KorMediaLevelBar KorLayoutMediaLevelBar(int nDiscKind, int nUsedSize, int nWidth);

// Label alignments on a tick.
enum KorMediaLevelAlign { KorAlignLeft, KorAlignCentre, KorAlignRight };

struct KorMediaLevelTick
{
    // Pixels from the left edge: where the bar shows the tick's size.
    int nX;
    int nSize;
    // Every fifth tick is a labelled, full-height one.
    bool bMajor;
    KorMediaLevelAlign align;
};

// Ticks 0 to scale maximum / tick step (truncated).
std::vector<KorMediaLevelTick> KorMediaLevelTicks(int nDiscKind, int nWidth);
// "%1.1f GB" of kinds 1 to 3, else "%d MB".
CString KorMediaLevelLabel(int nDiscKind, int nSize);
// Labels need a line of text height + 4 inside the client height.
bool KorMediaLevelShowsLabels(int nClientHeight, int nTextHeight);
