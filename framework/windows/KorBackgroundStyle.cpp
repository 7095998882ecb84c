/*
 * Holds the settings of a dialog background and does the geometry for drawing it, without drawing
 * anything itself. Changes that add pictures or set the standard gradient first make the owning
 * manager, if there is one, reset its bitmaps. The free functions turn a placement rule, an area
 * and a picture size into a target rectangle, and give the squares of the size gripper.
 */
#include "KorBackgroundStyle.h"

#include "KorDlgBackgroundMgr.h"

#include <cmath>

using namespace Gdiplus;

namespace {

// COLORREF keeps red in the lowest byte, ARGB keeps blue there, so the two swap and the alpha
// becomes opaque: 0xFEFCFC gives 0xFFFCFCFE.
ARGB ArgbOf(COLORREF colour)
{
    return 0xFF000000 | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

int Round(double value)
{
    return static_cast<int>(value + 0.5);
}

}  // namespace

// Also serves the constructor, so each member without an initialiser in the class needs its value
// here. m_pOwner is left alone.
void KorBackgroundStyle::InitStyle()
{
    m_bActive = false;
    m_bOwnGripperColours = false;
    m_bDrawGlobalBitmaps = true;
    m_nFillMode = KOR_FILL_SOLID;
    m_nGradientMode = -1;
    m_clrFirst = ArgbOf(::GetSysColor(COLOR_BTNFACE));
    m_clrSecond = 0x00FFFFFF;
    m_Bitmaps.clear();
    m_FilledRects.clear();
    m_clrGripperLight = 0xFFFFFFFF;
    m_clrGripperShadow = 0xFFB8B4A3;
    m_bAllBitmapsCountForHeader = false;
}

void KorBackgroundStyle::ResetOwner()
{
    if (m_pOwner != nullptr)
        m_pOwner->ResetBitmaps();
}

void KorBackgroundStyle::SetStandardGradient()
{
    m_bActive = true;
    ResetOwner();
    m_nGradientMode = LinearGradientModeVertical;
    m_nFillMode = KOR_FILL_GRADIENT;
    m_clrFirst = ArgbOf(0xFEFCFC);
    m_clrSecond = ArgbOf(0xEEF3F4);
}

void KorBackgroundStyle::AddBitmap(UINT nID, int nPlacement, ARGB colourKey)
{
    ResetOwner();
    KorBackgroundBitmap entry;
    entry.nID = nID;
    entry.lpType = RT_BITMAP;
    entry.nPlacement = nPlacement;
    entry.colourKey = colourKey;
    m_Bitmaps.push_back(entry);
}

void KorBackgroundStyle::AddPngBitmap(UINT nID, int x, int y, ARGB colourKey)
{
    ResetOwner();
    KorBackgroundBitmap entry;
    entry.nID = nID;
    entry.lpType = "PNG";
    entry.x = x;
    entry.y = y;
    entry.colourKey = colourKey;
    m_Bitmaps.push_back(entry);
}

// These rules leave the top edge at area.Y and do not depend on the area's height. Rules that
// stretch to the full height start there too but do not count.
bool KorIsTopAnchoredPlacement(int nPlacement)
{
    return nPlacement == 0 || nPlacement == 1 || nPlacement == 6 || nPlacement == 12 || nPlacement == 17;
}

// placed is written only when the result is true. A picture larger than the area gets a negative
// shift: width 140 in 100 under rule 1 starts at -40.
bool KorPlaceBackgroundBitmap(int nPlacement, const Rect& area, int w, int h, Rect& placed)
{
    const int W = area.Width, H = area.Height;
    int dx = area.X, dy = area.Y, dw = w, dh = h;
    switch (nPlacement) {
    case 0:
        break;
    case 1:
        dx += W - w;
        break;
    case 2:
        dy += H - h;
        break;
    case 3:
        dx += W - w;
        dy += H - h;
        break;
    case 4:
        dy += (H - h) / 2;
        break;
    case 5:
        dx += W - w;
        dy += (H - h) / 2;
        break;
    case 6:
        dx += (W - w) / 2;
        break;
    case 7:
        dx += (W - w) / 2;
        dy += H - h;
        break;
    case 8:
        dx += (W - w) / 2;
        dy += (H - h) / 2;
        break;
    case 9:
    case 14:
        dw = W;
        dh = H;
        break;
    case 10:
        dh = H;
        break;
    case 11:
        dh = H;
        dx += W - w;
        break;
    case 12:
        dw = W;
        break;
    case 13:
        dw = W;
        dy += H - h;
        break;
    case 15:
    case 16:
        if (h == 0)
            return false;
        dh = H;
        // Keeps the proportions at full height: 200 x 100 in a height of 50 becomes 100 wide.
        dw = Round(static_cast<double>(w) / h * H);
        if (nPlacement == 16)
            dx += W - dw;
        break;
    case 17:
    case 18:
        if (w == 0 || h == 0)
            return false;
        dw = W;
        // The same at full width: 200 x 100 in a width of 300 becomes 150 high.
        dh = Round(W / (static_cast<double>(w) / h));
        if (nPlacement == 18)
            dy += H - dh;
        break;
    case 19: {
        Rect fitted(0, 0, w, h);
        KorFitRect(area, fitted, 1);
        placed = fitted;
        return true;
    }
    default:
        return false;
    }
    placed = Rect(dx, dy, dw, dh);
    return true;
}

// A staircase of three, two and one squares: base (100, 100) with s = 4 gives columns at x 100, 96
// and 92.
std::vector<Point> KorGripperSquares(Point base, int s)
{
    return {Point(base.X, base.Y),     Point(base.X, base.Y - 4),     Point(base.X, base.Y - 8),
            Point(base.X - s, base.Y), Point(base.X - s, base.Y - 4), Point(base.X - 2 * s, base.Y)};
}
