/*
 * Computes the popup's rectangles and hit codes from numbers alone, touching no window. The
 * initial rectangle comes from the cell, the arrangement replaces it when the entries are known,
 * and resizing lays out the client area afresh. Popup rectangles and client rectangles use
 * different origins, so the popup's left edge must be added wherever a client position is held
 * against the screen.
 */
#include "XComboListGeometry.h"

#include <algorithm>

CRect XComboListInitialRect(const CRect& cell, int nLines)
{
    const int lines = std::max(nLines, 1);
    // A cell from (10, 20) to (110, 40) with 5 lines gives (11, 40) to (107, 135), as each line
    // counts 19 pixels.
    return CRect(cell.left + 1, cell.bottom, cell.right - 3, cell.bottom + (cell.Height() - 1) * lines);
}

XComboListLayout XComboListArrange(const CRect& popup, const CRect& client, int nWidest, int nItemHeight, int nLines,
                                   int nScrollBarWidth, CSize screen)
{
    XComboListLayout layout;
    const int width = std::min(std::max(nWidest, popup.Width()), static_cast<int>(screen.cx));
    layout.listBox = CRect(client.left + 1, client.top + 1, client.left + 1 + width,
                           client.top + 1 + nLines * nItemHeight);
    // The popup is made 6 pixels taller than the list box; the test for the scroll bar below
    // relies on that surplus.
    layout.popup = CRect(popup.left, popup.top, popup.left + layout.listBox.Width() + nScrollBarWidth,
                         popup.top + layout.listBox.Height() + 6);
    layout.popup.right = std::min(layout.popup.right, static_cast<LONG>(screen.cx));
    layout.popup.bottom = std::min(layout.popup.bottom, static_cast<LONG>(screen.cy));
    // Adding the popup's left edge turns the client position into a screen position. On a screen
    // 1000 wide, with the popup at 900 and a bar of 17, the list box is cut to end at 83.
    if (layout.listBox.right + nScrollBarWidth + layout.popup.left > screen.cx)
        layout.listBox.right = screen.cx - nScrollBarWidth - layout.popup.left;
    layout.scrollBar = CRect(layout.listBox.right, layout.listBox.top, layout.listBox.right + nScrollBarWidth,
                             layout.listBox.bottom);
    // This holds unless the screen's bottom took more than the 6 spare pixels. The list box then
    // takes over the bar's strip, and the bar shrinks to nothing. A list box of 80 in a popup cut
    // to 50 keeps its bar.
    if (layout.listBox.Height() <= layout.popup.Height()) {
        layout.listBox.right += nScrollBarWidth;
        layout.scrollBar.right = layout.scrollBar.left;
        layout.scrollBar.bottom = layout.scrollBar.top;
    }
    return layout;
}

BOOL XComboListResize(int cx, int cy, int nShownHeight, int nScrollBarWidth, CRect& listBox, CRect& scrollBar)
{
    // Both output rectangles stay untouched on this path, so the caller must not use them after
    // FALSE.
    if (cx <= nScrollBarWidth || cy <= 2)
        return FALSE;
    if (cy < nShownHeight) {
        listBox = CRect(0, 0, cx - nScrollBarWidth, cy - 2);
        scrollBar = CRect(listBox.right, 0, cx, cy - 2);
    } else {
        listBox = CRect(0, 0, cx, cy);
        scrollBar = CRect(0, 0, 0, 0);
    }
    return TRUE;
}

LRESULT XComboListHitTest(const CRect& window, const CRect& client, CPoint point, const XComboListEdges& edges)
{
    if (client.PtInRect(point))
        return HTCLIENT;
    if (!window.PtInRect(point))
        return HTNOWHERE;
    // The later tests override the earlier ones: the corner beats the right edge, and the bottom
    // beats both.
    LRESULT result = HTNOWHERE;
    CRect right(window.right - edges.frameWidth, window.top, window.right, window.bottom);
    if (window.Height() > edges.captionHeight + edges.frameHeight) {
        right.top += edges.captionHeight;
        right.bottom -= edges.frameHeight;
    }
    if (right.PtInRect(point))
        result = HTRIGHT;
    const CRect corner(window.right - edges.scrollBarWidth, window.bottom - edges.frameHeight, window.right,
                       window.bottom);
    if (corner.PtInRect(point))
        result = HTBOTTOMRIGHT;
    CRect bottom(window.left, window.bottom - edges.frameHeight, window.right, window.bottom);
    // Shortening the bottom strip at both ends leaves the corner its own area. In a window too
    // narrow for that, the bottom strip covers the corner as well.
    if (window.Width() > 2 * edges.scrollBarWidth) {
        bottom.left += edges.scrollBarWidth;
        bottom.right -= edges.scrollBarWidth;
    }
    if (bottom.PtInRect(point))
        result = HTBOTTOM;
    return result;
}
