// GDI+ support: the process-wide start-up, bitmaps loaded from module
// resources, and the rectangle, region, grey-scale and text helpers that
// backgrounds, captions and skinned controls share.
#pragma once

#include <afxwin.h>

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

// Starts GDI+ for the process; one static instance does it before the
// application object is built and shuts GDI+ down after everything else.
class InitGdiPlus
{
public:
    InitGdiPlus();
    virtual ~InitGdiPlus();
    InitGdiPlus(const InitGdiPlus&) = delete;
    InitGdiPlus& operator=(const InitGdiPlus&) = delete;

    bool IsStarted() const { return m_token != 0; }

private:
    ULONG_PTR m_token = 0;
};

namespace Gdiplus {

// A GDI+ bitmap from a module resource: RT_BITMAP through GDI+'s own
// resource loader, any other type (such as "PNG") decoded from a memory
// stream that lives as long as the picture.
class ResBitmap
{
public:
    ResBitmap() = default;
    // Loads at once when both module and id are given.
    ResBitmap(HMODULE hModule, UINT nID, LPCSTR lpType);
    ~ResBitmap();
    ResBitmap(const ResBitmap&) = delete;
    ResBitmap& operator=(const ResBitmap&) = delete;

    // Without a module the application's resource module. GetLastStatus
    // tells a failure: InvalidParameter for a missing or empty resource,
    // OutOfMemory, GenericError, or GDI+'s own status.
    bool Load(UINT nID, LPCSTR lpType, HMODULE hModule = nullptr);
    Status GetLastStatus() const { return m_status; }
    // The picture, null until one was loaded.
    Bitmap* Get() const { return m_pBitmap; }
    UINT GetWidth() const { return m_pBitmap != nullptr ? m_pBitmap->GetWidth() : 0; }
    UINT GetHeight() const { return m_pBitmap != nullptr ? m_pBitmap->GetHeight() : 0; }

private:
    void Release();
    // Keeps the picture only when it decoded.
    bool TakeStatus();

    Bitmap* m_pBitmap = nullptr;
    IStream* m_pStream = nullptr;
    Status m_status = Ok;
};

}  // namespace Gdiplus

// The client rectangle as (x, y, width, height).
bool KorGetClientGdipRect(Gdiplus::Rect& rect, HWND hWnd);
RECT KorGdipRectToRect(const Gdiplus::Rect& rect);
Gdiplus::Rect KorRectToGdipRect(const RECT& rect);
// Each edge rounded half away from zero; width and height from the rounded far edges.
Gdiplus::Rect KorRectFToRect(const Gdiplus::RectF& rect);
// Transforms the two corners with the matrix.
void KorTransformRect(Gdiplus::Matrix& matrix, Gdiplus::Rect& rect);
void KorDrawRectangle(const Gdiplus::Rect& rect, Gdiplus::Graphics& graphics, const Gdiplus::Pen& pen);
void KorFillRectangle(const Gdiplus::Rect& rect, Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush);
// Locks the rectangle for reading as 32-bit ARGB.
Gdiplus::Status KorLockBitsArgb(Gdiplus::Bitmap& bitmap, const Gdiplus::Rect& rect, Gdiplus::BitmapData& data);
// The runs of pixels that equal the colour (bEqual) or differ from it, as
// one-pixel-high rectangles; the whole bitmap when there is no run.
Gdiplus::Status KorRegionFromBitmap(Gdiplus::Region& region, Gdiplus::Bitmap& bitmap, Gdiplus::ARGB colour,
                                    BOOL bEqual);
// A 32-bit copy in grey (0.30 red, 0.59 green, 0.11 blue); pixels in the key
// range stay transparent. The caller deletes it.
Gdiplus::Bitmap* KorCreateGrayscaleBitmap(Gdiplus::Bitmap& bitmap, Gdiplus::ARGB keyLow, Gdiplus::ARGB keyHigh);
// The pure magenta pixels of a GDI bitmap as a GDI region.
BOOL KorRegionFromMagenta(HBITMAP hBitmap, CRgn& region);
// A GDI+ bitmap of a GDI bitmap without palette; the caller deletes it.
Gdiplus::Bitmap* KorBitmapFromHBitmap(HBITMAP hBitmap);
// The rectangle of the pixels that the text draws; the origin is moved by
// the format's alignment so that the ink lands where the format asks.
Gdiplus::RectF KorMeasureStringInkBounds(Gdiplus::Graphics& graphics, const WCHAR* text, const Gdiplus::Font& font,
                                         Gdiplus::PointF& origin, const Gdiplus::StringFormat* format);

// Flags of KorDrawTextBox.
enum : UINT {
    KOR_TEXTBOX_FRAME = 1,
    KOR_TEXTBOX_FILL = 2,
    KOR_TEXTBOX_TEXT = 4,
};
// The ink box of the text grown by the padding and placed by the format's
// alignment; drawn by the flags; answered.
Gdiplus::RectF KorDrawTextBox(Gdiplus::Graphics& graphics, const WCHAR* text, const Gdiplus::Font& font,
                              Gdiplus::PointF origin, const Gdiplus::StringFormat* format, Gdiplus::ARGB textColour,
                              Gdiplus::ARGB fillColour, Gdiplus::ARGB frameColour, float padLeft, float padRight,
                              float padTop, float padBottom, UINT flags);
// A GDI+ font of the font handle, else of the default GUI font, else the
// generic sans serif; null when none works. The caller deletes it.
Gdiplus::Font* KorCreateGdipFontFromHFont(HFONT hFont);
// GDI+'s generic sans-serif family, else the family of the default GUI font
// (systems without the generic fonts); null when neither exists.
std::unique_ptr<Gdiplus::FontFamily> KorCreateSansSerifFamily();

// Alignments of the fitting: 0 top or left, 1 centred, 2 bottom or right.
// Fits a rectangle of the given proportions into the bounds keeping its
// aspect ratio; nothing when either has no area.
void KorFitRect(const Gdiplus::Rect& bounds, Gdiplus::Rect& rect, int alignment);
void KorFitRectLtrb(const RECT& bounds, RECT& rect, int alignment);
