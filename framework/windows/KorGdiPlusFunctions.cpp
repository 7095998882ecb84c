// Rectangles, regions, grey copies, text boxes and fitting with GDI+.
#include "KorGdiPlus.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

using namespace Gdiplus;

// Leaves the rectangle untouched when the window has no client rectangle to give, so callers
// should start from a value they can use.
bool KorGetClientGdipRect(Rect& rect, HWND hWnd)
{
    RECT client;
    if (!::GetClientRect(hWnd, &client))
        return false;
    rect = KorRectToGdipRect(client);
    return true;
}

RECT KorGdipRectToRect(const Rect& rect)
{
    // The far edges are exclusive, as in GDI: (10, 20, 30, 40) becomes left 10, top 20, right 40,
    // bottom 60.
    return RECT{rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
}

Rect KorRectToGdipRect(const RECT& rect)
{
    return Rect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

namespace {

INT RoundHalfAway(REAL value)
{
    // The cast cuts towards zero, so half is added away from zero first: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<INT>(value < 0 ? value - 0.5f : value + 0.5f);
}

}  // namespace

Rect KorRectFToRect(const RectF& rect)
{
    INT left = RoundHalfAway(rect.X);
    INT top = RoundHalfAway(rect.Y);
    // The far edge is rounded, not the width, so that rectangles sharing an edge still meet. With
    // X 0.4 and width 1.2 the edges are 0 and 2, giving width 2, where rounding 1.2 alone would
    // give 1.
    INT right = RoundHalfAway(rect.X + rect.Width);
    INT bottom = RoundHalfAway(rect.Y + rect.Height);
    return Rect(left, top, right - left, bottom - top);
}

void KorTransformRect(Matrix& matrix, Rect& rect)
{
    // Two opposite corners describe the result when the matrix scales and shifts. Scaling (1, 2,
    // 3, 4) by 2 moves the corners to (2, 4) and (8, 12), which gives (2, 4, 6, 8). When the
    // transform fails the rectangle stays as it was.
    Point corners[2] = {Point(rect.X, rect.Y), Point(rect.X + rect.Width, rect.Y + rect.Height)};
    if (matrix.TransformPoints(corners, std::size(corners)) == Ok)
        rect = Rect(corners[0].X, corners[0].Y, corners[1].X - corners[0].X, corners[1].Y - corners[0].Y);
}

void KorDrawRectangle(const Rect& rect, Graphics& graphics, const Pen& pen)
{
    graphics.DrawRectangle(&pen, rect);
}

void KorFillRectangle(const Rect& rect, Graphics& graphics, const Brush& brush)
{
    graphics.FillRectangle(&brush, rect);
}

Status KorLockBitsArgb(Bitmap& bitmap, const Rect& rect, BitmapData& data)
{
    // After Ok the caller must call UnlockBits with the same data before the bitmap is used again.
    return bitmap.LockBits(&rect, ImageLockModeRead, PixelFormat32bppARGB, &data);
}

Status KorRegionFromBitmap(Region& region, Bitmap& bitmap, ARGB colour, BOOL bEqual)
{
    // The region is emptied first, so it is also empty when the lock fails and the status is
    // returned.
    region.MakeEmpty();
    const INT width = static_cast<INT>(bitmap.GetWidth());
    const INT height = static_cast<INT>(bitmap.GetHeight());
    BitmapData data = {};
    Status status = KorLockBitsArgb(bitmap, Rect(0, 0, width, height), data);
    if (status != Ok)
        return status;
    bool anyRun = false;
    for (INT y = 0; y < height; ++y) {
        // Rows are found through the stride, which may be wider than the pixels and may be
        // negative for a bottom-up bitmap.
        auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (INT x = 0; x < width;) {
            // bEqual is reduced to a plain bool first, since a BOOL may hold any non-zero value.
            // The comparison covers all 32 bits, alpha included.
            if ((row[x] == colour) != (bEqual != FALSE)) {
                ++x;
                continue;
            }
            INT start = x;
            // Takes the run to its end, so that neighbours become one rectangle. A row of match,
            // match, other, match adds (0, y, 2, 1) and (3, y, 1, 1).
            while (x < width && (row[x] == colour) == (bEqual != FALSE))
                ++x;
            region.Union(Rect(start, y, x - start, 1));
            anyRun = true;
        }
    }
    bitmap.UnlockBits(&data);
    if (!anyRun)
        region.Union(Rect(0, 0, width, height));
    return status;
}

Bitmap* KorCreateGrayscaleBitmap(Bitmap& bitmap, ARGB keyLow, ARGB keyHigh)
{
    const INT width = static_cast<INT>(bitmap.GetWidth());
    const INT height = static_cast<INT>(bitmap.GetHeight());
    auto grey = std::make_unique<Bitmap>(width, height, PixelFormat32bppARGB);
    if (grey->GetLastStatus() != Ok)
        return nullptr;
    // Each row is a source channel and each column a result channel, so red, green and blue all
    // receive the same weighted sum. Pure red of 255 becomes about 76 in all three; the fourth row
    // passes alpha through.
    ColorMatrix matrix = {{{0.30f, 0.30f, 0.30f, 0, 0},
                           {0.59f, 0.59f, 0.59f, 0, 0},
                           {0.11f, 0.11f, 0.11f, 0, 0},
                           {0, 0, 0, 1, 0},
                           {0, 0, 0, 0, 1}}};
    ImageAttributes attributes;
    attributes.SetColorKey(Color(keyLow), Color(keyHigh));
    attributes.SetColorMatrix(&matrix);
    Graphics graphics(grey.get());
    // Source and destination are both given in pixels, so the copy is one to one whatever
    // resolution the bitmap states.
    graphics.DrawImage(&bitmap, Rect(0, 0, width, height), 0, 0, width, height, UnitPixel, &attributes);
    // Ownership passes to the caller here; on the early return the unique_ptr deletes the bitmap.
    return grey.release();
}

Bitmap* KorBitmapFromHBitmap(HBITMAP hBitmap)
{
    return Bitmap::FromHBITMAP(hBitmap, nullptr);
}

BOOL KorRegionFromMagenta(HBITMAP hBitmap, CRgn& region)
{
    std::unique_ptr<Bitmap> bitmap(KorBitmapFromHBitmap(hBitmap));
    if (bitmap == nullptr || bitmap->GetLastStatus() != Ok)
        return FALSE;
    Region magenta;
    // The key has full alpha because the whole ARGB value is compared. A bitmap without magenta
    // yields its whole area, by the rule of KorRegionFromBitmap.
    if (KorRegionFromBitmap(magenta, *bitmap, 0xFFFF00FF, TRUE) != Ok)
        return FALSE;
    HWND hDesktop = ::GetDesktopWindow();
    HDC hDC = ::GetDC(hDesktop);
    HRGN hRegion = nullptr;
    {
        // The graphics object lives in its own block, so that it is gone before the device context
        // is released.
        Graphics graphics(hDC);
        hRegion = magenta.GetHRGN(&graphics);
    }
    ::ReleaseDC(hDesktop, hDC);
    if (hRegion == nullptr)
        return FALSE;
    // Attach needs an empty CRgn, and the old region would otherwise leak. Afterwards the CRgn
    // owns the new handle.
    region.DeleteObject();
    return region.Attach(hRegion);
}

namespace {

// Where the format puts a box of this size relative to the origin, on one axis.
REAL AlignedStart(REAL origin, REAL size, StringAlignment alignment)
{
    switch (alignment) {
    case StringAlignmentCenter:
        // With origin 100 and size 40, centre gives 80, far gives 60 and near gives 100.
        return origin - size / 2;
    case StringAlignmentFar:
        return origin - size;
    default:
        return origin;
    }
}

}  // namespace

RectF KorMeasureStringInkBounds(Graphics& graphics, const WCHAR* text, const Font& font, PointF& origin,
                                const StringFormat* format)
{
    // The format is asked for its alignments further down, so a missing one is replaced by a
    // default object that lives until the return.
    std::unique_ptr<StringFormat> defaultFormat;
    if (format == nullptr) {
        defaultFormat = std::make_unique<StringFormat>();
        format = defaultFormat.get();
    }
    // Drawn at the middle of a canvas three times the text's size, the ink
    // stays on the canvas whichever way the format aligns it to the point.
    RectF layout;
    graphics.MeasureString(text, -1, &font, PointF(0, 0), format, &layout);
    // Rounded up with one pixel to spare: a layout width of 40.2 gives 42, and a canvas 126 wide.
    const INT textWidth = static_cast<INT>(std::ceil(layout.Width)) + 1;
    const INT textHeight = static_cast<INT>(std::ceil(layout.Height)) + 1;
    const INT width = 3 * textWidth;
    const INT height = 3 * textHeight;
    Bitmap canvas(width, height, PixelFormat32bppARGB);
    {
        Graphics paint(&canvas);
        // The hint of the real target is used because smoothing decides which edge pixels get ink.
        paint.SetTextRenderingHint(graphics.GetTextRenderingHint());
        paint.Clear(Color(0xFFFFFFFF));
        SolidBrush black(Color(0xFF000000));
        paint.DrawString(text, -1, &font, PointF(static_cast<REAL>(textWidth), static_cast<REAL>(textHeight)), format,
                         &black);
    }
    // The extremes start the wrong way round, so the first ink pixel sets all four; inkRight stays
    // -1 when there is no ink.
    INT inkLeft = width, inkTop = height, inkRight = -1, inkBottom = -1;
    BitmapData data = {};
    if (KorLockBitsArgb(canvas, Rect(0, 0, width, height), data) == Ok) {
        for (INT y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
            for (INT x = 0; x < width; ++x) {
                // Alpha is masked off, and anything short of pure white counts, including the
                // faint pixels of smoothed edges.
                if ((row[x] & 0x00FFFFFF) != 0x00FFFFFF) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        canvas.UnlockBits(&data);
    }
    // Also taken when the canvas could not be locked. The origin is left alone and the box is
    // empty.
    if (inkRight < 0)
        return RectF(origin.X, origin.Y, 0, 0);
    // Both extremes are ink pixels, hence the one more: 45 to 84 is 40 pixels.
    const REAL inkWidth = static_cast<REAL>(inkRight - inkLeft + 1);
    const REAL inkHeight = static_cast<REAL>(inkBottom - inkTop + 1);
    // Where the ink lands when drawn at the origin, and where the format wants it.
    const REAL actualX = origin.X + static_cast<REAL>(inkLeft - textWidth);
    const REAL actualY = origin.Y + static_cast<REAL>(inkTop - textHeight);
    const REAL wantedX = AlignedStart(origin.X, inkWidth, format->GetAlignment());
    const REAL wantedY = AlignedStart(origin.Y, inkHeight, format->GetLineAlignment());
    // Moves the origin by the gap between both places. With near alignment, origin 100, textWidth
    // 42 and inkLeft 45, the ink would start at 103, so the origin becomes 97 and the ink starts
    // at 100.
    origin.X += wantedX - actualX;
    origin.Y += wantedY - actualY;
    return RectF(wantedX, wantedY, inkWidth, inkHeight);
}

namespace {

// The padded box on one axis: near alignment keeps the box at the ink's
// start and moves the text in; centre centres the box on the ink.
void PadAxis(REAL inkStart, REAL inkSize, REAL padBefore, REAL padAfter, StringAlignment alignment, REAL& boxStart,
             REAL& boxSize, REAL& textShift)
{
    boxSize = inkSize + padBefore + padAfter;
    textShift = 0;
    switch (alignment) {
    case StringAlignmentNear:
        boxStart = inkStart;
        // The box start is fixed, so the text has to move: ink at 100 with 5 before it gives a box
        // from 100 and ink from 105.
        textShift = padBefore;
        break;
    case StringAlignmentCenter:
        // The paddings count only by their sum here. Ink from 100 to 140 with paddings 5 and 15
        // gives a box of 60 that starts at 90, with 10 on each side.
        boxStart = inkStart + inkSize / 2 - boxSize / 2;
        break;
    default:
        boxStart = inkStart - padBefore;
        break;
    }
}

}  // namespace

RectF KorDrawTextBox(Graphics& graphics, const WCHAR* text, const Font& font, PointF origin, const StringFormat* format,
                     ARGB textColour, ARGB fillColour, ARGB frameColour, float padLeft, float padRight, float padTop,
                     float padBottom, UINT flags)
{
    std::unique_ptr<StringFormat> defaultFormat;
    if (format == nullptr) {
        defaultFormat = std::make_unique<StringFormat>();
        format = defaultFormat.get();
    }
    // Corrects the origin as well, which the shifts below and DrawString rely on. The origin is a
    // copy, so the caller's point does not change.
    RectF ink = KorMeasureStringInkBounds(graphics, text, font, origin, format);
    RectF box;
    REAL shiftX = 0, shiftY = 0;
    PadAxis(ink.X, ink.Width, padLeft, padRight, format->GetAlignment(), box.X, box.Width, shiftX);
    PadAxis(ink.Y, ink.Height, padTop, padBottom, format->GetLineAlignment(), box.Y, box.Height, shiftY);
    origin.X += shiftX;
    origin.Y += shiftY;
    // Fill, frame and text are drawn in this order so that each lies over the one before. With no
    // flags set the function only measures.
    if (flags & KOR_TEXTBOX_FILL) {
        SolidBrush fill{Color(fillColour)};
        graphics.FillRectangle(&fill, box);
    }
    if (flags & KOR_TEXTBOX_FRAME) {
        Pen frame(Color(frameColour), 1.0f);
        graphics.DrawRectangle(&frame, box);
    }
    if (flags & KOR_TEXTBOX_TEXT) {
        SolidBrush brush{Color(textColour)};
        graphics.DrawString(text, -1, &font, origin, format, &brush);
    }
    return box;
}

namespace {

Font* FontFromLogFont(HDC hDC, const LOGFONTA& logFont)
{
    // Constructing a font can fail without an exception, so status and availability are checked
    // before the object is handed out.
    auto font = std::make_unique<Font>(hDC, &logFont);
    return font->GetLastStatus() == Ok && font->IsAvailable() ? font.release() : nullptr;
}

}  // namespace

Font* KorCreateGdipFontFromHFont(HFONT hFont)
{
    HDC hDC = ::GetDC(nullptr);
    Font* font = nullptr;
    LOGFONTA logFont = {};
    if (hFont != nullptr && ::GetObjectA(hFont, sizeof(logFont), &logFont) != 0)
        font = FontFromLogFont(hDC, logFont);
    // The stock font overwrites logFont, so the size used by the last fallback is then that of the
    // stock font. SYSTEM_FONT is asked only when the GUI font cannot be described.
    if (font == nullptr && (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont) != 0 ||
                            ::GetObjectA(::GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont) != 0))
        font = FontFromLogFont(hDC, logFont);
    ::ReleaseDC(nullptr, hDC);
    if (font != nullptr)
        return font;
    // This family belongs to GDI+ and must not be deleted.
    const FontFamily* family = FontFamily::GenericSansSerif();
    if (family == nullptr)
        return nullptr;
    // lfHeight is negative when it means character height and positive for cell height, so the
    // sign is dropped: -12 gives 12 pixels. Zero means no height and gives 13.
    const REAL size = static_cast<REAL>(std::abs(logFont.lfHeight != 0 ? logFont.lfHeight : 13));
    // A family need not have a regular face, so the first style that it offers and that builds a
    // font wins.
    for (INT style : {FontStyleRegular, FontStyleBold, FontStyleItalic}) {
        if (family->IsStyleAvailable(style)) {
            auto generic = std::make_unique<Font>(family, size, style, UnitPixel);
            if (generic->GetLastStatus() == Ok)
                return generic.release();
        }
    }
    return nullptr;
}

std::unique_ptr<FontFamily> KorCreateSansSerifFamily()
{
    // The generic family is a shared GDI+ object, so the caller gets a clone that the unique_ptr
    // may delete.
    if (const FontFamily* generic = FontFamily::GenericSansSerif())
        return std::unique_ptr<FontFamily>(generic->Clone());
    std::unique_ptr<Font> font(KorCreateGdipFontFromHFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    if (font == nullptr)
        return nullptr;
    auto family = std::make_unique<FontFamily>();
    if (font->GetFamily(family.get()) != Ok)
        return nullptr;
    return family;
}

// Only the proportions of rect matter; its position is replaced. The side that runs out first
// fills the bounds and the other follows from the aspect ratio. A 50 by 50 rectangle in bounds of
// 200 by 100 at (0, 0), centred, becomes left 50, top 0, right 150, bottom 100.
void KorFitRectLtrb(const RECT& boundsIn, RECT& rect, int alignment)
{
    // Edges given the wrong way round are swapped, on a copy for the bounds, so that the sizes
    // below cannot be negative.
    RECT bounds = boundsIn;
    if (bounds.left > bounds.right)
        std::swap(bounds.left, bounds.right);
    if (bounds.top > bounds.bottom)
        std::swap(bounds.top, bounds.bottom);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const LONG boundsWidth = bounds.right - bounds.left;
    const LONG boundsHeight = bounds.bottom - bounds.top;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // Keeps the divisions below away from zero.
    if (boundsWidth == 0 || boundsHeight == 0 || width == 0 || height == 0)
        return;
    const double aspect = static_cast<double>(height) / width;
    // The bounds are taller in proportion than the rectangle, so the width is filled. A 40 by 20
    // rectangle in 100 by 200 gets height 50, and alignment 2 puts its top at 150.
    if (static_cast<double>(boundsHeight) / boundsWidth > aspect) {
        LONG fittedHeight = static_cast<LONG>(aspect * boundsWidth + 0.5);
        LONG top = bounds.top;
        if (alignment == 1)
            top += (boundsHeight - fittedHeight) / 2;
        else if (alignment == 2)
            top = bounds.bottom - fittedHeight;
        rect = RECT{bounds.left, top, bounds.right, top + fittedHeight};
    } else {
        LONG fittedWidth = static_cast<LONG>(boundsHeight / aspect + 0.5);
        LONG left = bounds.left;
        if (alignment == 1)
            left += (boundsWidth - fittedWidth) / 2;
        else if (alignment == 2)
            left = bounds.right - fittedWidth;
        rect = RECT{left, bounds.top, left + fittedWidth, bounds.bottom};
    }
}

void KorFitRect(const Rect& bounds, Rect& rect, int alignment)
{
    // Goes through edge form so that both variants share one calculation.
    RECT ltrb = KorGdipRectToRect(rect);
    KorFitRectLtrb(KorGdipRectToRect(bounds), ltrb, alignment);
    rect = KorRectToGdipRect(ltrb);
}
