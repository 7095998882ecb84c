// The colours of hot, pressed and checked buttons and menu items.
#pragma once

#include <afxwin.h>

const COLORREF kBarHotFill = RGB(193, 210, 238);
const COLORREF kBarHotBorder = RGB(49, 106, 197);
const COLORREF kBarPressedFill = RGB(152, 181, 226);
const COLORREF kBarCheckedFill = RGB(225, 230, 232);

// A filled rectangle with a one-pixel frame.
void BCGFillFramed(CDC* pDC, const CRect& rect, COLORREF clrFill, COLORREF clrBorder);
