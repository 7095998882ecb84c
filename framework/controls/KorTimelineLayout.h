// The timeline's geometry: the overview strip, the main band, the row of
// tool buttons and the hit zones of ranges and of the overview window.
#pragma once

#include "KorTimelineMapping.h"

#include <KorGdiPlus.h>

#include <array>

// The tool buttons, in their numbering.
enum KorTimelineButton : int {
    TL_BUTTON_AUDIO_ON,
    TL_BUTTON_AUDIO_OFF,
    TL_BUTTON_ZOOM_OUT,
    TL_BUTTON_ZOOM,
    TL_BUTTON_ZOOM_IN,
    TL_BUTTON_PREVIOUS_RANGE,
    TL_BUTTON_NEXT_RANGE,
    TL_BUTTON_REVERSE,
    TL_BUTTON_STOP,
    TL_BUTTON_SPEED,
    TL_BUTTON_PAUSE,
    TL_BUTTON_PLAY,
    TL_BUTTON_PREVIOUS_KEY,
    TL_BUTTON_NEXT_KEY,
    TL_BUTTON_MODE,
    TL_BUTTON_COUNT
};

// What the layout is made from.
struct KorTimelineLayoutInput
{
    int width = 0;
    int height = 0;
    // The size of one picture of each tool button; empty for a button without pictures.
    std::array<Gdiplus::Size, TL_BUTTON_MODE> buttons;
    // The height of the film strips along the band's edges.
    int filmStrip = 0;
    // The mode button as measured (its left edge is placed by the layout).
    Gdiplus::Rect modeButton;
};

struct KorTimelineGeometry
{
    Gdiplus::Rect overview;
    Gdiplus::Rect band;
    // The band less the film strips at the top and the bottom.
    Gdiplus::Rect inner;
    // Empty for a button that has no place.
    std::array<Gdiplus::Rect, TL_BUTTON_COUNT> buttons;
};

KorTimelineGeometry KorLayoutTimeline(const KorTimelineLayoutInput& input);

// The visible window inside the overview, at least 7 pixels wide.
Gdiplus::Rect KorOverviewWindowRect(const KorTimeStrip& overview, const Gdiplus::Rect& overviewRect,
                                    LONGLONG visibleStart, LONGLONG visibleEnd);

// Parts of a range (begin edge, body, end edge) and of the overview window
// (left edge, body, right edge).
enum KorTimelinePart : int { TL_PART_NONE = -1, TL_PART_BEGIN, TL_PART_BODY, TL_PART_END };

// The overview window's part at a point: the edges reach 2 pixels outside
// and 10 pixels inside the window.
int KorOverviewWindowPart(const Gdiplus::Rect& window, int x, int y);

// The hit rectangles of a range from its pixels, in the inner band's height.
struct KorRangeHitRects
{
    Gdiplus::Rect begin;
    Gdiplus::Rect body;
    Gdiplus::Rect end;
};
KorRangeHitRects KorRangeHitRectsAt(int xBegin, int xEnd, const Gdiplus::Rect& inner);
// The part of a range at a point, TL_PART_NONE when none holds it.
int KorRangePartAt(const KorRangeHitRects& rects, int x, int y);
