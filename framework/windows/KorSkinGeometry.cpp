/*
 * Works out where the parts of a skin picture go: text, focus and overlay positions for each
 * button state, the picture's place in an item, and the nine-cell stretch that keeps corners at
 * their size. For the stretch, the source cells come first, then the target size, then the
 * destination cells, and both cell arrays then map rectangles and points from picture to target.
 * Cells are numbered row by row, so 0, 2, 6 and 8 are the corners and 4 is the centre.
 */
#include "KorSkinGeometry.h"

#include <algorithm>
#include <cstdio>

using namespace Gdiplus;

namespace {

// Missing leaves the caller's value alone, Unreadable resets it to zeros. Both make
// KorApplySkinDescription use its fallbacks.
enum class KeyState { Missing, Read, Unreadable };

KeyState ReadRect(const std::string& description, const char* key, Rect& rect)
{
    size_t at = description.find(key);
    if (at == std::string::npos)
        return KeyState::Missing;
    int x, y, w, h;
    // Skips the two-letter key and one separator, whichever character that is: "NT=10,5,80,20"
    // gives a rectangle at 10,5 of 80 by 20. The length check below keeps a key at the very end of
    // the text from being read past its terminator.
    const char* numbers = description.c_str() + at + 3;
    if (at + 3 <= description.size() && sscanf(numbers, "%d,%d,%d,%d", &x, &y, &w, &h) == 4) {
        rect = Rect(x, y, w, h);
        return KeyState::Read;
    }
    rect = Rect();
    return KeyState::Unreadable;
}

KeyState ReadPoint(const std::string& description, const char* key, Point& point)
{
    size_t at = description.find(key);
    if (at == std::string::npos)
        return KeyState::Missing;
    int x, y;
    const char* numbers = description.c_str() + at + 3;
    if (at + 3 <= description.size() && sscanf(numbers, "%d,%d", &x, &y) == 2) {
        point = Point(x, y);
        return KeyState::Read;
    }
    point = Point();
    return KeyState::Unreadable;
}

}  // namespace

void KorApplySkinDescription(const std::string& description, bool bShowText, bool bHasOverlay,
                             KorSkinStateGeometry states[KOR_SKIN_STATE_COUNT])
{
    static const char* const textKeys[3] = {"NT", "HT", "PT"};
    static const char* const focusKeys[3] = {"NF", "HF", "PF"};
    static const char* const overlayKeys[3] = {"NO", "HO", "PO"};
    KeyState text[3], focus[3], overlay[3];
    for (int i = 0; i < 3; ++i) {
        text[i] = ReadRect(description, textKeys[i], states[i].textRect);
        focus[i] = ReadRect(description, focusKeys[i], states[i].focusRect);
        overlay[i] = ReadPoint(description, overlayKeys[i], states[i].overlayCentre);
    }
    // The normal state is completed first because the others copy from it. Without a usable text
    // rectangle it takes the middle half of the height: a source at 0,0 of 90 by 40 gives 0,10
    // with 90 by 20.
    KorSkinStateGeometry& normal = states[KOR_SKIN_NORMAL];
    if (text[0] != KeyState::Read && bShowText)
        normal.textRect = Rect(normal.source.X, normal.source.Y + normal.source.Height / 4, normal.source.Width,
                               normal.source.Height / 2);
    for (int i = 1; i < 3; ++i) {
        if (text[i] != KeyState::Read && bShowText)
            states[i].textRect = normal.textRect;
    }
    states[KOR_SKIN_DISABLED].textRect = normal.textRect;
    // Unlike the text, these fallbacks come from each state's own source size: 60 by 30 gives an
    // overlay centre of 30,15 and a focus rectangle at 4,4 of 52 by 22.
    for (int i = 0; i < 3; ++i) {
        const Rect& source = states[i].source;
        if (bHasOverlay && overlay[i] != KeyState::Read)
            states[i].overlayCentre = Point(source.Width / 2, source.Height / 2);
        if (focus[i] != KeyState::Read)
            states[i].focusRect = Rect(4, 4, source.Width - 8, source.Height - 8);
    }
    // Copied after the loop, so the disabled state also receives the normal state's fallbacks.
    if (bHasOverlay)
        states[KOR_SKIN_DISABLED].overlayCentre = normal.overlayCentre;
    states[KOR_SKIN_DISABLED].focusRect = normal.focusRect;
}

bool KorSkinDestination(int nPlacement, const Rect& item, int w, int h, Rect& dest)
{
    // Only the low four bits choose the placement. Values 8 to 15 answer false and leave dest
    // untouched.
    switch (nPlacement & 0x0F) {
    case 0:
        dest = Rect(item.X + (item.Width - w) / 2, item.Y + (item.Height - h) / 2, w, h);
        return true;
    case 1:
    case 7:
        dest = Rect(item.X, item.Y, w, h);
        return true;
    case 2:
        // The picture sits in the bottom right corner: 20 by 10 in an item of 100 by 50 at 0,0
        // starts at 80,40.
        dest = Rect(item.GetRight() - w, item.GetBottom() - h, w, h);
        return true;
    case 3:
        dest = item;
        return true;
    case 4:
    case 5:
    case 6: {
        static const int alignment[3] = {1, 0, 2};
        dest = Rect(0, 0, w, h);
        KorFitRect(item, dest, alignment[(nPlacement & 0x0F) - 4]);
        return true;
    }
    default:
        return false;
    }
}

