/*
 * Keeps one global copy of the system colours with a brush for the bar face, and paints two-colour
 * gradients as one-pixel strips.
 */
#include "BCGGlobals.h"

GLOBAL_DATA globalData;

GLOBAL_DATA::GLOBAL_DATA()
{
    UpdateSysColors();
}

// The values are a snapshot, so this must run again after the system colours change.
void GLOBAL_DATA::UpdateSysColors()
{
    clrBarFace = ::GetSysColor(COLOR_BTNFACE);
    clrBarShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrBarHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBarText = ::GetSysColor(COLOR_BTNTEXT);
    clrWindow = ::GetSysColor(COLOR_WINDOW);
    clrWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
    clrBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrBtnHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBtnDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    clrBtnLight = ::GetSysColor(COLOR_3DLIGHT);
    clrBtnText = ::GetSysColor(COLOR_BTNTEXT);
    clrGrayedText = ::GetSysColor(COLOR_GRAYTEXT);
    clrHilite = ::GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The old brush has to go first: CreateSolidBrush attaches a new handle and expects the object
    // to hold none.
    brBarFace.DeleteObject();
    brBarFace.CreateSolidBrush(clrBarFace);
}

void BCGFillGradient(CDC* pDC, const CRect& rect, COLORREF clrStart, COLORREF clrFinish, BOOL bHorz)
{
    const int steps = bHorz ? rect.Width() : rect.Height();
    if (steps <= 0)
        return;
    // A single strip would otherwise divide by zero; it gets the start colour.
    const int last = steps > 1 ? steps - 1 : 1;
    // Interpolates one colour byte. From 0 to 255 in 4 strips, last is 3 and the values are 0, 85,
    // 170 and 255, so both end colours are met exactly.
    auto channel = [&](int shift, int i) {
        int from = (clrStart >> shift) & 0xFF;
        int to = (clrFinish >> shift) & 0xFF;
        return static_cast<COLORREF>(from + (to - from) * i / last) << shift;
    };
    for (int i = 0; i < steps; ++i) {
        COLORREF clr = channel(0, i) | channel(8, i) | channel(16, i);
        if (bHorz)
            pDC->FillSolidRect(rect.left + i, rect.top, 1, rect.Height(), clr);
        else
            pDC->FillSolidRect(rect.left, rect.top + i, rect.Width(), 1, clr);
    }
}
