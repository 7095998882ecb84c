// The arithmetic of labels: where the gradient bands go and the colour steps
// of a horizontal gradient background.
#pragma once

#include <KorGdiPlus.h>

#include <vector>

struct KorGradientBand
{
    Gdiplus::Rect rect;
    // The colours run the other way (the right band of a centred text).
    bool bReversed;
};

// The bands of a gradient mode: 1 (and others) the whole area, 2 a band at
// the bottom (the whole area when lower than the band), 4 a band at the top,
// 3 bands beside the text (textWidth includes the two blanks; nAlign is
// SS_LEFT, SS_CENTER or SS_RIGHT). Mode 0: none.
std::vector<KorGradientBand> KorLabelGradientBands(int nMode, int width, int height, int bandHeight, int textWidth,
                                                   DWORD nAlign, int nDirection);

struct KorColourBand
{
    int left;
    int right;  // exclusive, one more than the next band's start
    COLORREF colour;
};

// The bands of a horizontal gradient from one colour to another: at most 100
// bands, colours stepped in 8.8 fixed point, the last band reaching the right edge.
std::vector<KorColourBand> KorHorizontalGradientBands(int left, int right, COLORREF from, COLORREF to);
// Fills the rectangle with those bands (Rectangle with the null pen).
void KorFillHorizontalGradient(const CRect& rect, CDC* pDC, COLORREF from, COLORREF to);
