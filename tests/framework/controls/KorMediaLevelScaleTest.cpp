// The level meter's zones, filled part, ticks and labels for each disc kind.
#include "KorMediaLevelScale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "left-right:zone" per stretch.
std::string Spans(const KorMediaLevelSpan* spans, size_t count)
{
    // Stays empty for no stretches, which is how the table writes an unused disc.
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : " ") + std::to_string(spans[i].nLeft) + "-" + std::to_string(spans[i].nRight) + ":" +
                std::to_string(spans[i].nZone);
    return text;
}

TEST(KorMediaLevelBar, ZonesAndTheFilledPartFollowTheDiscsScale)
{
    // A size becomes a position by its share of the scale: for kind 0, 700 of 900 on 450 pixels is
    // 350. The filled part runs through the same zones and is cut at that position, so 700 gives
    // all of zone 0 and zone 1 up to 350. Sizes beyond the scale stop at the bar's end, as 1000
    // does at 450.
    struct Case
    {
        // The unknown kind 9 is expected to behave exactly like kind 0.
        int kind;
        int used;
        int width;
        const char* zones;
        const char* filled;
        // For kind 0 it is still false at 860, the end of zone 1, and true once zone 2 is reached.
        bool over;
    } cases[] = {
        {0, 700, 450, "0-325:0 325-430:1 430-450:2", "0-325:0 325-350:1", false},
        {0, 650, 450, "0-325:0 325-430:1 430-450:2", "0-325:0", false},
        {0, 860, 450, "0-325:0 325-430:1 430-450:2", "0-325:0 325-430:1", false},
        {0, 1000, 450, "0-325:0 325-430:1 430-450:2", "0-325:0 325-430:1 430-450:2", true},
        {0, 0, 450, "0-325:0 325-430:1 430-450:2", "", false},
        {9, 700, 450, "0-325:0 325-430:1 430-450:2", "0-325:0 325-350:1", false},
        {1, 2000, 450, "0-437:0 437-437:1 437-450:2", "0-200:0", false},
        {1, 4400, 450, "0-437:0 437-437:1 437-450:2", "0-437:0 437-437:1 437-440:2", true},
        {1, 9000, 450, "0-437:0 437-437:1 437-450:2", "0-437:0 437-437:1 437-450:2", true},
        {2, 8000, 600, "0-582:0 582-582:1 582-600:2", "0-582:0 582-582:1 582-588:2", true},
        {3, 23437, 482, "0-468:0 468-468:1 468-482:2", "0-468:0", false},
    };
    for (const Case& c : cases) {
        const KorMediaLevelBar bar = KorLayoutMediaLevelBar(c.kind, c.used, c.width);
        const std::string label = std::to_string(c.kind) + "/" + std::to_string(c.used);
        // Always three zones, even where the middle one has no width, as in 437-437.
        EXPECT_EQ(c.zones, Spans(bar.zones, 3)) << label;
        EXPECT_EQ(c.filled, Spans(bar.filled.data(), bar.filled.size())) << label;
        EXPECT_EQ(c.over, bar.bOverCapacity) << label;
    }
}

TEST(KorMediaLevelTicks, EachTickStandsWhereTheBarShowsItsSizeAndNamesIt)
{
    const int width = 600;
    struct Case
    {
        int kind;
        size_t count;
        // A tick in the middle and the last one: index, x and label.
        int middle;
        int middleX;
        const char* middleLabel;
        // Need not be the full width: for kinds 2 and 3 the scale runs on past the last tick,
        // which then stands at 588 or 597 of 600.
        int lastX;
        const char* lastLabel;
        const char* firstLabel;
    } cases[] = {
        {0, 46, 5, 66, "100 MB", 600, "900 MB", "0 MB"},     {1, 46, 5, 66, "0.5 GB", 600, "4.5 GB", "0.0 GB"},
        {2, 41, 20, 294, "4.0 GB", 588, "8.0 GB", "0.0 GB"}, {3, 41, 25, 373, "15.0 GB", 597, "24.0 GB", "0.0 GB"},
        {7, 46, 5, 66, "100 MB", 600, "900 MB", "0 MB"},
    };
    for (const Case& c : cases) {
        const std::vector<KorMediaLevelTick> ticks = KorMediaLevelTicks(c.kind, width);
        // Has to be an assertion that stops the test, as the indexing below relies on the count.
        ASSERT_EQ(c.count, ticks.size()) << c.kind;
        const KorMediaLevelTick& first = ticks.front();
        const KorMediaLevelTick& middle = ticks[static_cast<size_t>(c.middle)];
        const KorMediaLevelTick& last = ticks.back();
        EXPECT_EQ(0, first.nX) << c.kind;
        // The first and last labels are aligned inwards from the ends of the bar; the middle one
        // is centred on its tick.
        EXPECT_EQ(KorAlignLeft, first.align) << c.kind;
        EXPECT_STREQ(c.firstLabel, KorMediaLevelLabel(c.kind, first.nSize)) << c.kind;
        EXPECT_EQ(c.middleX, middle.nX) << c.kind;
        EXPECT_TRUE(middle.bMajor) << c.kind;
        EXPECT_EQ(KorAlignCentre, middle.align) << c.kind;
        EXPECT_STREQ(c.middleLabel, KorMediaLevelLabel(c.kind, middle.nSize)) << c.kind;
        EXPECT_EQ(c.lastX, last.nX) << c.kind;
        EXPECT_TRUE(last.bMajor) << c.kind;
        EXPECT_EQ(KorAlignRight, last.align) << c.kind;
        EXPECT_STREQ(c.lastLabel, KorMediaLevelLabel(c.kind, last.nSize)) << c.kind;

        // Starts at 1: a size of 0 fills nothing, so there would be no last stretch to look at.
        for (size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_EQ(i % 5 == 0, ticks[i].bMajor) << c.kind << " tick " << i;
            // A compilation of the tick's size fills the bar up to the tick.
            const KorMediaLevelBar bar = KorLayoutMediaLevelBar(c.kind, ticks[i].nSize, width);
            // Ties the two layouts together: if one rounded differently from the other, ticks and
            // bar would drift apart by a pixel.
            EXPECT_EQ(bar.filled.back().nRight, ticks[i].nX) << c.kind << " tick " << i;
        }
    }
}

TEST(KorMediaLevelLabels, NeedMoreThanTheTextHeightAndFourPixels)
{
    // The limit itself is not enough: a text height of 16 needs more than 20, so 21 shows the
    // labels and 20 does not.
    struct Case
    {
        int clientHeight;
        int textHeight;
        bool shown;
    } cases[] = {{21, 16, true}, {20, 16, false}, {10, 16, false}, {30, 13, true}, {17, 13, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, KorMediaLevelShowsLabels(c.clientHeight, c.textHeight))
            << c.clientHeight << "/" << c.textHeight;
}

}  // namespace
