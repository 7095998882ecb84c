// Resource pictures, rectangles, regions, grey copies, text boxes and fonts with GDI+.
#include "KORFontTool.h"
#include "KorGdiPlus.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

using namespace Gdiplus;

namespace {

// Returns the pixel as 0xAARRGGBB. A Color starts as opaque black and GetPixel fills it only on
// success, so a coordinate outside the bitmap reads as 0xFF000000.
ARGB PixelOf(Bitmap& bitmap, int x, int y)
{
    Color colour;
    bitmap.GetPixel(x, y, &colour);
    return colour.GetValue();
}

TEST(ResBitmap, APngAndABitmapWithTheSameIdLoadThroughTheirOwnPaths)
{
    // Resource ids are unique only within one resource type, so the same number can name two
    // pictures. Their colours, red for the PNG and blue for the bitmap, show which one was really
    // loaded.
    ResBitmap png, bmp;
    ASSERT_TRUE(png.Load(IDP_TEST_SAME_ID, "PNG"));
    ASSERT_TRUE(bmp.Load(IDP_TEST_SAME_ID, RT_BITMAP));
    EXPECT_EQ(8u, png.GetWidth());
    EXPECT_EQ(0xFFFF0000, PixelOf(*png.Get(), 3, 3));
    EXPECT_EQ(0xFF0000FF, PixelOf(*bmp.Get(), 3, 3));
}

TEST(ResBitmap, AMissingResourceLeavesInvalidParameter)
{
    ResBitmap missing;
    // A failed load has to leave both traces: a status other than Ok and no bitmap behind Get. Id
    // 0 is refused in the same way as an id that has no resource.
    EXPECT_FALSE(missing.Load(4711, "PNG"));
    EXPECT_EQ(InvalidParameter, missing.GetLastStatus());
    EXPECT_EQ(nullptr, missing.Get());
    EXPECT_FALSE(missing.Load(0, "PNG"));
}

TEST(ResBitmap, TheConstructorLoadsWithAModule)
{
    ResBitmap picture(GetModuleHandleA(nullptr), IDP_TEST_HALF, "PNG");
    EXPECT_EQ(Ok, picture.GetLastStatus());
    EXPECT_EQ(20u, picture.GetWidth());
}

struct FitCase
{
    RECT bounds;
    RECT rect;
    int alignment;
    RECT expected;
};

TEST(KorFitRect, FitsKeepingTheAspectRatio)
{
    // The scale is the smaller of the two side ratios, and the alignment places what is left over:
    // 0 at the left or top, 1 in the middle, 2 at the right or bottom. A 200x100 rectangle in
    // 100x100 becomes 100x50, and centring the 50 spare rows gives top 25 and bottom 75. A 30x30
    // one in 100x50 becomes 50x50, so alignment 2 moves its left edge from 10 to 60. Reversed
    // bounds count as if their corners were swapped, and 100/3 gives a height of 33.
    const FitCase cases[] = {
        {{0, 0, 100, 100}, {0, 0, 200, 100}, 1, {0, 25, 100, 75}},
        {{0, 0, 100, 100}, {0, 0, 200, 100}, 0, {0, 0, 100, 50}},
        {{0, 0, 100, 100}, {0, 0, 200, 100}, 2, {0, 50, 100, 100}},
        {{0, 0, 100, 100}, {0, 0, 50, 100}, 1, {25, 0, 75, 100}},
        {{10, 10, 110, 60}, {0, 0, 30, 30}, 2, {60, 10, 110, 60}},
        {{100, 100, 0, 0}, {0, 0, 200, 100}, 1, {0, 25, 100, 75}},
        {{0, 0, 100, 100}, {0, 0, 3, 1}, 0, {0, 0, 100, 33}},
    };
    for (const FitCase& c : cases) {
        RECT rect = c.rect;
        KorFitRectLtrb(c.bounds, rect, c.alignment);
        EXPECT_EQ(c.expected.left, rect.left);
        EXPECT_EQ(c.expected.top, rect.top);
        EXPECT_EQ(c.expected.right, rect.right);
        EXPECT_EQ(c.expected.bottom, rect.bottom);
    }
    // A GDI+ Rect holds a size instead of a far corner, so the bottom edge 75 of the first case
    // appears here as height 50.
    Rect gdip(0, 0, 200, 100);
    KorFitRect(Rect(0, 0, 100, 100), gdip, 1);
    EXPECT_TRUE(gdip.Equals(Rect(0, 25, 100, 50)));
}

TEST(KorFitRect, NothingChangesWithoutArea)
{
    // Without a width there is no aspect ratio to keep, and without a height in the bounds there
    // is nothing to fit into. In both cases the rectangle must come back as it went in.
    RECT rect = {0, 0, 0, 10};
    KorFitRectLtrb(RECT{0, 0, 100, 100}, rect, 1);
    EXPECT_EQ(0, rect.right);
    RECT other = {0, 0, 20, 10};
    KorFitRectLtrb(RECT{0, 0, 100, 0}, other, 1);
    EXPECT_EQ(20, other.right);
}

TEST(KorRectFToRect, RoundsEachEdgeHalfAwayFromZero)
{
    // The edges are rounded, not the size: the bottom is 1.4 + 2.2 = 3.6, which becomes 4, and
    // less the rounded top 1 leaves height 3, although 2.2 alone would round to 2. Likewise -1.5
    // goes to -2 and the right edge -0.5 to -1, which keeps width 1.
    EXPECT_TRUE(KorRectFToRect(RectF(0.5f, 1.4f, 2.0f, 2.2f)).Equals(Rect(1, 1, 2, 3)));
    EXPECT_TRUE(KorRectFToRect(RectF(-1.5f, -0.4f, 1.0f, 1.0f)).Equals(Rect(-2, 0, 1, 1)));
}

TEST(KorTransformRect, MovesBothCorners)
{
    Matrix matrix;
    // Matrix calls prepend by default, so the scale acts first and the translation second. The
    // corner (1, 1) goes to (2 + 10, 3 + 5) = (12, 8) and the corner (5, 3) to (20, 14), which
    // makes the size 8x6.
    matrix.Translate(10, 5);
    matrix.Scale(2, 3);
    Rect rect(1, 1, 4, 2);
    KorTransformRect(matrix, rect);
    EXPECT_TRUE(rect.Equals(Rect(12, 8, 8, 6)));
}

TEST(KorCreateGrayscaleBitmap, RedBecomesThirtyPercentGreyAndKeyedPixelsVanish)
{
    Bitmap source(4, 1, PixelFormat32bppARGB);
    source.SetPixel(0, 0, Color(0xFFFF0000));
    source.SetPixel(1, 0, Color(0xFFFF00FF));
    source.SetPixel(2, 0, Color(0xFFFFFFFF));
    source.SetPixel(3, 0, Color(0x80000000));
    // Both ends of the colour key are the same magenta, so just that one colour becomes
    // transparent. The caller owns the returned bitmap.
    std::unique_ptr<Bitmap> grey(KorCreateGrayscaleBitmap(source, 0xFFFF00FF, 0xFFFF00FF));
    ASSERT_NE(nullptr, grey);
    Color red, keyed, white;
    grey->GetPixel(0, 0, &red);
    grey->GetPixel(1, 0, &keyed);
    grey->GetPixel(2, 0, &white);
    // Pure red keeps 0.30 of its 255, about 76.5, hence the tolerance of one step for rounding.
    // Equal red, green and blue values make the pixel grey.
    EXPECT_NEAR(0.30 * 255, red.GetR(), 1.0);
    EXPECT_EQ(red.GetR(), red.GetG());
    EXPECT_EQ(red.GetR(), red.GetB());
    EXPECT_EQ(0, keyed.GetA());
    EXPECT_NEAR(255, white.GetR(), 1.0);
}

TEST(KorRegionFromBitmap, TheRunsOfTheColourMakeTheRegion)
{
    Bitmap bitmap(10, 2, PixelFormat32bppARGB);
    for (int x = 0; x < 10; ++x) {
        // Row 0 has one magenta run over x 0 to 2 and row 1 has none, so the hit tests can check
        // both the end of a run and a row without runs.
        bitmap.SetPixel(x, 0, Color(x < 3 ? 0xFFFF00FF : 0xFF000000));
        bitmap.SetPixel(x, 1, Color(0xFF000000));
    }
    Bitmap canvas(1, 1);
    Graphics graphics(&canvas);
    // A default Region is infinite, so the points found outside it prove that its old content was
    // replaced and not merely added to. The small canvas only supplies the Graphics for the hit
    // tests.
    Region magenta;
    ASSERT_EQ(Ok, KorRegionFromBitmap(magenta, bitmap, 0xFFFF00FF, TRUE));
    EXPECT_TRUE(magenta.IsVisible(2, 0, &graphics));
    EXPECT_FALSE(magenta.IsVisible(3, 0, &graphics));
    EXPECT_FALSE(magenta.IsVisible(0, 1, &graphics));
    // With FALSE the choice is inverted: the pixels that differ from the colour make the region,
    // so each of the three answers flips.
    Region opaque;
    KorRegionFromBitmap(opaque, bitmap, 0xFFFF00FF, FALSE);
    EXPECT_FALSE(opaque.IsVisible(2, 0, &graphics));
    EXPECT_TRUE(opaque.IsVisible(3, 0, &graphics));
    EXPECT_TRUE(opaque.IsVisible(0, 1, &graphics));
}

TEST(KorRegionFromBitmap, WithoutAnyRunTheWholeBitmapCounts)
{
    Bitmap bitmap(6, 4, PixelFormat32bppARGB);
    Graphics paint(&bitmap);
    paint.Clear(Color(0xFF000000));
    Bitmap canvas(1, 1);
    Graphics graphics(&canvas);
    Region region;
    // No pixel is magenta, yet the result is the full 6x4 area and not an empty region, so the
    // last pixel (5, 3) lies inside.
    KorRegionFromBitmap(region, bitmap, 0xFFFF00FF, TRUE);
    EXPECT_TRUE(region.IsVisible(5, 3, &graphics));
}

TEST(KorRegionFromMagenta, TheMagentaPixelsOfAGdiBitmapBecomeAGdiRegion)
{
    // As a DIB section the bitmap keeps its own colours instead of being converted to those of the
    // display, which matters for an exact match with magenta.
    HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TEST_CAPTION_LEFT), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, hBitmap);
    CRgn region;
    ASSERT_TRUE(KorRegionFromMagenta(hBitmap, region));
    EXPECT_TRUE(PtInRegion(static_cast<HRGN>(region.GetSafeHandle()), 2, 2));
    EXPECT_FALSE(PtInRegion(static_cast<HRGN>(region.GetSafeHandle()), 3, 3));
    // The bitmap still belongs to the caller after the call, while the CRgn frees its region
    // itself.
    DeleteObject(hBitmap);
}

