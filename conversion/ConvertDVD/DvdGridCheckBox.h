// The check box that the title grid's check items draw in their name cell.
#pragma once

#include <afxwin.h>

// The name cell less one pixel on each side, made square at its left.
CRect DvdGridCheckBoxRect(const CRect& nameCell);
// A sunken box in the pack's colours, with the pack's check mark when checked.
void DrawDvdGridCheckBox(CDC* pDC, CRect box, BOOL bChecked);
