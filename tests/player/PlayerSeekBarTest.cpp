// The seek bar's mapping between pixels and positions: a 320-pixel bar with
// 13-pixel caps, so its track is 294 pixels from x = 13 to x = 307.
#include "DSGPlayerSeekBar.h"

#include <KorTime.h>

#include <gtest/gtest.h>

namespace {

const LONGLONG SECOND = 10000000;

DSGSeekBar Bar()
{
    DSGSeekBar bar;
    bar.rect = Gdiplus::Rect(0, 256, 320, 11);
    bar.leftWidth = 13;
    bar.rightWidth = 13;
    return bar;
}

}  // namespace

TEST(PlayerSeekBar, TheThumbStandsOnTheTrackAtItsFraction)
{
    const DSGSeekBar bar = Bar();
    EXPECT_EQ(13, bar.ThumbX(0.0));
    EXPECT_EQ(160, bar.ThumbX(0.5));
    EXPECT_EQ(307, bar.ThumbX(1.0));
    // Rounded half up: 0.25 x 294 = 73.5.
    EXPECT_EQ(87, bar.ThumbX(0.25));
    const Gdiplus::Rect thumb = bar.ThumbRect(0.5, Gdiplus::Size(17, 11));
    EXPECT_TRUE(thumb.Equals(Gdiplus::Rect(152, 256, 17, 11)));
}

TEST(PlayerSeekBar, FractionsStayWithinTheSource)
{
    EXPECT_DOUBLE_EQ(0.25, DSGFraction(SECOND, 4 * SECOND));
    EXPECT_DOUBLE_EQ(1.0, DSGFraction(5 * SECOND, 4 * SECOND));
    EXPECT_DOUBLE_EQ(0.0, DSGFraction(-SECOND, 4 * SECOND));
    EXPECT_DOUBLE_EQ(0.0, DSGFraction(SECOND, 0));
}

TEST(PlayerSeekBar, APixelGivesAWholeFramePositionWithinTheSource)
{
    struct Case
    {
        const char* what;
        int x;
        int factor;
        int anchor;
        LONGLONG duration;
        double rate;
        LONGLONG position;
    };
    const Case cases[] = {
        {"left of the track", 0, 1, -1, 10 * SECOND, 25.0, 0},
        {"track start", 13, 1, -1, 10 * SECOND, 25.0, 0},
        {"middle", 160, 1, -1, 10 * SECOND, 25.0, 5 * SECOND},
        {"track end", 307, 1, -1, 10 * SECOND, 25.0, 10 * SECOND},
        {"beyond the bar", 500, 1, -1, 10 * SECOND, 25.0, 10 * SECOND},
        // 50 / 294 of 10 s is 1.7007 s: the frame at 1.68 s.
        {"down to the frame", 63, 1, -1, 10 * SECOND, 25.0, 16800000},
        // An unknown rate counts as 25 frames per second.
        {"rate unknown", 63, 1, -1, 10 * SECOND, 0.0, 16800000},
        // 1.7007 s at 10 frames per second: 1.7 s.
        {"slow rate", 63, 1, -1, 10 * SECOND, 10.0, 17000000},
        // From the anchor at 100 the 30 pixels moved count as 3: (103 - 13) / 294 of 29.4 s = 9 s.
        {"ten times finer", 130, 10, 100, 294 * SECOND / 10, 25.0, 9 * SECOND},
        {"ten times finer backwards", 70, 10, 100, 294 * SECOND / 10, 25.0, 8400000 * 10},
        {"finer without an anchor", 130, 10, -1, 294 * SECOND / 10, 25.0, 116800000},
        {"no duration", 160, 1, -1, 0, 25.0, 0},
    };
    const DSGSeekBar bar = Bar();
    for (const Case& c : cases)
        EXPECT_EQ(c.position, bar.PositionFromX(c.x, c.factor, c.anchor, c.duration, c.rate)) << c.what;
}

TEST(PlayerSeekBar, ABarWithoutATrackGivesTheStart)
{
    DSGSeekBar bar;
    bar.rect = Gdiplus::Rect(0, 0, 20, 11);
    bar.leftWidth = bar.rightWidth = 13;
    EXPECT_EQ(0, bar.PositionFromX(15, 1, -1, 10 * SECOND, 25.0));
}

TEST(PlayerSeekBar, SegmentBoundariesAreMarkedWhereTheirTimeLies)
{
    std::vector<DSGPlayerSegment> segments = {{"a.avi", 0, 2 * SECOND},
                                              {"b.avi", 5 * SECOND, 8 * SECOND},
                                              {"c.avi", 0, 5 * SECOND}};
    const DSGSeekBar bar = Bar();
    // Boundaries at 2 s and 5 s of 10 s; none after the last segment.
    EXPECT_EQ((std::vector<int>{bar.ThumbX(0.2), 160}), bar.SegmentMarks(segments, 10 * SECOND));
    EXPECT_TRUE(bar.SegmentMarks({segments[0]}, 2 * SECOND).empty());
}

TEST(PlayerSeekBar, AFrameLastsOneOverTheRateRoundedToTheUnit)
{
    EXPECT_EQ(400000, DSGFrameLength(25.0));
    EXPECT_EQ(333667, DSGFrameLength(29.97));
    EXPECT_EQ(400000, DSGFrameLength(0.0));
    EXPECT_EQ(12000000, DSGWholeFrames(12345678, 25.0));
    EXPECT_EQ(12345678, DSGWholeFrames(12345678, 0.0));
}
