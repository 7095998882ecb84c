// The arithmetic of skinned buttons: descriptions, placements, nine cells
// and shortened captions.
#include "KorSkinGeometry.h"

#include <gtest/gtest.h>

using Gdiplus::Point;
using Gdiplus::Rect;

namespace {

// The four states of a 90 x 20 skin.
void ThreeStates(KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT])
{
    // The first three states lie side by side at X 0, 30 and 60. The fourth has no picture of its
    // own in the strip and reuses the one at X 0.
    for (int i = 0; i < KOR_SKIN_STATE_COUNT; ++i)
        states[i] = KorSkinStateGeometry{Rect(i < 3 ? i * 30 : 0, 0, 30, 20), Rect(), Rect(), Point()};
}

// Only the normal text rectangle is given, so the other three states take it over. The focus
// rectangle is the 30 x 20 picture shrunk by 4 on each side: 30 - 8 = 22 and 20 - 8 = 12. Both are
// relative to the state's own picture, not to the strip, so they are equal for all states.
TEST(KorApplySkinDescription, AGivenNormalTextRectangleIsCopiedAndFocusDefaultsToAnInset)
{
    KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT];
    ThreeStates(states);
    KorApplySkinDescription("NT=3,5,15,12", true, false, states);
    for (const KorSkinStateGeometry& state : states) {
        EXPECT_TRUE(state.textRect.Equals(Rect(3, 5, 15, 12)));
        EXPECT_TRUE(state.focusRect.Equals(Rect(4, 4, 22, 12)));
    }
}

TEST(KorApplySkinDescription, EveryKeyOfTheProgramsSkinIsRead)
{
    KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT];
    ThreeStates(states);
    KorApplySkinDescription(
        "NT=3,5,15,12 HT=4,5,15,12 PT=5,6,15,12 NF=3,3,14,14 HF=2,3,14,14 PF=1,3,14,14 NO=7,8 PO=9,9", true, true,
        states);
    EXPECT_TRUE(states[KOR_SKIN_HOT].textRect.Equals(Rect(4, 5, 15, 12)));
    EXPECT_TRUE(states[KOR_SKIN_PRESSED].textRect.Equals(Rect(5, 6, 15, 12)));
    // The description has no key for the disabled state, so its text, focus and overlay values
    // come from the normal state.
    EXPECT_TRUE(states[KOR_SKIN_DISABLED].textRect.Equals(Rect(3, 5, 15, 12)));
    EXPECT_TRUE(states[KOR_SKIN_HOT].focusRect.Equals(Rect(2, 3, 14, 14)));
    EXPECT_TRUE(states[KOR_SKIN_DISABLED].focusRect.Equals(Rect(3, 3, 14, 14)));
    EXPECT_TRUE(states[KOR_SKIN_NORMAL].overlayCentre.Equals(Point(7, 8)));
    // The hot state has no overlay key either, but it does not borrow 7,8 from the normal state:
    // it gets the middle of its 30 x 20 picture.
    EXPECT_TRUE(states[KOR_SKIN_HOT].overlayCentre.Equals(Point(15, 10)));
    EXPECT_TRUE(states[KOR_SKIN_DISABLED].overlayCentre.Equals(Point(7, 8)));
}

TEST(KorApplySkinDescription, WithoutTextTheTextRectanglesKeepTheirValues)
{
    KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT];
    ThreeStates(states);
    KorApplySkinDescription("", false, false, states);
    EXPECT_TRUE(states[KOR_SKIN_NORMAL].textRect.Equals(Rect()));
    // A value set beforehand shows that the rectangle is left alone rather than cleared, which the
    // zero rectangle above could not tell apart.
    states[KOR_SKIN_HOT].textRect = Rect(1, 1, 1, 1);
    KorApplySkinDescription("", false, false, states);
    EXPECT_TRUE(states[KOR_SKIN_HOT].textRect.Equals(Rect(1, 1, 1, 1)));
    EXPECT_TRUE(states[KOR_SKIN_NORMAL].overlayCentre.Equals(Point()));
}

// A value that does not parse counts as missing. The text rectangle then takes the full width and
// the middle half of the height, 5 to 15 of 20. Two numbers where four are needed are not used in
// part: the focus rectangle falls back to the inset of 4.
TEST(KorApplySkinDescription, AnUnreadableKeyTakesTheDefault)
{
    KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT];
    ThreeStates(states);
    KorApplySkinDescription("NT=x HF=1,2", true, false, states);
    EXPECT_TRUE(states[KOR_SKIN_NORMAL].textRect.Equals(Rect(0, 5, 30, 10)));
    EXPECT_TRUE(states[KOR_SKIN_HOT].focusRect.Equals(Rect(4, 4, 22, 12)));
}

struct DestinationCase
{
    int placement;
    bool drawn;
    Rect expected;
};

