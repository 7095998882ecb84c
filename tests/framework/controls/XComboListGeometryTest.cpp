// Where the in-cell drop-down list goes: under the cell, sized to its
// entries inside the screen, laid out when the user sizes it, and the edges
// by which it is sized.
#include "XComboListGeometry.h"

#include <gtest/gtest.h>

namespace {

const CSize screen(1280, 1024);

TEST(XComboListGeometry, TheFirstRectangleHangsUnderTheCell)
{
    EXPECT_EQ(CRect(11, 38, 107, 123), XComboListInitialRect(CRect(10, 20, 110, 38), 5));
    EXPECT_EQ(CRect(11, 38, 107, 55), XComboListInitialRect(CRect(10, 20, 110, 38), 0));
}

TEST(XComboListGeometry, ShownTheListTakesItsLinesAndTheWidestEntryInsideTheScreen)
{
    const struct
    {
        CRect popup;
        int widest;
        CRect expectedPopup;
        CRect expectedList;
        CRect expectedScrollBar;
    } cases[] = {
        // Room enough: no scroll bar, the list box also covers its place.
        {CRect(100, 100, 200, 150), 150, CRect(100, 100, 267, 186), CRect(1, 1, 168, 81), CRect(151, 1, 151, 1)},
        // The entries are narrower than the cell: the popup keeps its width.
        {CRect(100, 100, 200, 150), 40, CRect(100, 100, 217, 186), CRect(1, 1, 118, 81), CRect(101, 1, 101, 1)},
        // The screen's bottom cuts the popup: the scroll bar shows.
        {CRect(100, 1000, 200, 1050), 150, CRect(100, 1000, 267, 1024), CRect(1, 1, 151, 81), CRect(151, 1, 168, 81)},
        // The screen's right edge: the popup stops there and the list box is narrowed.
        {CRect(1200, 100, 1300, 150), 150, CRect(1200, 100, 1280, 186), CRect(1, 1, 80, 81), CRect(63, 1, 63, 1)},
        // Wider than the screen: as wide as the screen.
        {CRect(0, 100, 100, 150), 2000, CRect(0, 100, 1280, 186), CRect(1, 1, 1280, 81), CRect(1263, 1, 1263, 1)},
    };
    for (const auto& c : cases) {
        const CRect client(0, 0, c.popup.Width() - 2, c.popup.Height() - 2);
        const XComboListLayout layout = XComboListArrange(c.popup, client, c.widest, 16, 5, 17, screen);
        EXPECT_EQ(c.expectedPopup, layout.popup) << c.popup.left << "," << c.popup.top << " widest " << c.widest;
        EXPECT_EQ(c.expectedList, layout.listBox) << c.popup.left << "," << c.popup.top << " widest " << c.widest;
        EXPECT_EQ(c.expectedScrollBar, layout.scrollBar)
            << c.popup.left << "," << c.popup.top << " widest " << c.widest;
    }
}

TEST(XComboListGeometry, SizedSmallerThanShownTheScrollBarStandsAtTheRight)
{
    CRect listBox, scrollBar;
    ASSERT_TRUE(XComboListResize(200, 50, 80, 17, listBox, scrollBar));
    EXPECT_EQ(CRect(0, 0, 183, 48), listBox);
    EXPECT_EQ(CRect(183, 0, 200, 48), scrollBar);
    ASSERT_TRUE(XComboListResize(200, 100, 80, 17, listBox, scrollBar));
    EXPECT_EQ(CRect(0, 0, 200, 100), listBox);
    EXPECT_TRUE(scrollBar.IsRectEmpty());
    EXPECT_FALSE(XComboListResize(17, 50, 80, 17, listBox, scrollBar));
    EXPECT_FALSE(XComboListResize(100, 2, 80, 17, listBox, scrollBar));
}

TEST(XComboListGeometry, TheRightAndBottomEdgesSizeThePopup)
{
    const CRect window(100, 100, 300, 200);
    const CRect client(101, 101, 299, 199);
    const XComboListEdges edges = {4, 4, 20, 17};
    const struct
    {
        CPoint point;
        LRESULT expected;
    } points[] = {
        {CPoint(150, 150), HTCLIENT},  {CPoint(50, 50), HTNOWHERE},       {CPoint(299, 150), HTRIGHT},
        {CPoint(299, 110), HTNOWHERE}, {CPoint(299, 199), HTBOTTOMRIGHT}, {CPoint(290, 199), HTBOTTOMRIGHT},
        {CPoint(150, 199), HTBOTTOM},  {CPoint(105, 199), HTNOWHERE},     {CPoint(100, 150), HTNOWHERE},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.expected, XComboListHitTest(window, client, p.point, edges)) << p.point.x << "," << p.point.y;
    // A small popup: the strips run the whole edge.
    EXPECT_EQ(HTRIGHT, XComboListHitTest(CRect(0, 0, 30, 20), CRect(1, 1, 29, 19), CPoint(29, 2), edges));
    EXPECT_EQ(HTBOTTOM, XComboListHitTest(CRect(0, 0, 30, 20), CRect(1, 1, 29, 19), CPoint(2, 19), edges));
}

}  // namespace
