// What a dialog background shows: a solid colour or a gradient, resource
// pictures placed by one of twenty rules, filled rectangles, and the colours
// of the size gripper. The visual manager holds the global style; a window
// may have its own.
#pragma once

#include "KorGdiPlus.h"

#include <vector>

class CKorDlgBackgroundMgr;

// Fill modes.
enum : int {
    KOR_FILL_SOLID = 0,
    KOR_FILL_GRADIENT = 1,
    KOR_FILL_PARENT = 2,
};

// The key colour that means "no key".
const Gdiplus::ARGB KOR_NO_COLOUR_KEY = 0x00FFFFFF;

struct KorBackgroundBitmap
{
    UINT nID = 0;
    // RT_BITMAP or "PNG".
    LPCSTR lpType = RT_BITMAP;
    // 0 to 19 (KorPlaceBackgroundBitmap).
    int nPlacement = 0;
    int x = 0;
    int y = 0;
    Gdiplus::ARGB colourKey = KOR_NO_COLOUR_KEY;
    bool bCountsForHeader = true;
};

struct KorFilledRect
{
    int x, y, width, height;
    Gdiplus::ARGB colour;
};

class KorBackgroundStyle
{
public:
    KorBackgroundStyle() { InitStyle(); }

    // The defaults: inactive, solid button face, no pictures.
    void InitStyle();
    // Active vertical gradient from 0xFEFCFC to 0xEEF3F4.
    void SetStandardGradient();
    // A bitmap resource placed by the rule, counting for the header.
    void AddBitmap(UINT nID, int nPlacement, Gdiplus::ARGB colourKey);
    // A "PNG" resource at the top left moved by (x, y), counting for the header.
    void AddPngBitmap(UINT nID, int x, int y, Gdiplus::ARGB colourKey);
    void AddFilledRect(const KorFilledRect& rect) { m_FilledRects.push_back(rect); }

    bool m_bActive;
    bool m_bOwnGripperColours;
    bool m_bDrawGlobalBitmaps;
    int m_nFillMode;
    // A GDI+ linear gradient mode.
    int m_nGradientMode;
    Gdiplus::ARGB m_clrFirst;
    Gdiplus::ARGB m_clrSecond;
    std::vector<KorBackgroundBitmap> m_Bitmaps;
    std::vector<KorFilledRect> m_FilledRects;
    Gdiplus::ARGB m_clrGripperLight;
    Gdiplus::ARGB m_clrGripperShadow;
    // The manager whose pictures and cache a change resets (none for the global style).
    CKorDlgBackgroundMgr* m_pOwner = nullptr;
    bool m_bAllBitmapsCountForHeader;

private:
    void ResetOwner();
};

// Where a picture of size (w, h) goes in the rectangle (x, y, W, H) by the
// placement rule, before the offsets: false for an unknown rule.
bool KorPlaceBackgroundBitmap(int nPlacement, const Gdiplus::Rect& area, int w, int h, Gdiplus::Rect& placed);
// Whether the rule anchors the picture at the top (it then counts for the header).
bool KorIsTopAnchoredPlacement(int nPlacement);
// The six 2 x 2 squares of one colour of the size gripper, from its base point;
// s is 4 left to right and -4 right to left.
std::vector<Gdiplus::Point> KorGripperSquares(Gdiplus::Point base, int s);
