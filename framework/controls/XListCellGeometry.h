// Where the parts of a list cell lie: the drop-down button, the check box
// and the in-place edit.
#pragma once

#include <afxwin.h>

// The point lies on the cell's drop-down button: the square of the row
// height at the cell's right end, both edges included.
bool XListOnComboButton(const CRect& cell, CPoint point);
// The check box: a square of the row height, centred in the cell when the
// cell shows no text, else 9 pixels in from its left edge.
CRect XListCheckBoxRect(const CRect& cell, bool bHasText);
// The in-place edit over a cell: 2 pixels in from the left, full height.
CRect XListEditRect(const CRect& cell);