// The bounds of the non-white pixels of a canvas.
RectF InkOf(Bitmap& canvas)
{
    // The limits start reversed, so the first ink pixel sets all four of them. If right is still
    // -1 at the end, no ink was found and the result is an empty rectangle.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < static_cast<int>(canvas.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(canvas.GetWidth()); ++x)
            if (PixelOf(canvas, x, y) != 0xFFFFFFFF) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Both limits are inclusive, hence the + 1: ink from x 3 to x 7 is 5 wide.
    return right < 0 ? RectF() : RectF(left, top, right - left + 1, bottom - top + 1);
}

TEST(KorMeasureStringInkBounds, TheOriginMovesSoThatTheInkLandsWhereTheFormatAsks)
{
    const struct
    {
        StringAlignment horizontal, vertical;
        float widthShare, heightShare;  // of the ink before the origin
    } cases[] = {
        {StringAlignmentNear, StringAlignmentNear, 0, 0},
        {StringAlignmentCenter, StringAlignmentNear, 0.5f, 0},
        {StringAlignmentFar, StringAlignmentNear, 1, 0},
        {StringAlignmentNear, StringAlignmentCenter, 0, 0.5f},
        {StringAlignmentNear, StringAlignmentFar, 0, 1},
        {StringAlignmentFar, StringAlignmentFar, 1, 1},
        {StringAlignmentCenter, StringAlignmentCenter, 0.5f, 0.5f},
    };
    // The stock font handle belongs to the system and is not deleted here; only the GDI+ font made
    // from it is owned.
    std::unique_ptr<Font> font(KorCreateGdipFontFromHFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    ASSERT_NE(nullptr, font);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.horizontal << ", line alignment " << c.vertical);
        // A new bitmap is transparent black, which InkOf would count as ink, so the canvas has to
        // be cleared to white before the text is drawn.
        Bitmap canvas(300, 100, PixelFormat32bppARGB);
        Graphics graphics(&canvas);
        StringFormat format;
        format.SetAlignment(c.horizontal);
        format.SetLineAlignment(c.vertical);
        PointF origin(150, 50);
        // The origin goes in as the anchor point (150, 50) and comes back as the point at which
        // DrawString must be called, so the later drawing has to use the changed value.
        const RectF ink = KorMeasureStringInkBounds(graphics, L"Hello", *font, origin, &format);
        ASSERT_GT(ink.Width, 10);
        ASSERT_GT(ink.Height, 4);
        // The anchor splits the ink by the share: with ink 30 wide, near starts at 150, centre at
        // 135 and far at 120.
        EXPECT_FLOAT_EQ(150 - c.widthShare * ink.Width, ink.X);
        EXPECT_FLOAT_EQ(50 - c.heightShare * ink.Height, ink.Y);
        // Drawn at the moved origin with the same format, the ink is there.
        graphics.Clear(Color(0xFFFFFFFF));
        SolidBrush black(Color(0xFF000000));
        graphics.DrawString(L"Hello", -1, font.get(), origin, &format, &black);
        const RectF drawn = InkOf(canvas);
        EXPECT_NEAR(ink.X, drawn.X, 1);
        EXPECT_NEAR(ink.Y, drawn.Y, 1);
        EXPECT_NEAR(ink.Width, drawn.Width, 1);
        EXPECT_NEAR(ink.Height, drawn.Height, 1);
    }
}

