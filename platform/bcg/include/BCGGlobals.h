// The component pack's global colours and brushes, taken from the system
// colours; the visual managers draw with them.
#pragma once

#include <afxwin.h>

struct GLOBAL_DATA
{
    GLOBAL_DATA();
    GLOBAL_DATA(const GLOBAL_DATA&) = delete;
    GLOBAL_DATA& operator=(const GLOBAL_DATA&) = delete;

    // Reads the system colours again and makes the face brush anew.
    void UpdateSysColors();

    COLORREF clrBarFace = 0;
    COLORREF clrBarShadow = 0;
    COLORREF clrBarHilite = 0;
    COLORREF clrBarText = 0;
    COLORREF clrWindow = 0;
    CBrush brBarFace;
};

extern GLOBAL_DATA globalData;

// Fills the rectangle with a linear gradient from clrStart (top or left) to
// clrFinish (bottom or right), one line per pixel.
void BCGFillGradient(CDC* pDC, const CRect& rect, COLORREF clrStart, COLORREF clrFinish, BOOL bHorz);
