// The rules by which resizeable windows move and stretch their controls:
// anchor rules from code or from "$Geometry:" texts, the arithmetic of one
// control's new rectangle and its list columns, and the window's minimum
// and maximum tracking sizes.
#pragma once

#include <afxwin.h>

#include <vector>

namespace KORResizeableWnd {

// Flag bits of a rule.
enum : WORD {
    KOR_GEO_CX = 0x0001,        // width grows by CX times the width growth
    KOR_GEO_CY = 0x0002,        // height grows by CY times the height growth
    KOR_GEO_X = 0x0004,         // left edge moves by X times the width growth
    KOR_GEO_Y = 0x0008,         // top edge moves by Y times the height growth
    KOR_GEO_CENTRE_X = 0x0010,  // moves by half the width growth
    KOR_GEO_CENTRE_Y = 0x0020,  // moves by half the height growth
    KOR_GEO_SCALE_CX = 0x0100,  // width scales with the client width
    KOR_GEO_SCALE_CY = 0x0200,
    KOR_GEO_SCALE_X = 0x0400,  // left edge scales with the client width
    KOR_GEO_SCALE_Y = 0x0800,
    KOR_GEO_M = 0x8000,  // while a token with the M prefix is read
};

// The anchor rule of one control.
struct CtlConstraint
{
    CtlConstraint() = default;
    // Parses the rule text (the result of the parse is not kept).
    explicit CtlConstraint(LPCSTR lpszRule, std::vector<double> columnShares = {});

    // Tokens joined by "+": [M]CX, [M]CY, [M]X, [M]Y with an optional
    // "[factor]", x and y (centre). An M token scales instead of moving.
    // FALSE when a "C" is followed by neither "X" nor "Y" (the flags read so far stay).
    BOOL ParseGeometry(LPCSTR lpszText);

    WORD flags = 0;
    double x = 0;
    double y = 0;
    double cx = 0;
    double cy = 0;
    // One share of the width growth per list-view column.
    std::vector<double> columnShares;
};

// The control's new rectangle for a client size (integer arithmetic,
// products before divisions, never smaller than or left/above its design).
CRect ApplyConstraint(const CtlConstraint& constraint, const CRect& design, int newWidth, int newHeight,
                      int designWidth, int designHeight);
// The new column widths; empty when the columns stay (no shares, no CX, or
// the counts differ). A column with a share outside (0, 1] keeps its width.
std::vector<int> ApplyColumnShares(const CtlConstraint& constraint, const std::vector<int>& designWidths,
                                   int currentColumnCount, int widthGrowth);

// What the minimum and maximum tracking sizes depend on.
struct MinMaxInput
{
    DWORD style;
    CRect designClient;  // empty when none was captured
    UINT lockFlags;      // bit 0 fixed width, bit 1 fixed height
    int cyCaption;
    int cxFrame;
    int cyFrame;
    int dpiX;
    int dpiY;
    bool bWorkArea;
    RECT workArea;
    int cxMaximized;
    int cyMaximized;
};
void ComputeMinMaxInfo(const MinMaxInput& input, MINMAXINFO& info);

}  // namespace KORResizeableWnd
