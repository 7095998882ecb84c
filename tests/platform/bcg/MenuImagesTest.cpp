// The pack's menu images: each glyph is centred in the rectangle, in black
// or in the greyed text colour.
#include <BCGGlobals.h>
#include <BCGMenuImages.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/Canvas.h"

namespace {

const COLORREF WHITE = RGB(255, 255, 255);

// The box around the pixels that are not white.
CRect InkBox(const testsupport::Canvas& canvas)
{
    // Starts inside out, so the first inked pixel sets all four sides. A blank canvas returns this
    // inverted box.
    CRect box(canvas.Width(), canvas.Height(), -1, -1);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) != WHITE) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom are exclusive, as usual for CRect: ink that ends in column 7
                // gives 8.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    }
    return box;
}

TEST(MenuImages, TheCheckMarkIsImageSixAndIsCentredInTheRectangle)
{
    EXPECT_EQ(6, CBCGMenuImages::IdCheck);
    EXPECT_EQ(CSize(9, 9), CBCGMenuImages::Size());
    struct Case
    {
        CRect rect;
        CRect ink;  // where the check's ink lies: columns 1..7, rows 1..7 of its 9 by 9 cell
    };
    // The second rectangle is 19 wide and high, so the 9 by 9 cell is offset by (19 - 9) / 2 = 5
    // to (15, 25), and its ink starts at (16, 26). In the third, 14 by 12, the offsets 2.5 and 1.5
    // round down to 2 and 1.
    const Case cases[] = {
        {CRect(0, 0, 9, 9), CRect(1, 1, 8, 8)},
        {CRect(10, 20, 29, 39), CRect(16, 26, 23, 33)},
        {CRect(4, 4, 18, 16), CRect(7, 6, 14, 13)},
    };
    for (const Case& c : cases) {
        testsupport::Canvas canvas(40, 40);
        CBCGMenuImages::Draw(CDC::FromHandle(canvas.Dc()), CBCGMenuImages::IdCheck, c.rect);
        EXPECT_EQ(c.ink, InkBox(canvas)) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(21, canvas.Count(RGB(0, 0, 0), 0, 0, 40, 40));
    }
}

TEST(MenuImages, EachImageHasItsOwnShapeAndTheGreyStateItsColour)
{
    std::vector<std::vector<COLORREF>> shapes;
    // Relies on the ids being consecutive, with IdCheck as the last one visited.
    for (int id = CBCGMenuImages::IdArowDown; id <= CBCGMenuImages::IdCheck; ++id) {
        testsupport::Canvas canvas(9, 9);
        CBCGMenuImages::Draw(CDC::FromHandle(canvas.Dc()), static_cast<CBCGMenuImages::IMAGES_IDS>(id),
                             CRect(0, 0, 9, 9));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                pixels.push_back(canvas.Pixel(x, y));
        // Of the 81 pixels, at least six must be inked, so a blank or nearly blank glyph fails.
        EXPECT_GT(9 * 9 - std::count(pixels.begin(), pixels.end(), WHITE), 5) << id;
        // Each glyph is compared with those drawn before it, so together the passes cover every
        // pair.
        EXPECT_EQ(shapes.end(), std::find(shapes.begin(), shapes.end(), pixels)) << id;
        shapes.push_back(pixels);
    }

    testsupport::Canvas grey(9, 9);
    CBCGMenuImages::Draw(CDC::FromHandle(grey.Dc()), CBCGMenuImages::IdCheck, CRect(0, 0, 9, 9),
                         CBCGMenuImages::ImageGray);
    // The same 21 pixels as in the black check mark, so the grey state changes the colour and not
    // the amount of ink.
    EXPECT_EQ(21, grey.Count(globalData.clrGrayedText, 0, 0, 9, 9));
}

}  // namespace
