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
    COLORREF clrWindowText = 0;
    COLORREF clrBtnFace = 0;
    COLORREF clrBtnShadow = 0;
    COLORREF clrBtnHilite = 0;
    COLORREF clrBtnDkShadow = 0;
    COLORREF clrBtnLight = 0;
    COLORREF clrBtnText = 0;
    COLORREF clrGrayedText = 0;
    COLORREF clrHilite = 0;
    COLORREF clrTextHilite = 0;
    CBrush brBarFace;
};

extern GLOBAL_DATA globalData;

// Fills the rectangle with a linear gradient from clrStart (top or left) to
// clrFinish (bottom or right), one line per pixel.
void BCGFillGradient(CDC* pDC, const CRect& rect, COLORREF clrStart, COLORREF clrFinish, BOOL bHorz);