TEST(KorDrawTextBox, TheFilledBoxIsTheInkGrownByThePadding)
{
    Bitmap canvas(200, 60, PixelFormat32bppARGB);
    Graphics graphics(&canvas);
    graphics.Clear(Color(0xFFFFFFFF));
    std::unique_ptr<Font> font(KorCreateGdipFontFromHFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    PointF origin(40, 20);
    RectF ink = KorMeasureStringInkBounds(graphics, L"Box", *font, origin, nullptr);
    // The anchor is passed afresh because measuring has already moved origin. The paddings add up
    // to 3 + 5 = 8 across and 2 + 4 = 6 down, and the box, not the ink, starts at the anchor.
    RectF box = KorDrawTextBox(graphics, L"Box", *font, PointF(40, 20), nullptr, 0xFF000000, 0xFF00FF00, 0xFF000000, 3,
                               5, 2, 4, KOR_TEXTBOX_FILL);
    EXPECT_FLOAT_EQ(40, box.X);
    EXPECT_FLOAT_EQ(20, box.Y);
    EXPECT_FLOAT_EQ(ink.Width + 8, box.Width);
    EXPECT_FLOAT_EQ(ink.Height + 6, box.Height);
    // (41, 21) lies in the padding, so it shows the fill without touching a letter, and (38, 21)
    // lies left of the box and must stay white.
    EXPECT_EQ(0xFF00FF00, PixelOf(canvas, 41, 21));
    EXPECT_EQ(0xFFFFFFFF, PixelOf(canvas, 38, 21));
}

TEST(KorCreateGdipFontFromHFont, ANullFontFallsBackToTheDefaultGuiFont)
{
    std::unique_ptr<Font> font(KorCreateGdipFontFromHFont(nullptr));
    ASSERT_NE(nullptr, font);
    EXPECT_TRUE(font->IsAvailable());
}

TEST(CKORFontTool, WithoutADescriptionNothingIsMade)
{
    LOGFONT logFont = {};
    bool loaded = false;
    CKORFontTool tool(logFont, loaded);
    std::unique_ptr<CFont> font;
    // Creating a font fails until a description is loaded. The first LoadDefaultFont supplies it,
    // and the second reports S_FALSE because there is one already.
    EXPECT_EQ(E_FAIL, tool.CreateFont(0, &font));
    EXPECT_EQ(S_OK, tool.LoadDefaultFont());
    EXPECT_EQ(S_FALSE, tool.LoadDefaultFont());
    EXPECT_EQ(E_POINTER, tool.CreateFont(0, nullptr));
    std::unique_ptr<Font> gdip;
    EXPECT_EQ(E_POINTER, tool.CreateGdipFont(0, nullptr));
    EXPECT_EQ(S_OK, tool.CreateGdipFont(12, &gdip, FW_BOLD));
    ASSERT_NE(nullptr, gdip);
    EXPECT_TRUE(gdip->GetStyle() & FontStyleBold);
}

TEST(CKORFontTool, HeightAndWeightZeroGiveTheSourceFontUnchanged)
{
    LOGFONT logFont = {};
    bool loaded = false;
    CKORFontTool tool(logFont, loaded);
    // The checks below compare with logFont, so they rely on the tool filling the caller's
    // structure here.
    tool.LoadDefaultFont();
    std::unique_ptr<CFont> same, bold;
    ASSERT_EQ(S_OK, tool.CreateFont(0, &same));
    // A negative height asks for the character height instead of the cell height. The angle is in
    // tenths of a degree, so 900 is a quarter turn, and it has to reach escapement and orientation
    // alike.
    ASSERT_EQ(S_OK, tool.CreateFont(-20, &bold, FW_BOLD, 900));
    LOGFONT sameFont = {}, boldFont = {};
    same->GetObject(sizeof(sameFont), &sameFont);
    bold->GetObject(sizeof(boldFont), &boldFont);
    EXPECT_EQ(logFont.lfHeight, sameFont.lfHeight);
    EXPECT_EQ(logFont.lfWeight, sameFont.lfWeight);
    EXPECT_STREQ(logFont.lfFaceName, sameFont.lfFaceName);
    EXPECT_EQ(-20, boldFont.lfHeight);
    EXPECT_EQ(FW_BOLD, boldFont.lfWeight);
    EXPECT_EQ(900, boldFont.lfEscapement);
    EXPECT_EQ(900, boldFont.lfOrientation);
}

}  // namespace
