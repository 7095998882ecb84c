/*
 * Places the parts of the timeline and answers which part lies under a point. The layout measures
 * the button row first, because the tallest button decides the band's height and the row's width
 * decides where the row starts; a second pass then assigns the rectangles. The hit tests take
 * rectangles already computed and keep no state, so they must be given fresh ones after a resize
 * or a scroll.
 */
#include "KorTimelineLayout.h"

#include <algorithm>
#include <vector>

using Gdiplus::Rect;

namespace {

const int MARGIN = 4;
const int BUTTON_GAP = 10;

// Buttons of one group stand side by side; the groups are apart by a gap.
// The audio buttons share one place.
const std::vector<std::vector<int>> BUTTON_GROUPS = {
    {TL_BUTTON_AUDIO_ON},
    {TL_BUTTON_ZOOM},
    {TL_BUTTON_PREVIOUS_RANGE, TL_BUTTON_NEXT_RANGE},
    {TL_BUTTON_REVERSE, TL_BUTTON_STOP, TL_BUTTON_SPEED, TL_BUTTON_PAUSE, TL_BUTTON_PLAY},
    {TL_BUTTON_PREVIOUS_KEY, TL_BUTTON_NEXT_KEY},
};

bool HasPictures(const Gdiplus::Size& size)
{
    return size.Width > 0 && size.Height > 0;
}

}  // namespace

KorTimelineGeometry KorLayoutTimeline(const KorTimelineLayoutInput& input)
{
    KorTimelineGeometry geometry;
    // Both audio pictures share a slot as large as the larger measure of each: 20 x 16 and 24 x 14
    // give 24 x 16. A button without pictures gets an empty size and takes no room.
    auto slotSize = [&](int button) {
        if (button != TL_BUTTON_AUDIO_ON)
            return HasPictures(input.buttons[button]) ? input.buttons[button] : Gdiplus::Size();
        Gdiplus::Size size;
        for (int audio : {TL_BUTTON_AUDIO_ON, TL_BUTTON_AUDIO_OFF}) {
            if (HasPictures(input.buttons[audio])) {
                size.Width = std::max(size.Width, input.buttons[audio].Width);
                size.Height = std::max(size.Height, input.buttons[audio].Height);
            }
        }
        return size;
    };

    int rowWidth = 0;
    int tallest = 0;
    bool bAnyGroup = false;
    for (const auto& group : BUTTON_GROUPS) {
        int groupWidth = 0;
        for (int button : group) {
            groupWidth += slotSize(button).Width;
            tallest = std::max(tallest, slotSize(button).Height);
        }
        // A group without pictures adds neither width nor gap: groups of 20, 0 and 40 make a row
        // of 20 + 10 + 40 = 70.
        if (groupWidth == 0)
            continue;
        rowWidth += (bAnyGroup ? BUTTON_GAP : 0) + groupWidth;
        bAnyGroup = true;
    }

    geometry.overview = Rect(MARGIN, 22, input.width - 2 * MARGIN, 7);
    // The 41 is the band's top of 33 plus a margin above and below the buttons. At height 200 with
    // 24 pixel buttons the band runs from 33 to 168, the buttons from 172 to 196, and 4 pixels
    // remain.
    geometry.band = Rect(MARGIN, 33, input.width - 2 * MARGIN, input.height - 41 - tallest);
    geometry.inner = Rect(geometry.band.X, geometry.band.Y + input.filmStrip, geometry.band.Width,
                          geometry.band.Height - 2 * input.filmStrip);

    const int top = geometry.band.GetBottom() + MARGIN;
    // Centres the row under the band: in a width of 400 the band is 392 wide, so a row of 300
    // starts at 4 + 46 = 50.
    int x = geometry.band.X + (geometry.band.Width - rowWidth) / 2;
    bool bPlaced = false;
    for (const auto& group : BUTTON_GROUPS) {
        int groupWidth = 0;
        for (int button : group)
            groupWidth += slotSize(button).Width;
        // Must skip the same groups as the measuring pass, or the row would no longer match its
        // computed width.
        if (groupWidth == 0)
            continue;
        if (bPlaced)
            x += BUTTON_GAP;
        bPlaced = true;
        for (int button : group) {
            const Gdiplus::Size slot = slotSize(button);
            if (slot.Width == 0)
                continue;
            if (button == TL_BUTTON_AUDIO_ON) {
                // Each audio picture keeps its own size at the shared corner, while x later moves
                // on by the whole slot.
                for (int audio : {TL_BUTTON_AUDIO_ON, TL_BUTTON_AUDIO_OFF}) {
                    if (HasPictures(input.buttons[audio]))
                        geometry.buttons[audio] = Rect(x, top, input.buttons[audio].Width, input.buttons[audio].Height);
                }
            } else {
                geometry.buttons[button] = Rect(x, top, slot.Width, slot.Height);
            }
            x += slot.Width;
        }
    }

    Rect mode = input.modeButton;
    // Lines the button up with the overview's right end, but never left of pixel 0; its top and
    // size stay as measured.
    mode.X = std::max(0, geometry.overview.GetRight() - mode.Width);
    geometry.buttons[TL_BUTTON_MODE] = mode;
    return geometry;
}

Rect KorOverviewWindowRect(const KorTimeStrip& overview, const Rect& overviewRect, LONGLONG visibleStart,
                           LONGLONG visibleEnd)
{
    const int left = KorTimeToX(overview, visibleStart);
    const int right = KorTimeToX(overview, visibleEnd);
    // A narrow window grows to the right: pixels 100 to 103 become 100 to 107.
    return Rect(left, overviewRect.Y, std::max(7, right - left), overviewRect.Height);
}

int KorOverviewWindowPart(const Rect& window, int x, int y)
{
    // The order must follow the part numbers, which index this array. For a window at 100 with
    // width 40, the left edge zone holds 98 to 109 and the right one 130 to 141.
    const Rect zones[] = {
        Rect(window.X - 2, window.Y - 2, 12, window.Height + 4),
        Rect(window.X + 10, window.Y - 2, window.Width - 24, window.Height + 4),
        Rect(window.X + window.Width - 10, window.Y - 2, 12, window.Height + 4),
    };
    // The first match wins. In a 7 pixel window the edge zones overlap and the left edge is found
    // first; the body's width is negative there, so it holds no point.
    for (int part = TL_PART_BEGIN; part <= TL_PART_END; ++part) {
        if (zones[part].Contains(x, y))
            return part;
    }
    return TL_PART_NONE;
}

KorRangeHitRects KorRangeHitRectsAt(int xBegin, int xEnd, const Rect& inner)
{
    KorRangeHitRects rects;
    // The edges lie inside the range, 2 pixels each: for 100 to 150 the begin edge holds 100 and
    // 101, the body 102 to 147 and the end edge 148 and 149.
    rects.begin = Rect(xBegin, inner.Y, 2, inner.Height);
    rects.end = Rect(xEnd - 2, inner.Y, 2, inner.Height);
    rects.body = Rect(xBegin + 2, inner.Y, xEnd - 2 - (xBegin + 2), inner.Height);
    return rects;
}

int KorRangePartAt(const KorRangeHitRects& rects, int x, int y)
{
    // Asked first, so a range just 2 pixels wide, whose edges coincide, answers with its begin
    // edge.
    if (rects.begin.Contains(x, y))
        return TL_PART_BEGIN;
    if (rects.body.Contains(x, y))
        return TL_PART_BODY;
    if (rects.end.Contains(x, y))
        return TL_PART_END;
    return TL_PART_NONE;
}
