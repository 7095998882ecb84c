/*
 * Draws small menu glyphs (arrows, close, minimize, check mark) pixel by pixel from text bitmaps,
 * centred in the caller's rectangle. The image id picks the bitmap and the state picks the ink
 * colour. Cells without ink are not touched, so the background shows through.
 */
#include "BCGMenuImages.h"

#include "BCGGlobals.h"

namespace {

// One row of text per pixel row; '#' is ink.
using Glyph = const char* const[9];

// Draw uses the image id as the index, so the entries must stay in the order of the ids.
const Glyph kGlyphs[] = {
    // IdArowDown
    {".........", ".........", ".........", ".#######.", "..#####..", "...###...", "....#....", ".........",
     "........."},
    // IdArowRight
    {".........", "..#......", "..##.....", "..###....", "..####...", "..###....", "..##.....", "..#......",
     "........."},
    // IdArowUp
    {".........", ".........", "....#....", "...###...", "..#####..", ".#######.", ".........", ".........",
     "........."},
    // IdArowLeft
    {".........", "......#..", ".....##..", "....###..", "...####..", "....###..", ".....##..", "......#..",
     "........."},
    // IdClose
    {".........", ".##...##.", "..##.##..", "...###...", "...###...", "..##.##..", ".##...##.", ".........",
     "........."},
    // IdMinimize
    {".........", ".........", ".........", ".........", ".........", ".........", ".######..", ".######..",
     "........."},
    // IdCheck
    {".........", ".......#.", "......##.", ".#...###.", ".##.###..", ".#####...", "..###....", "...#.....",
     "........."},
};

}  // namespace

void CBCGMenuImages::Draw(CDC* pDC, IMAGES_IDS id, const CRect& rectImage, IMAGE_STATE state)
{
    // The loops read size.cx by size.cy cells of this glyph, so Size() must not exceed its 9 by 9.
    const Glyph& glyph = kGlyphs[id];
    const CSize size = Size();
    // A 9 pixel glyph in a 16 pixel wide rectangle starts (16 - 9) / 2 = 3 pixels from its left
    // edge.
    const int left = rectImage.left + (rectImage.Width() - size.cx) / 2;
    const int top = rectImage.top + (rectImage.Height() - size.cy) / 2;
    const COLORREF ink = state == ImageGray ? globalData.clrGrayedText : RGB(0, 0, 0);
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if (glyph[y][x] == '#')
                pDC->SetPixel(left + x, top + y, ink);
        }
    }
}
