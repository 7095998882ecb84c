// The list control's rules without windows: the order of a sorted column,
// what a numeric cell accepts, and where a cell's button, check box and
// edit lie.
#include "XListCellGeometry.h"
#include "XListCompare.h"
#include "XListNumericText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The comparison result is checked as an exact value, so expected is -1, 0 or 1 and not just a
// sign.
struct Pair
{
    const char* first;
    const char* second;
    int expected;
};

TEST(XListCompareCellTexts, NumbersSortLargestFirstAndTextsWithoutCase)
{
    // A positive result puts the first text after the second, so "9" against "10" gives 1 and the
    // larger number leads the column. Text after the digits does not count, as "10 kbit" equals
    // "10". The 24-digit number must still rank above 99, which a plain 64-bit conversion could
    // not hold. Between kinds the order is empty, then "#", then numbers, then words.
    const Pair pairs[] = {
        {"9", "10", 1},        {"10", "9", -1},   {"10", "10", 0},
        {"10 kbit", "10", 0},  {"007", "7", 0},   {"99", "123456789012345678901234", 1},
        {"9 kbit", "abc", -1}, {"abc", "ABC", 0}, {"b", "ABC", 1},
        {"abc", "abcd", -1},   {"", "#", -1},     {"#", "10", -1},
        {"10", "Zebra", -1},
    };
    for (const Pair& pair : pairs)
        EXPECT_EQ(pair.expected, XListCompareCellTexts(pair.first, pair.second)) << pair.first << " / " << pair.second;
}

// std::sort has undefined behaviour when its comparison is not a strict weak ordering, so the
// rules are tried on each pair and triple of the list.
TEST(XListCompareCellTexts, IsAStrictWeakOrdering)
{
    // The list holds a repeated "10" and texts that differ but compare equal, such as "abc" and
    // "ABC".
    const std::vector<std::string> texts = {"9",  "10", "10", "9 kbit", "abc", "ABC",   "",   "#",   "-3",
                                            "-5", "5",  "3",  "1,5",    "010", "Zebra", "x9", "100", "~"};
    auto less = [](const std::string& a, const std::string& b) {
        return XListCompareCellTexts(a.c_str(), b.c_str()) < 0;
    };
    auto same = [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); };
    for (const std::string& a : texts) {
        EXPECT_EQ(0, XListCompareCellTexts(a.c_str(), a.c_str())) << a;
        for (const std::string& b : texts) {
            EXPECT_EQ(XListCompareCellTexts(a.c_str(), b.c_str()), -XListCompareCellTexts(b.c_str(), a.c_str()))
                << a << " / " << b;
            for (const std::string& c : texts) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
                }
                // Being equal must carry over as well: if a ties with b and b with c, then a must
                // tie with c.
                if (same(a, b) && same(b, c)) {
                    EXPECT_TRUE(same(a, c)) << a << " ~ " << b << " ~ " << c;
                }
            }
        }
    }
    std::vector<std::string> sorted = texts;
    // std::sort may leave tied texts in either order, so the exact checks below look at the two
    // ends.
    std::sort(sorted.begin(), sorted.end(), less);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
    EXPECT_EQ("", sorted.front());
    EXPECT_EQ("~", sorted.back());
}

TEST(XListIsNumericText, AcceptsDecimalNumbersOnly)
{
    // Surrounding spaces and more than one point are accepted, so a text that passes need not be a
    // single well-formed number. Signs, units, a comma and a point without digits are refused.
    for (const char* text : {"12.5", "3", "0.0", " 7 ", "1.2.3"})
        EXPECT_TRUE(XListIsNumericText(text)) << text;
    for (const char* text : {"-3", "abc", "1,5", "", " ", ".", "+4", "5 kbit", "2/3"})
        EXPECT_FALSE(XListIsNumericText(text)) << text;
}

TEST(XListCellGeometry, TheButtonIsTheRowHighSquareAtTheRightEnd)
{
    // The cell is 20 high, so the button covers x from 180 to 200. Both edges count, unlike
    // CRect::PtInRect, which leaves out the right one.
    const CRect cell(100, 20, 200, 40);
    const struct
    {
        int x;
        bool on;
    } points[] = {{180, true}, {200, true}, {190, true}, {179, false}, {201, false}, {100, false}};
    for (const auto& point : points)
        EXPECT_EQ(point.on, XListOnComboButton(cell, CPoint(point.x, 30))) << point.x;
}

TEST(XListCellGeometry, TheCheckBoxIsCentredWithoutTextElseNinePixelsIn)
{
    // The box is as wide as the cell is high and starts one pixel left of the exact middle: (100 -
    // 20) / 2 is 40 and the left edge is 39. In the next case the height is 17, (101 - 17) / 2 is
    // 42 and the left edge is 41.
    EXPECT_EQ(CRect(39, 0, 59, 20), XListCheckBoxRect(CRect(0, 0, 100, 20), false));
    EXPECT_EQ(CRect(41, 3, 58, 20), XListCheckBoxRect(CRect(0, 3, 101, 20), false));
    EXPECT_EQ(CRect(19, 0, 39, 20), XListCheckBoxRect(CRect(10, 0, 100, 20), true));
    // The edit gives up two pixels on the left and keeps the other three sides.
    EXPECT_EQ(CRect(12, 0, 100, 20), XListEditRect(CRect(10, 0, 100, 20)));
}

}  // namespace
