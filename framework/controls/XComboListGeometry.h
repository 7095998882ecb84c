// Where the in-cell drop-down list goes: its first rectangle under the cell,
// the layout of its list box and scroll bar when it is shown or sized, and
// the edges by which the user sizes it.
#pragma once

#include <afxwin.h>

// The popup's first rectangle, in the coordinates of the cell: from the
// cell's left + 1 to its right - 3, from the cell's bottom down by
// (cell height - 1) x lines (at least one line).
CRect XComboListInitialRect(const CRect& cell, int nLines);

struct XComboListLayout
{
    CRect popup;      // screen coordinates
    CRect listBox;    // popup client coordinates
    CRect scrollBar;  // popup client coordinates; zero size when the list box fits
};

// The layout when the popup is first shown, from its window and client
// rectangles: as wide as the widest entry (at least the popup, at most the
// screen), the list box as tall as the visible lines, the popup kept inside
// the screen, and the scroll bar only when the screen's bottom cut the popup.
XComboListLayout XComboListArrange(const CRect& popup, const CRect& client, int nWidest, int nItemHeight, int nLines,
                                   int nScrollBarWidth, CSize screen);

// The layout after the user sized the client area to cx x cy: a scroll bar
// at the right when the height is less than the list box's shown height,
// else the list box fills the client area. FALSE when too small to lay out.
BOOL XComboListResize(int cx, int cy, int nShownHeight, int nScrollBarWidth, CRect& listBox, CRect& scrollBar);

// The system measures of the sizing edges.
struct XComboListEdges
{
    int frameWidth;
    int frameHeight;
    int captionHeight;
    int scrollBarWidth;
};

// WM_NCHITTEST of the popup (screen coordinates): HTCLIENT in the client
// area, else the right edge, the bottom-right corner and the bottom edge
// size the popup; HTNOWHERE elsewhere.
LRESULT XComboListHitTest(const CRect& window, const CRect& client, CPoint point, const XComboListEdges& edges);
