// The arithmetic of the splitter's layout and of the text progress bar.
#include "KORTextProgressCtrl.h"
#include "KorSplitterLayout.h"

#include <gtest/gtest.h>

#include <iterator>

// Runs tables of cases through three pure calculations: reading and writing a splitter's stored
// sizes, sharing a width between two panes, and turning a progress position into a length and a
// percentage. A failure prints the case's own text or position, which points to its row.
TEST(KorSplitterLayoutValue, ParsesAndFormatsTheProfileText)
{
    // Text without numbers gives 150 for both sizes and -1 for both hidden indexes. A size of -1
    // survives parsing but is written as 100, so that row does not come back unchanged.
    struct Case
    {
        const char* text;
        int hiddenCol, first, hiddenRow, second;
        const char* formatted;
    } cases[] = {
        {"", -1, 150, -1, 150, "-1 150 -1 150"},           {"-1 204 -1 584", -1, 204, -1, 584, "-1 204 -1 584"},
        {"0 180 -1 600", 0, 180, -1, 600, "0 180 -1 600"}, {"-1 -1 -1 -1", -1, -1, -1, -1, "-1 100 -1 100"},
        {"garbage", -1, 150, -1, 150, "-1 150 -1 150"},
    };
    for (const Case& c : cases) {
        KorSplitterLayoutValue value = KorSplitterLayoutValue::Parse(c.text);
        EXPECT_EQ(c.hiddenCol, value.nHiddenCol) << c.text;
        EXPECT_EQ(c.first, value.nFirstSize) << c.text;
        EXPECT_EQ(c.hiddenRow, value.nHiddenRow) << c.text;
        EXPECT_EQ(c.second, value.nSecondSize) << c.text;
        EXPECT_STREQ(c.formatted, value.Format()) << c.text;
    }
}

TEST(KorDivideSplitterSpace, DividesTheWidthByTheRules)
{
    // The second pane gets what the bar and the first leave: 800 - 1 - 204 = 595. A first pane
    // that takes everything gets the room plus 2: 200 - 1 + 2 = 201.
    struct Case
    {
        const char* what;
        int size, gap, firstIdeal, firstMin, secondMin;
        int firstCur, secondCur;
    } cases[] = {
        {"room for both", 800, 1, 204, 10, 10, 204, 595},
        {"second below its minimum: the first takes the rest + 2", 200, 1, 150, 10, 100, 201, 0},
        {"first ideal below its minimum is 0", 300, 1, 5, 10, 10, 0, 299},
        {"first wider than the room", 100, 1, 150, 10, 10, 101, 0},
        {"nothing to divide", 0, 1, 150, 10, 10, 0, 0},
        {"thick bars", 400, 7, 150, 10, 10, 150, 243},
    };
    for (const Case& c : cases) {
        CBCGSplitterWnd::CRowColInfo slots[2] = {{c.firstMin, c.firstIdeal, 0}, {c.secondMin, 100, 0}};
        KorDivideSplitterSpace(slots, std::size(slots), c.size, c.gap);
        EXPECT_EQ(c.firstCur, slots[0].nCurSize) << c.what;
        EXPECT_EQ(c.secondCur, slots[1].nCurSize) << c.what;
        EXPECT_EQ(c.firstIdeal, slots[0].nIdealSize) << c.what << ": the wish stays";
    }
}

TEST(KorProgressGeometry, BarLengthAndPercentText)
{
    // The length is width * (pos - lower) / (upper - lower), as in 200 * 5 / 10 = 100, and is not
    // clamped; the text stops at 0% but may pass 100%. An empty range counts as 1 for the length:
    // 200 * 2 = 400.
    struct Case
    {
        int width, pos, lower, upper;
        int length;
        const char* text;
    } cases[] = {
        {200, 50, 0, 100, 100, "50%"}, {200, 0, 0, 100, 0, "0%"},    {200, 150, 0, 100, 300, "150%"},
        {200, 15, 10, 20, 100, "50%"}, {200, 5, 10, 20, -100, "0%"}, {200, 12, 10, 10, 400, "0%"},
        {300, 1, 0, 3, 100, "33%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.length, KorProgressGeometry::BarLength(c.width, c.pos, c.lower, c.upper)) << c.pos;
        EXPECT_STREQ(c.text, KorProgressGeometry::PercentText(c.pos, c.lower, c.upper)) << c.pos;
    }
}
