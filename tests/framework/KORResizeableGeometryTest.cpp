// Anchor rules, the new rectangles of bound controls and the tracking sizes.
#include "KORResizeableGeometry.h"

#include <gtest/gtest.h>

using namespace KORResizeableWnd;

namespace {

// A rule with the flags and factors it must leave behind. They are checked for refused rules too,
// because parsing may stop halfway.
struct ParseCase
{
    const char* rule;
    BOOL result;
    WORD flags;
    double x, y, cx, cy;
};

TEST(CtlConstraint, ParsesTheRuleTokens)
{
    // A token without brackets has the factor 1, and a missing closing bracket is accepted. The
    // lower-case tokens set a centre flag and no factor, and "MX+x" keeps only the scale flag.
    // "X+CZ+Y" fails at CZ: the X before it stays, the Y after it is not read. An unknown first
    // letter, as in "Q+X", is passed over, and so is a trailing one, as in "Xq".
    const ParseCase cases[] = {
        {"CX", TRUE, KOR_GEO_CX, 0, 0, 1, 0},
        {"X+Y", TRUE, KOR_GEO_X | KOR_GEO_Y, 1, 1, 0, 0},
        {"X[0.5]+CX[0.5]", TRUE, KOR_GEO_X | KOR_GEO_CX, 0.5, 0, 0.5, 0},
        {"CY[0.25", TRUE, KOR_GEO_CY, 0, 0, 0, 0.25},
        {"MX+MCX", TRUE, KOR_GEO_SCALE_X | KOR_GEO_SCALE_CX, 1, 0, 1, 0},
        {"x+CX", TRUE, KOR_GEO_CENTRE_X, 0, 0, 1, 0},
        {"y+Y[2]", TRUE, KOR_GEO_CENTRE_Y, 0, 2, 0, 0},
        {"MX+x", TRUE, KOR_GEO_SCALE_X, 1, 0, 0, 0},
        {"CZ", FALSE, 0, 0, 0, 0, 0},
        {"X+CZ+Y", FALSE, KOR_GEO_X, 1, 0, 0, 0},
        {"Q+X", TRUE, KOR_GEO_X, 1, 0, 0, 0},
        {"Xq", TRUE, KOR_GEO_X, 1, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        CtlConstraint constraint;
        EXPECT_EQ(c.result, constraint.ParseGeometry(c.rule)) << c.rule;
        EXPECT_EQ(c.flags, constraint.flags) << c.rule;
        EXPECT_DOUBLE_EQ(c.x, constraint.x) << c.rule;
        EXPECT_DOUBLE_EQ(c.y, constraint.y) << c.rule;
        EXPECT_DOUBLE_EQ(c.cx, constraint.cx) << c.rule;
        EXPECT_DOUBLE_EQ(c.cy, constraint.cy) << c.rule;
    }
}

TEST(CtlConstraint, ARuleLongerThanTheBufferIsCutAt255Characters)
{
    std::string rule = "X";
    // The length grows by two from 1, through 253, and ends at 255. The "+CX" added next therefore
    // starts just past the part that is read, and its flag must be missing.
    while (rule.size() < 254)
        rule += "+Y";
    rule += "+CX";  // beyond the 255 characters that are read
    CtlConstraint constraint;
    EXPECT_TRUE(constraint.ParseGeometry(rule.c_str()));
    EXPECT_EQ(KOR_GEO_X | KOR_GEO_Y, constraint.flags);
}

struct ApplyCase
{
    const char* rule;
    CRect design;
    int newWidth, newHeight;
    CRect expected;
};

TEST(ApplyConstraint, MovesAndStretchesByTheRule)
{
    // The client is designed 300 x 200.
    const ApplyCase cases[] = {
        {"CX", CRect(10, 10, 110, 30), 400, 200, CRect(10, 10, 210, 30)},
        {"CX", CRect(10, 10, 110, 30), 250, 200, CRect(10, 10, 110, 30)},
        {"X[0.5]", CRect(10, 10, 110, 30), 401, 200, CRect(60, 10, 160, 30)},
        {"MX+MCX", CRect(30, 10, 90, 30), 600, 200, CRect(60, 10, 180, 30)},
        {"x+CX", CRect(10, 10, 110, 30), 400, 200, CRect(60, 10, 160, 30)},
        {"X+Y", CRect(200, 150, 290, 190), 350, 260, CRect(250, 210, 340, 250)},
        {"CZ", CRect(10, 10, 110, 30), 500, 400, CRect(10, 10, 110, 30)},
        {"y+CY", CRect(10, 10, 110, 30), 300, 301, CRect(10, 60, 110, 80)},
        {"MY+MCY", CRect(10, 20, 110, 60), 300, 100, CRect(10, 20, 110, 60)},
    };
    for (const ApplyCase& c : cases) {
        CtlConstraint constraint(c.rule);
        CRect result = ApplyConstraint(constraint, c.design, c.newWidth, c.newHeight, 300, 200);
        EXPECT_EQ(c.expected, result) << c.rule << " " << c.newWidth << "x" << c.newHeight << " got " << result.left
                                      << "," << result.top << "," << result.right << "," << result.bottom;
    }
}

TEST(ApplyColumnShares, WidensTheColumnsWithAShare)
{
    CtlConstraint constraint("CX", {0.5, 0.5, 0});
    std::vector<int> widths = ApplyColumnShares(constraint, {100, 60, 40}, 3, 101);
    // Half of 101 is cut to 50, giving 100 + 50 and 60 + 50. A column without a share is answered
    // as -1 and not with its width.
    EXPECT_EQ((std::vector<int>{150, 110, -1}), widths);
}

TEST(ApplyColumnShares, AWindowSmallerThanDesignedKeepsTheDesignedWidths)
{
    CtlConstraint constraint("CX", {0.6, 0.2, 0.2});
    // A growth of -110 is not shared out, otherwise the first column would lose 66.
    EXPECT_EQ((std::vector<int>{100, 60, 40}), ApplyColumnShares(constraint, {100, 60, 40}, 3, -110));
}

TEST(ApplyColumnShares, NothingChangesWhenTheCountsDifferOrCXIsMissing)
{
    CtlConstraint shares("CX", {0.5, 0.5, 0});
    // An empty result means that no column is to be set. The list has four columns for three
    // shares here, then only two designed widths, and last a rule that does not stretch.
    EXPECT_TRUE(ApplyColumnShares(shares, {100, 60, 40}, 4, 100).empty());
    EXPECT_TRUE(ApplyColumnShares(shares, {100, 60}, 3, 100).empty());
    CtlConstraint noStretch("X", {0.5, 0.5, 0});
    EXPECT_TRUE(ApplyColumnShares(noStretch, {100, 60, 40}, 3, 100).empty());
}

// Describes a dialog with caption and sizing frame, designed 300 x 200, on a screen whose work
// area is 1280 x 994. Only the resolution varies; tests change other fields afterwards.
MinMaxInput ResizeableDialogInput(int dpi)
{
    MinMaxInput input = {};
    input.style = WS_CAPTION | WS_THICKFRAME;
    input.designClient = CRect(0, 0, 300, 200);
    input.cyCaption = 20;
    input.cxFrame = 4;
    input.cyFrame = 4;
    input.dpiX = dpi;
    input.dpiY = dpi;
    input.bWorkArea = true;
    input.workArea = {0, 0, 1280, 994};
    return input;
}

TEST(ComputeMinMaxInfo, TheMinimumIsTheDesignClientPlusTheFrame)
{
    MINMAXINFO info = {};
    ComputeMinMaxInfo(ResizeableDialogInput(96), info);
    // Width is 300 + 2 * 4 = 308; height is 200 + 2 * 4 + 20 = 228 with the caption.
    EXPECT_EQ(308, info.ptMinTrackSize.x);
    EXPECT_EQ(228, info.ptMinTrackSize.y);
    EXPECT_EQ(1280, info.ptMaxSize.x);
    EXPECT_EQ(994, info.ptMaxSize.y);
}

TEST(ComputeMinMaxInfo, TheMinimumDoublesAt192DotsPerInch)
{
    MINMAXINFO info = {};
    ComputeMinMaxInfo(ResizeableDialogInput(192), info);
    EXPECT_EQ(616, info.ptMinTrackSize.x);
    EXPECT_EQ(456, info.ptMinTrackSize.y);
    MINMAXINFO between = {};
    ComputeMinMaxInfo(ResizeableDialogInput(144), between);
    // At 144 dots per inch the minimum is the same as at 96: 308, not one and a half times as
    // much.
    EXPECT_EQ(308, between.ptMinTrackSize.x);
}

TEST(ComputeMinMaxInfo, LocksFixTheMaximumAndAFailedWorkAreaTakesTheScreen)
{
    MinMaxInput input = ResizeableDialogInput(96);
    // Both directions are locked, so the largest tracking size is the design client, 300 x 200,
    // without the frame.
    input.lockFlags = 3;
    input.bWorkArea = false;
    input.cxMaximized = 1000;
    input.cyMaximized = 700;
    MINMAXINFO info = {};
    ComputeMinMaxInfo(input, info);
    EXPECT_EQ(300, info.ptMaxTrackSize.x);
    EXPECT_EQ(200, info.ptMaxTrackSize.y);
    // Without a work area the maximised size comes from cxMaximized, and the position is the
    // screen's corner.
    EXPECT_EQ(1000, info.ptMaxSize.x);
    EXPECT_EQ(0, info.ptMaxPosition.x);
}

}  // namespace