void KorNineCellSources(int w, int h, Rect cells[9])
{
    // The outer cells get a third rounded down and the middle takes the remainder: a width of 32
    // splits into 10, 12 and 10, starting at 0, 10 and 22.
    const int cw = w / 3, ch = h / 3;
    const int xs[3] = {0, cw, w - cw}, ws[3] = {cw, w - 2 * cw, cw};
    const int ys[3] = {0, ch, h - ch}, hs[3] = {ch, h - 2 * ch, ch};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            cells[row * 3 + col] = Rect(xs[col], ys[row], ws[col], hs[row]);
    }
}

Size KorNineCellTargetSize(const Rect sources[9], int clientWidth, int clientHeight)
{
    // Never smaller than two corners side by side or stacked, so the middle cells cannot get a
    // negative size. With corners of 10, a client width of 15 yields 20 and a middle of 0.
    return Size(std::max(clientWidth, sources[0].Width + sources[2].Width),
                std::max(clientHeight, sources[0].Height + sources[6].Height));
}

void KorNineCellDestinations(const Rect sources[9], Size target, Rect dest[9])
{
    const int left = sources[0].Width, right = sources[2].Width;
    const int top = sources[0].Height, bottom = sources[6].Height;
    // Only the middle column and row absorb the difference: columns of 10, 12 and 10 in a target
    // of 100 become 10, 80 and 10, starting at 0, 10 and 90.
    const int xs[3] = {0, left, target.Width - right}, ws[3] = {left, target.Width - left - right, right};
    const int ys[3] = {0, top, target.Height - bottom}, hs[3] = {top, target.Height - top - bottom, bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            dest[row * 3 + col] = Rect(xs[col], ys[row], ws[col], hs[row]);
    }
}

int KorFindNineCell(const Rect sources[9], Point point)
{
    // A cell includes its left and top edges but not its right and bottom ones, so a point on a
    // shared border belongs to the later cell. The answer 9 means outside the picture.
    for (int i = 0; i < 9; ++i) {
        if (sources[i].Contains(point))
            return i;
    }
    return 9;
}

Rect KorMapRectNineCell(const Rect& rect, const Rect sources[9], const Rect dest[9])
{
    // Past the start of the last column or row, the rectangle moves along with it: with the
    // columns above, x 25 becomes 93.
    Rect mapped = rect;
    if (rect.X > sources[2].X)
        mapped.X += dest[2].X - sources[2].X;
    if (rect.Y > sources[6].Y)
        mapped.Y += dest[6].Y - sources[6].Y;
    // A rectangle whose ends lie in different cells grows by the whole stretch of the middle. From
    // x 4 with width 20 it runs from cell 0 to cell 2, so the width becomes 20 + (80 - 12) = 88.
    if (KorFindNineCell(sources, Point(rect.X, rect.Y)) != KorFindNineCell(sources, Point(rect.GetRight(), rect.Y)))
        mapped.Width += dest[4].Width - sources[4].Width;
    if (KorFindNineCell(sources, Point(rect.X, rect.Y)) != KorFindNineCell(sources, Point(rect.X, rect.GetBottom())))
        mapped.Height += dest[4].Height - sources[4].Height;
    return mapped;
}

Point KorMapPointNineCell(Point point, const Rect sources[9], const Rect dest[9])
{
    int cell = KorFindNineCell(sources, point);
    if (cell == 9)
        return point;
    const Rect& from = sources[cell];
    const Rect& to = dest[cell];
    REAL x = static_cast<REAL>(point.X - from.X);
    REAL y = static_cast<REAL>(point.Y - from.Y);
    // Corners keep their size; edges and the centre scale with their stretch.
    const bool corner = cell == 0 || cell == 2 || cell == 6 || cell == 8;
    // In cell 1 of the same columns, x 16 lies 6 into the source cell, scales to 6 * 80 / 12 = 40
    // and lands at 50. Fractions are kept until the final cast cuts them off.
    if (!corner) {
        if (from.Width > 0)
            x = x * to.Width / from.Width;
        if (from.Height > 0)
            y = y * to.Height / from.Height;
    }
    return Point(to.X + static_cast<INT>(x), to.Y + static_cast<INT>(y));
}

namespace {

std::string WithoutAmpersands(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c != '&')
            result += c;
    }
    return result;
}

}  // namespace

// Tries ever shorter captions until one measures strictly less than maxWidth. Ampersands are left
// out of the measured text but kept in the result. If nothing fits, or the caption is empty, the
// caption comes back unchanged.
std::string KorShortenCaption(const std::string& caption, float maxWidth,
                              const std::function<float(const std::string&)>& measure)
{
    const int length = static_cast<int>(caption.size());
    const int plainLength = static_cast<int>(WithoutAmpersands(caption).size());
    for (int i = length; i >= 1; --i) {
        // For "&Cancel" the lengths are 7 and 6, so i from 7 to 5 tries the full caption and i = 4
        // gives the first cut, "&Can...".
        std::string candidate = i >= plainLength - 1 ? caption : caption.substr(0, i) + "...";
        // The whole candidate is measured, dots included, so that it fits.
        if (measure(WithoutAmpersands(candidate)) < maxWidth)
            return candidate;
    }
    return caption;
}
