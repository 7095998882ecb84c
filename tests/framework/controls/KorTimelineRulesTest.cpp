// The timeline's rules without a window: mappings, snapping, layout, move
// limits, zoom, key steps, button states and the least interval of reports.
#include "KorTimelineRules.h"
#include "KorTimelineThrottle.h"

#include <KorTime.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Gdiplus::Rect;
using Gdiplus::Size;

// Times are turned into pixels and back, the parts of the timeline are laid out and hit-tested,
// and moves, zooming, key steps, button states and reports follow fixed rules. Almost everything
// is a plain function of its arguments, checked row by row from tables without a window. The
// throttle is the exception: it remembers when it last reported, so the order of its calls
// matters. A strip, made of left edge, width, start and end, is what the mapping functions share.
const LONGLONG NOT_SET = KOR_REFTIME_NOT_SET;
// Ten million units make a second, so one unit is 100 nanoseconds and the frame of 400000 used
// below lasts 40 milliseconds.
const LONGLONG SECOND = 10000000;

// The pixel is left + (time - start) * width / length, rounded to nearest with halves going up.
// Times outside the span are held at the edges, so 5000 on a strip ending at 1000 gives 4 + 100 =
// 104. A span whose end is not after its start gives the left edge, because there is nothing to
// divide by.
TEST(KorTimelineMapping, TimesGivePixelsWithTheEdgesHeldAndSpansWithoutLengthAtTheLeft)
{
    const struct
    {
        KorTimeStrip strip;
        LONGLONG time;
        int x;
    } cases[] = {
        {{4, 100, 0, 1000}, -5, 4},     {{4, 100, 0, 1000}, 0, 4},
        {{4, 100, 0, 1000}, 4, 4},                                      // 0.4 rounds down
        {{4, 100, 0, 1000}, 5, 5},                                      // 0.5 rounds up
        {{4, 100, 0, 1000}, 500, 54},   {{4, 100, 0, 1000}, 999, 104},  // 99.9 rounds up
        {{4, 100, 0, 1000}, 1000, 104}, {{4, 100, 0, 1000}, 5000, 104},
        {{4, 100, 300, 300}, 300, 4},  // no length: never divided
        {{4, 100, 300, 300}, 900, 4},   {{4, 100, 300, 200}, 250, 4},
        {{4, 0, 0, 1000}, 500, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.x, KorTimeToX(c.strip, c.time)) << c.strip.start << ".." << c.strip.end << " at " << c.time;
}

// One pixel of the first strip stands for 10000 units, so x 119 is 1190000, which is 2.975 frames
// and snaps to the third frame at 1200000. A frame that is zero or not set turns snapping off.
TEST(KorTimelineMapping, PixelsGiveTimesSnappedInsideOnly)
{
    // A length of one second on 1000 pixels keeps the expected times easy to check by hand.
    const KorTimeStrip strip = {0, 1000, 0, SECOND};
    const struct
    {
        KorTimeStrip strip;
        int x;
        LONGLONG frame;
        LONGLONG time;
    } cases[] = {
        {strip, 119, 400000, 1200000},
        {strip, 100, 400000, 800000},  // exactly half way rounds down
        {strip, 101, 400000, 1200000},
        {strip, 119, NOT_SET, 1190000},
        {strip, 119, 0, 1190000},
        {strip, -1, 400000, 0},
        {strip, 999, NOT_SET, 9990000},
        {{0, 1000, 7, SECOND + 7}, 1000, 400000, SECOND + 7},  // beyond the edge: not snapped
        {{0, 1000, 7, SECOND + 7}, -20, 400000, 7},
        {{0, 3, 0, 10}, 1, NOT_SET, 3},       // 3.33
        {{0, 3, 0, 10}, 2, NOT_SET, 7},       // 6.67
        {{5, 0, 0, 1000}, 5, NOT_SET, 1000},  // no width: never divided
        {{5, 0, 0, 1000}, 4, NOT_SET, 0},
        {{0, 100, 300, 300}, 50, NOT_SET, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.time, KorXToTime(c.strip, c.x, c.frame)) << "x " << c.x << " frame " << c.frame;
}

// Half a frame rounds down here, unlike the pixels above: 1000000 is 2.5 frames and gives 800000,
// and one unit more gives 1200000. Frames count from time zero, not from the start of a strip. A
// frame of zero or less, or one not set, returns the time unchanged.
TEST(KorTimelineMapping, SnapRoundsToTheNearestFrameAndLeavesTimesWithoutAFrameAlone)
{
    const struct
    {
        LONGLONG time;
        LONGLONG frame;
        LONGLONG snapped;
    } cases[] = {
        {1190000, 400000, 1200000},
        {1000000, 400000, 800000},
        {1000001, 400000, 1200000},
        {1200000, 400000, 1200000},
        {0, 400000, 0},
        {199999, 400000, 0},
        {1190000, NOT_SET, 1190000},
        {1190000, 0, 1190000},
        {1190000, -400000, 1190000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.snapped, KorSnapTime(c.time, c.frame)) << c.time << " on " << c.frame;
}

// This converts a distance, not a position, so the left edge of 4 plays no part: 60 seconds on 600
// pixels is 1000000 per pixel, times 7. A strip without width gives 0.
TEST(KorTimelineMapping, PixelsStandForTheirShareOfTheSpan)
{
    EXPECT_EQ(7000000, KorPixelsToTime({4, 600, 0, 60 * SECOND}, 7));
    EXPECT_EQ(0, KorPixelsToTime({4, 0, 0, 60 * SECOND}, 7));
}

// All buttons have pictures here, and the speed button is wider than the rest. Tests change single
// fields to see their effect. The mode button's X is only a placeholder, since the layout computes
// it from the right edge; its Y and size are kept.
KorTimelineLayoutInput FullRow(int width, int height)
{
    KorTimelineLayoutInput input;
    input.width = width;
    input.height = height;
    input.buttons.fill(Size(24, 22));
    input.buttons[TL_BUTTON_SPEED] = Size(40, 22);
    input.filmStrip = 8;
    input.modeButton = Rect(0, 5, 90, 17);
    return input;
}

TEST(KorTimelineLayout, TheStripsFollowTheClientAndTheTallestButton)
{
    // The band starts at 33 and leaves 4 pixels above and below the button row: 150 - 33 - 4 - 22
    // - 4 = 87. The inner part loses the film strip of 8 at the top and at the bottom, 87 - 16 =
    // 71.
    KorTimelineLayoutInput input = FullRow(400, 150);
    KorTimelineGeometry geometry = KorLayoutTimeline(input);
    EXPECT_TRUE(geometry.overview.Equals(Rect(4, 22, 392, 7)));
    EXPECT_TRUE(geometry.band.Equals(Rect(4, 33, 392, 87)));
    EXPECT_TRUE(geometry.inner.Equals(Rect(4, 41, 392, 71)));

    // One taller button is enough to raise the whole row, and the band gives up the height.
    input.buttons[TL_BUTTON_PLAY] = Size(24, 30);
    geometry = KorLayoutTimeline(input);
    EXPECT_EQ(150 - 41 - 30, geometry.band.Height);
    EXPECT_EQ(geometry.band.GetBottom() + 4, geometry.buttons[TL_BUTTON_PLAY].Y);
}

// The full row is 320 wide, so it starts at 4 + (392 - 320) / 2 = 40. Groups are 10 pixels apart
// and buttons within a group touch. Buttons 0 and 1 share one place. Without the stop picture only
// its 24 pixels go, since its group remains: 4 + (392 - 296) / 2 = 52.
TEST(KorTimelineLayout, TheButtonRowIsCentredAndButtonsWithoutPicturesTakeNoPlace)
{
    const int NONE = -1000;
    const struct
    {
        LPCSTR name;
        int width;
        int missing;             // a button without pictures, -1 for none
        std::vector<int> lefts;  // of buttons 0 to 13, NONE for no place
    } cases[] = {
        {"every picture", 400, -1, {40, 40, NONE, 74, NONE, 108, 132, 166, 190, 214, 254, 278, 312, 336}},
        // Without the zoom button its group and one gap go: (392 - 286) / 2.
        {"no zoom picture",
         400,
         TL_BUTTON_ZOOM,
         {57, 57, NONE, NONE, NONE, 91, 115, 149, 173, 197, 237, 261, 295, 319}},
        {"no stop picture",
         400,
         TL_BUTTON_STOP,
         {52, 52, NONE, 86, NONE, 120, 144, 178, NONE, 202, 242, 266, 300, 324}},
        // Wider than the band: (93 - 320) / 2 rounds toward zero.
        {"narrow", 101, -1, {-109, -109, NONE, -75, NONE, -41, -17, 17, 41, 65, 105, 129, 163, 187}},
    };
    for (const auto& c : cases) {
        KorTimelineLayoutInput input = FullRow(c.width, 150);
        if (c.missing >= 0)
            input.buttons[c.missing] = Size();
        const KorTimelineGeometry geometry = KorLayoutTimeline(input);
        for (int button = 0; button < TL_BUTTON_MODE; ++button) {
            const Rect& rect = geometry.buttons[button];
            // A button without a place is recognised by its zero width; its other values are not
            // checked.
            if (c.lefts[button] == NONE) {
                EXPECT_EQ(0, rect.Width) << c.name << " button " << button;
                continue;
            }
            EXPECT_EQ(c.lefts[button], rect.X) << c.name << " button " << button;
            EXPECT_EQ(124, rect.Y) << c.name << " button " << button;
            EXPECT_EQ(button == TL_BUTTON_SPEED ? 40 : 24, rect.Width) << c.name << " button " << button;
        }
    }
}

// The overview ends 4 pixels before the client's right edge, so the left edge is 400 - 4 - 90 =
// 306. At a width of 50 this would be -44 and is held at 0.
TEST(KorTimelineLayout, TheModeButtonEndsAtTheOverviewsRightEdgeButNeverLeftOfTheClient)
{
    const struct
    {
        int width;
        int left;
    } cases[] = {{400, 306}, {96, 2}, {50, 0}};
    for (const auto& c : cases) {
        const KorTimelineGeometry geometry = KorLayoutTimeline(FullRow(c.width, 150));
        EXPECT_TRUE(geometry.buttons[TL_BUTTON_MODE].Equals(Rect(c.left, 5, 90, 17))) << c.width;
    }
}

// At 10 pixels a second, 10 to 40 seconds covers 300 pixels from x 104. A window of 10
// milliseconds would be a tenth of a pixel, so it is widened to 7 to stay visible and to be caught
// with the mouse; its left edge does not move.
TEST(KorTimelineLayout, TheOverviewWindowIsAtLeastSevenPixelsWide)
{
    const KorTimeStrip overview = {4, 600, 0, 60 * SECOND};
    const Rect strip(4, 22, 600, 7);
    EXPECT_TRUE(KorOverviewWindowRect(overview, strip, 10 * SECOND, 40 * SECOND).Equals(Rect(104, 22, 300, 7)));
    EXPECT_TRUE(KorOverviewWindowRect(overview, strip, 10 * SECOND, 10 * SECOND + 100000).Equals(Rect(104, 22, 7, 7)));
}

TEST(KorTimelineLayout, PartsOfTheOverviewWindowAndOfRangesAreFoundAtTheirZones)
{
    // The window reacts 2 pixels beyond each side. Its grips reach 10 pixels inward, so the begin
    // covers x 98 to 109, the end x 150 to 161, and the rows run from 20 to 30.
    const Rect window(100, 22, 60, 7);
    const struct
    {
        int x, y, part;
    } windowCases[] = {
        {98, 20, TL_PART_BEGIN}, {109, 25, TL_PART_BEGIN}, {110, 25, TL_PART_BODY}, {145, 30, TL_PART_BODY},
        {150, 25, TL_PART_END},  {161, 25, TL_PART_END},   {162, 25, TL_PART_NONE}, {97, 25, TL_PART_NONE},
        {120, 19, TL_PART_NONE}, {120, 31, TL_PART_NONE},
    };
    for (const auto& c : windowCases)
        EXPECT_EQ(c.part, KorOverviewWindowPart(window, c.x, c.y)) << c.x << "," << c.y;

    // Ranges have narrower grips than the window, 2 pixels at each end and none outside. Right and
    // bottom edges are exclusive: x 204 and y 112 already miss.
    const KorRangeHitRects range = KorRangeHitRectsAt(104, 204, Rect(4, 41, 600, 71));
    const struct
    {
        int x, y, part;
    } rangeCases[] = {
        {103, 60, TL_PART_NONE}, {104, 60, TL_PART_BEGIN}, {105, 60, TL_PART_BEGIN}, {106, 60, TL_PART_BODY},
        {201, 60, TL_PART_BODY}, {202, 60, TL_PART_END},   {203, 60, TL_PART_END},   {204, 60, TL_PART_NONE},
        {150, 40, TL_PART_NONE}, {150, 112, TL_PART_NONE}, {150, 111, TL_PART_BODY},
    };
    for (const auto& c : rangeCases)
        EXPECT_EQ(c.part, KorRangePartAt(range, c.x, c.y)) << c.x << "," << c.y;
}

// The lower limit is the largest end at or before the range's begin, and the upper limit the
// smallest begin at or after its end. For 22 to 28 these are 20 and 30. Where a side has no
// neighbour, the visible window is the limit.
TEST(KorTimelineRules, MovesStopAtTheNearestNeighboursOrTheVisibleWindow)
{
    const KorTimeSpan visible = {0, 100};
    // The last entry is out of order on purpose of the check: the nearest neighbour must be found
    // without relying on sorted ranges.
    const std::vector<KorTimeSpan> others = {{5, 10}, {12, 20}, {60, 70}, {80, 90}, {30, 50}};
    const struct
    {
        KorTimeSpan range;
        bool overlapping;
        KorTimeSpan limits;
    } cases[] = {
        {{22, 28}, false, {20, 30}}, {{20, 30}, false, {20, 30}},  // neighbours touching count
        {{1, 4}, false, {0, 5}},     {{92, 95}, false, {90, 100}},
        {{25, 25}, false, {20, 30}},  // a point, as for an insertion
        {{22, 28}, true, {0, 100}},
    };
    for (const auto& c : cases) {
        const KorTimeSpan limits = KorTimelineMoveLimits(others, c.range, visible, c.overlapping);
        EXPECT_EQ(c.limits.begin, limits.begin) << c.range.begin << ".." << c.range.end;
        EXPECT_EQ(c.limits.end, limits.end) << c.range.begin << ".." << c.range.end;
    }
    const KorTimeSpan alone = KorTimelineMoveLimits({}, {22, 28}, visible, false);
    EXPECT_EQ(0, alone.begin);
    EXPECT_EQ(100, alone.end);
}

// Each step keeps the centre: 10 to 14 seconds becomes 11 to 13, then 11.5 to 12.5. At a length of
// one second the call returns false and leaves the window as it was.
TEST(KorTimelineRules, ZoomingInHalvesTheWindowDownToOneSecond)
{
    KorTimeSpan visible = {10 * SECOND, 14 * SECOND};
    ASSERT_TRUE(KorTimelineZoomIn(visible));
    EXPECT_EQ(11 * SECOND, visible.begin);
    EXPECT_EQ(13 * SECOND, visible.end);
    ASSERT_TRUE(KorTimelineZoomIn(visible));
    EXPECT_EQ(11 * SECOND + SECOND / 2, visible.begin);
    EXPECT_EQ(12 * SECOND + SECOND / 2, visible.end);
    EXPECT_FALSE(KorTimelineZoomIn(visible));
    EXPECT_EQ(11 * SECOND + SECOND / 2, visible.begin);
    EXPECT_EQ(12 * SECOND + SECOND / 2, visible.end);
}

// The window doubles about its centre and is then shifted into the span without losing length: 2
// to 12 seconds would give -3 to 17 and becomes 0 to 20. When the doubled length reaches the
// span's length, the whole span is shown.
TEST(KorTimelineRules, ZoomingOutDoublesTheWindowInsideTheSpan)
{
    const KorTimeSpan span = {0, 60 * SECOND};
    const struct
    {
        KorTimeSpan visible;
        KorTimeSpan zoomed;
    } cases[] = {
        {{20 * SECOND, 30 * SECOND}, {15 * SECOND, 35 * SECOND}},
        {{2 * SECOND, 12 * SECOND}, {0, 20 * SECOND}},             // moved inside at the start
        {{50 * SECOND, 60 * SECOND}, {40 * SECOND, 60 * SECOND}},  // and at the end
        {{10 * SECOND, 40 * SECOND}, {0, 60 * SECOND}},            // as long as the span: the whole span
        {{10 * SECOND, 45 * SECOND}, {0, 60 * SECOND}},
    };
    for (const auto& c : cases) {
        // The function changes its argument in place, so each row works on a copy.
        KorTimeSpan visible = c.visible;
        KorTimelineZoomOut(visible, span);
        EXPECT_EQ(c.zoomed.begin, visible.begin) << c.visible.begin;
        EXPECT_EQ(c.zoomed.end, visible.end) << c.visible.begin;
    }
}

// A held key steps 1 % of the visible length after one second and 5 % after five, here 6 and 30
// seconds. The step is never shorter than a frame, hence 80 seconds in the long frame's row.
// Without a frame one pixel's time is used, and if that is zero too, a single unit, so that a key
// press still moves.
TEST(KorTimelineRules, HeldKeysStepFasterAfterOneAndFiveSeconds)
{
    const LONGLONG visible = 600 * SECOND;
    const struct
    {
        LONGLONG frame;
        LONGLONG pixel;
        LONGLONG held;
        bool repeat;
        LONGLONG step;
    } cases[] = {
        {400000, 100000, 0, false, 400000},
        {400000, 100000, 6 * SECOND, false, 400000},  // not a repeat
        {400000, 100000, SECOND / 2, true, 400000},
        {400000, 100000, SECOND, true, 400000},  // longer than, not at
        {400000, 100000, SECOND + 1, true, 6 * SECOND},
        {400000, 100000, 5 * SECOND, true, 6 * SECOND},
        {400000, 100000, 5 * SECOND + 1, true, 30 * SECOND},
        {80 * SECOND, 100000, 6 * SECOND, true, 80 * SECOND},  // a frame longer than 5 %
        {NOT_SET, 100000, 0, false, 100000},                   // no frame: one pixel
        {0, 100000, 0, false, 100000},
        {NOT_SET, 0, 0, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step, KorTimelineKeyStep(c.frame, c.pixel, c.held, visible, c.repeat))
            << c.frame << " held " << c.held << (c.repeat ? " repeated" : "");
}

// In read-only mode the play state makes no difference: buttons 3, 5 and 6 stay enabled and the
// rest are disabled.
TEST(KorTimelineRules, ButtonStatesFollowThePlayStateAndReadOnlyLeavesZoomAndRanges)
{
    const int N = TL_STATE_NORMAL, D = TL_STATE_DISABLED;
    const struct
    {
        int playState;
        bool readOnly;
        // The position in each row is the button's number, so a change in the order of the button
        // constants shifts the meaning of every row.
        std::array<int, TL_BUTTON_COUNT> states;
    } cases[] = {
        {TL_PLAYING, false, {N, N, N, N, N, N, N, N, N, N, N, D, D, D, D}},
        {TL_PLAYING_BACKWARDS, false, {N, N, N, N, N, N, N, D, N, N, N, N, D, D, D}},
        {TL_PAUSED, false, {N, N, N, N, N, N, N, N, N, N, D, N, N, N, D}},
        {TL_STOPPED, false, {N, N, N, N, N, N, N, N, D, N, D, N, N, N, N}},
        {TL_PLAYING, true, {D, D, D, N, D, N, N, D, D, D, D, D, D, D, D}},
        {TL_STOPPED, true, {D, D, D, N, D, N, N, D, D, D, D, D, D, D, D}},
    };
    for (const auto& c : cases) {
        const auto states = KorTimelineButtonStates(c.playState, c.readOnly);
        for (int button = 0; button < TL_BUTTON_COUNT; ++button)
            EXPECT_EQ(c.states[button], states[button])
                << "play state " << c.playState << (c.readOnly ? " read-only" : "") << " button " << button;
    }
}

// Codes 3, 4 and 5 must wait 2000000 units, which is 200 milliseconds, and the wait ends exactly
// at that value. Codes 2, 6, 7 and 12 are due at once, while 19 and -1 are not due even after a
// second.
TEST(KorTimelineThrottle, MovesAreReportedAtMostEvery200MillisecondsOtherEventsAlways)
{
    const LONGLONG start = 1000 * SECOND;
    // The waiting time counts from the time given here until something is reported.
    KorTimelineThrottle throttle(start);
    const struct
    {
        int code;
        LONGLONG after;
        bool due;
    } cases[] = {
        {3, 1999999, false}, {3, 2000000, true}, {4, 1999999, false}, {5, 2000000, true},  {2, 0, true},
        {7, 0, true},        {12, 0, true},      {6, 1, true},        {19, SECOND, false}, {-1, SECOND, false},
    };
    // Asking does not count as reporting, so the rows do not influence each other and all measure
    // from the start.
    for (const auto& c : cases)
        EXPECT_EQ(c.due, throttle.IsDue(c.code, start + c.after)) << c.code << " after " << c.after;

    // The time of the last report is kept for each code separately: after 150 milliseconds code 4
    // must still wait while code 3 is due.
    throttle.Reported(4, start + 10 * SECOND);
    EXPECT_FALSE(throttle.IsDue(4, start + 10 * SECOND + 1500000));
    EXPECT_TRUE(throttle.IsDue(3, start + 10 * SECOND + 1500000));
    EXPECT_TRUE(throttle.IsDue(4, start + 10 * SECOND + 2000000));
}

}  // namespace
