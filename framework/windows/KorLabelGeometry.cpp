/*
 * Works out where label gradients go and paints a horizontal one. KorLabelGradientBands only
 * returns rectangles for a mode, without drawing. KorFillHorizontalGradient draws what
 * KorHorizontalGradientBands computes, and the two depend on each other: the bands are one pixel
 * too wide on purpose, to suit Rectangle with a null pen.
 */
#include "KorLabelGeometry.h"

#include <algorithm>

using namespace Gdiplus;

std::vector<KorGradientBand> KorLabelGradientBands(int nMode, int width, int height, int bandHeight, int textWidth,
                                                   DWORD nAlign, int nDirection)
{
    std::vector<KorGradientBand> bands;
    switch (nMode) {
    case 0:
        break;
    case 2:
        bands.push_back(
            {height >= bandHeight ? Rect(0, height - bandHeight, width, bandHeight) : Rect(0, 0, width, height),
             false});
        break;
    case 4:
        bands.push_back({Rect(0, 0, width, bandHeight), false});
        break;
    case 3: {
        const int y = std::max(0, (height - bandHeight) / 2);
        const int free = width - textWidth;
        // A width of 200 with a text of 80 leaves 120, so the bands cover 0 to 60 and 140 to 200.
        if (nAlign == SS_CENTER) {
            bands.push_back({Rect(0, y, free / 2, bandHeight), false});
            bands.push_back({Rect(width - free / 2, y, free / 2, bandHeight), nDirection == 0});
        } else if (nAlign == SS_RIGHT) {
            bands.push_back({Rect(0, y, free, bandHeight), false});
        } else {
            bands.push_back({Rect(textWidth, y, free, bandHeight), false});
        }
        break;
    }
    default:
        bands.push_back({Rect(0, 0, width, height), false});
        break;
    }
    return bands;
}

std::vector<KorColourBand> KorHorizontalGradientBands(int left, int right, COLORREF from, COLORREF to)
{
    std::vector<KorColourBand> result;
    const int width = right - left;
    if (width <= 0)
        return result;
    const int bands = std::min(width, 100);
    const int divisor = bands < 2 ? 1 : bands;
    auto step = [&](int shift) {
        // Times 256 keeps the fraction of a step. From 0 to 255 in 100 bands the step is 652, and
        // the last band gets 99 * 652 / 256, which is 252.
        return ((static_cast<int>((to >> shift) & 0xFF) - static_cast<int>((from >> shift) & 0xFF)) * 256) / divisor;
    };
    const int stepR = step(0), stepG = step(8), stepB = step(16);
    int r = GetRValue(from) << 8, g = GetGValue(from) << 8, b = GetBValue(from) << 8;
    const int bandWidth = width / bands;
    for (int i = 0; i < bands; ++i) {
        int x = left + i * bandWidth;
        // The last band takes the remainder: a width of 250 has bands 2 wide, and the last runs
        // from 198 to 250.
        int next = i == bands - 1 ? right : left + (i + 1) * bandWidth;
        result.push_back({x, next + 1, RGB(r >> 8, g >> 8, b >> 8)});
        r += stepR;
        g += stepG;
        b += stepB;
    }
    return result;
}

void KorFillHorizontalGradient(const CRect& rect, CDC* pDC, COLORREF from, COLORREF to)
{
    // With the null pen Rectangle leaves out the last column and row, hence the extra pixel on the
    // right and at the bottom.
    HGDIOBJ oldPen = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_PEN));
    for (const KorColourBand& band : KorHorizontalGradientBands(rect.left, rect.right, from, to)) {
        HBRUSH hBrush = ::CreateSolidBrush(band.colour);
        HGDIOBJ oldBrush = ::SelectObject(pDC->m_hDC, hBrush);
        ::Rectangle(pDC->m_hDC, band.left, rect.top, band.right, rect.bottom + 1);
        ::SelectObject(pDC->m_hDC, oldBrush);
        ::DeleteObject(hBrush);
    }
    ::SelectObject(pDC->m_hDC, oldPen);
}
