/*
 * Derives each part's position from the cell rectangle, using the cell's height as the side of the
 * square parts.
 */
#include "XListCellGeometry.h"

bool XListOnComboButton(const CRect& cell, CPoint point)
{
    return point.x >= cell.right - cell.Height() && point.x <= cell.right && point.y >= cell.top &&
           point.y <= cell.bottom;
}

CRect XListCheckBoxRect(const CRect& cell, bool bHasText)
{
    const int size = cell.Height();
    // Without text, a cell from 0 to 100 that is 16 high puts the box at 41 to 57.
    const int left = bHasText ? cell.left + 9 : cell.left + cell.Width() / 2 - size / 2 - 1;
    return CRect(left, cell.top, left + size, cell.top + size);
}

CRect XListEditRect(const CRect& cell)
{
    return CRect(cell.left + 2, cell.top, cell.right, cell.bottom);
}