TEST(KorSkinDestination, PlacesTheStatePicture)
{
    // A 30 x 20 picture in a 100 x 40 item.
    const Rect item(0, 0, 100, 40);
    // Placements 4 to 6 scale by the smaller ratio, 40 / 20 = 2 rather than 100 / 30, which gives
    // 60 x 40 at the centre, left and right. Placement 0 centres without scaling: (100 - 30) / 2 =
    // 35 and (40 - 20) / 2 = 10. 0x11 lands where 1 does, while 8 and 12 are refused.
    const DestinationCase cases[] = {
        {0, true, Rect(35, 10, 30, 20)},
        {1, true, Rect(0, 0, 30, 20)},
        {2, true, Rect(70, 20, 30, 20)},
        {3, true, Rect(0, 0, 100, 40)},
        {4, true, Rect(20, 0, 60, 40)},
        {5, true, Rect(0, 0, 60, 40)},
        {6, true, Rect(40, 0, 60, 40)},
        {7, true, Rect(0, 0, 30, 20)},
        {0x11, true, Rect(0, 0, 30, 20)},
        {8, false, Rect()},
        {12, false, Rect()},
    };
    for (const DestinationCase& c : cases) {
        Rect dest;
        EXPECT_EQ(c.drawn, KorSkinDestination(c.placement, item, 30, 20, dest)) << c.placement;
        // The rectangle only has a meaning when the function returned true, so refused rows do not
        // look at it.
        if (c.drawn) {
            EXPECT_TRUE(dest.Equals(c.expected)) << c.placement << ": " << dest.X << "," << dest.Y << "," << dest.Width;
        }
    }
}

// Cells are numbered row by row: 0 is the top left corner, 4 the centre and 8 the bottom right
// corner. The sources must be cut first, because both the target size and the destinations are
// derived from them. SetUp runs anew for each test.
class NineCells : public testing::Test
{
protected:
    void SetUp() override
    {
        KorNineCellSources(30, 20, sources);
        KorNineCellDestinations(sources, KorNineCellTargetSize(sources, 100, 40), dest);
    }
    Rect sources[9];
    Rect dest[9];
};

// A third of 30 is 10, but 20 / 3 leaves a remainder, so the outer rows get 6 and the middle row
// the remaining 8. In the 100 x 40 target the centre becomes 100 - 20 = 80 wide and 40 - 12 = 28
// high.
TEST_F(NineCells, CornersKeepTheirSizeEdgesAndCentreStretch)
{
    EXPECT_TRUE(sources[4].Equals(Rect(10, 6, 10, 8)));
    EXPECT_TRUE(sources[8].Equals(Rect(20, 14, 10, 6)));
    EXPECT_TRUE(dest[0].Equals(Rect(0, 0, 10, 6)));
    EXPECT_TRUE(dest[4].Equals(Rect(10, 6, 80, 28)));
    EXPECT_TRUE(dest[8].Equals(Rect(90, 34, 10, 6)));
}

TEST_F(NineCells, ATooSmallButtonGetsTheCornersTogether)
{
    // The target never falls below two corners on either axis, 10 + 10 by 6 + 6. Otherwise the
    // centre would get a negative size; here it becomes exactly zero.
    Gdiplus::Size target = KorNineCellTargetSize(sources, 5, 5);
    EXPECT_EQ(20, target.Width);
    EXPECT_EQ(12, target.Height);
    Rect small[9];
    KorNineCellDestinations(sources, target, small);
    EXPECT_EQ(0, small[4].Width);
    EXPECT_EQ(0, small[4].Height);
}

TEST_F(NineCells, RectanglesAndPointsMoveIntoTheStretchedPicture)
{
    // Both corners of the rectangle are mapped separately. The left top 3,5 lies in cell 0 and
    // stays. The right bottom 27,15 lies in cell 8, which moved by 70 and 20, so it becomes 97,35
    // and the size 94 x 30.
    Rect text = KorMapRectNineCell(Rect(3, 5, 24, 10), sources, dest);
    EXPECT_TRUE(text.Equals(Rect(3, 5, 94, 30))) << text.X << "," << text.Y << "," << text.Width << "," << text.Height;
    Rect right = KorMapRectNineCell(Rect(22, 2, 5, 3), sources, dest);
    EXPECT_TRUE(right.Equals(Rect(92, 2, 5, 3)));
    // Inside the centre cell the offset is stretched too: 10 + 5 * 80 / 10 = 50 and 6 + 4 * 28 / 8
    // = 20.
    EXPECT_TRUE(KorMapPointNineCell(Point(15, 10), sources, dest).Equals(Point(50, 20)));
    EXPECT_TRUE(KorMapPointNineCell(Point(25, 16), sources, dest).Equals(Point(95, 36)));
    // A point outside the picture gives 9, one past the last cell, so the result must be checked
    // before it is used as an index.
    EXPECT_EQ(9, KorFindNineCell(sources, Point(40, 5)));
}

TEST(KorShortenCaption, CutsWithThreeDotsToTheWidth)
{
    // A fixed width per character replaces real font measuring, so the results do not depend on
    // installed fonts. At a width of 65 six characters fit, which leaves three letters beside the
    // three dots.
    auto tenPerChar = [](const std::string& text) { return static_cast<float>(text.size() * 10); };
    EXPECT_EQ("Hel...", KorShortenCaption("Hello World", 65, tenPerChar));
    EXPECT_EQ("Hello World", KorShortenCaption("Hello World", 200, tenPerChar));
    EXPECT_EQ("&Hello", KorShortenCaption("&Hello", 65, tenPerChar));
    // When not even the dots fit, 30 against 5, the caption comes back whole instead of empty.
    EXPECT_EQ("Hello World", KorShortenCaption("Hello World", 5, tenPerChar));
}

}  // namespace
