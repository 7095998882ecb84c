/*
 * Draws the whole control from back to front: background, caption, buttons, overview, band, time
 * labels, ranges and last the position marker, so later parts cover earlier ones. The rectangles
 * come from m_Geometry and the marker zones, which have to be up to date before OnPaint runs. Text
 * boxes go through DrawTextBox, which needs m_pFont, so its callers test that first. Painting also
 * updates some tooltip rectangles, because the extent of a text box is known only once it is
 * drawn.
 */
#include "KORTimeline.h"

#include <KorTime.h>

#include <shlwapi.h>

#include <algorithm>
#include <vector>

using namespace Gdiplus;

namespace {

// Pixels of exactly this colour are left out when button pictures are drawn; it is also the colour
// of the hover frame.
const ARGB KEY_COLOUR = 0xFFFF00FF;
const ARGB LIGHT_GREY = 0xFFD3D3D3;
const ARGB GREY = 0xFF808080;

// Dark shadow along the left and top edge, light along the bottom and right.
void DrawSunkenFrame(Graphics& graphics, const Rect& rect)
{
    if (rect.Width < 2 || rect.Height < 2)
        return;
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW), light = ::GetSysColor(COLOR_3DLIGHT);
    Pen darkPen(Color(GetRValue(dark), GetGValue(dark), GetBValue(dark)), 1.0f);
    Pen lightPen(Color(GetRValue(light), GetGValue(light), GetBValue(light)), 1.0f);
    // GetRight and GetBottom lie one past the rectangle: X 10 and width 50 give 60, while the last
    // column is 59.
    const INT right = rect.GetRight() - 1, bottom = rect.GetBottom() - 1;
    graphics.DrawLine(&darkPen, rect.X, rect.Y, right, rect.Y);
    graphics.DrawLine(&darkPen, rect.X, rect.Y, rect.X, bottom);
    graphics.DrawLine(&lightPen, rect.X, bottom, right, bottom);
    graphics.DrawLine(&lightPen, right, rect.Y, right, bottom);
}

std::unique_ptr<StringFormat> Aligned(StringAlignment horizontal, StringAlignment vertical)
{
    auto format = std::make_unique<StringFormat>();
    format->SetAlignment(horizontal);
    format->SetLineAlignment(vertical);
    return format;
}

}  // namespace

// Brushes repeat by id, and the second modulo keeps negative ids in range: with four brushes, id 6
// gives 2 and id -1 gives (-1 + 4) % 4 = 3.
CKORTimeline::TLBrush& CKORTimeline::RangeBrush(int nRangeId)
{
    if (m_RangeBrushes.empty())
        return m_DefaultRangeBrush;
    const int count = static_cast<int>(m_RangeBrushes.size());
    return m_RangeBrushes[((nRangeId % count) + count) % count];
}

SizeF CKORTimeline::InkSize(Graphics& graphics, const CString& text) const
{
    PointF origin(0, 0);
    const RectF ink = KorMeasureStringInkBounds(graphics, Wide(text).c_str(), *m_pFont, origin, nullptr);
    return SizeF(ink.Width, ink.Height);
}

RectF CKORTimeline::DrawTextBox(Graphics& graphics, const CString& text, PointF origin, StringAlignment horizontal,
                                StringAlignment vertical, ARGB textColour, ARGB fillColour, ARGB frameColour,
                                float padLeft, float padRight, float padTop, float padBottom, UINT flags)
{
    // Placed here and drawn near-aligned: the box starts at the origin it is given.
    const SizeF ink = InkSize(graphics, text);
    // Centre counts both paddings: at 100, with ink 40 and paddings of 3, the box starts at 100 -
    // 23 = 77. Far subtracts the leading padding alone and starts at 57, which ends the ink, not
    // the padded box, at 100.
    auto start = [](REAL at, REAL size, REAL padBefore, REAL padAfter, StringAlignment alignment) {
        switch (alignment) {
        case StringAlignmentCenter:
            return at - (size + padBefore + padAfter) / 2;
        case StringAlignmentFar:
            return at - size - padBefore;
        default:
            return at;
        }
    };
    const PointF placed(start(origin.X, ink.Width, padLeft, padRight, horizontal),
                        start(origin.Y, ink.Height, padTop, padBottom, vertical));
    return KorDrawTextBox(graphics, Wide(text).c_str(), *m_pFont, placed, nullptr, textColour, fillColour, frameColour,
                          padLeft, padRight, padTop, padBottom, flags);
}

// Both strips need room plus more than 10 pixels between them: strips of 12 need a band over 34
// high.
bool CKORTimeline::FilmStripsShown() const
{
    return m_nFilmStrip > 0 && m_Geometry.band.Height > 2 * m_nFilmStrip + 10;
}

void CKORTimeline::OnPaint(Graphics& graphics, const Rect& rect)
{
    if (Brush* pBackground = m_Style.background.GetFillBrush())
        graphics.FillRectangle(pBackground, rect);
    PaintCaption(graphics, rect);
    PaintButtons(graphics);
    PaintOverview(graphics);
    PaintBand(graphics);
    PaintTimeLabels(graphics);

    const TLRange* pSelected = SelectedRange();
    const TLRange* pDragged = m_nDragged >= 0 ? FindRange(m_nDragged) : nullptr;
    for (const auto& pRange : m_Ranges) {
        // The selected and the dragged range are held back so that they are drawn once, on top of
        // these.
        if (pRange.get() != pSelected && pRange.get() != pDragged)
            PaintRange(graphics, *pRange, false);
    }
    if (pSelected != nullptr)
        PaintRange(graphics, *pSelected, true);
    if (m_bInserting) {
        // A preview of the range being inserted. The pointer may be left of the press point, hence
        // min and max. The id is the one EndInsertion will use, so the preview already gets the
        // brush of the finished range.
        const TLRange inserted = {std::min(m_rtCurBegin, m_rtCurEnd),
                                  std::max(m_rtCurBegin, m_rtCurEnd),
                                  m_nNextRangeId,
                                  {}};
        PaintRange(graphics, inserted, false);
    }
    if (pDragged != nullptr && pDragged != pSelected)
        PaintRange(graphics, *pDragged, true);
    PaintPosition(graphics);
}

void CKORTimeline::PaintCaption(Graphics& graphics, const Rect& client)
{
    if (m_Style.strCaption.IsEmpty() || m_pFont == nullptr)
        return;
    // PathCompactPathA and the text measuring need a device context with the font selected; the
    // old font goes back in before the context is deleted.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_GdiFont.GetSafeHandle() != nullptr ? m_GdiFont.GetSafeHandle()
                                                                            : ::GetStockObject(DEFAULT_GUI_FONT));
    const CString zero = DurationText(0);
    SIZE zeroSize = {}, deleteSize = {};
    ::GetTextExtentPoint32A(hDC, zero, zero.GetLength(), &zeroSize);
    ::GetTextExtentPoint32A(hDC, m_strDeleteMode, m_strDeleteMode.GetLength(), &deleteSize);
    // The same margin is kept free on both sides. The 28 equals the 7 and 21 pixels of padding
    // that PaintButtons puts around the mode text. With a client width of 600 and a margin of 100,
    // limit is 600 - 200 - 28 = 372.
    const int margin = std::max<int>(zeroSize.cx, deleteSize.cx + 28);
    int limit = client.Width - 2 * margin - 28;
    if (limit < 0)
        limit = client.Width;
    // PathCompactPathA expects a buffer of at least MAX_PATH characters, even for a short caption.
    std::vector<char> text(std::max(m_Style.strCaption.GetLength() + 1, MAX_PATH), '\0');
    lstrcpynA(text.data(), m_Style.strCaption, static_cast<int>(text.size()));
    ::PathCompactPathA(hDC, text.data(), static_cast<UINT>(limit));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);

    const Rect& overview = m_Geometry.overview;
    DrawTextBox(graphics, text.data(), PointF(overview.X + overview.Width / 2.0f, static_cast<REAL>(overview.Y - 5)),
                StringAlignmentCenter, StringAlignmentFar, m_Style.clrCaptionText, m_Style.clrCaptionFill,
                m_Style.clrCaptionFrame, 3, 3, 3, 3, KOR_TEXTBOX_FRAME | KOR_TEXTBOX_FILL | KOR_TEXTBOX_TEXT);
}

void CKORTimeline::PaintButtons(Graphics& graphics)
{
    ImageAttributes keyed;
    keyed.SetColorKey(Color(KEY_COLOUR), Color(KEY_COLOUR));
    for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton) {
        if ((nButton == TL_BUTTON_AUDIO_ON && m_bAudio) || (nButton == TL_BUTTON_AUDIO_OFF && !m_bAudio))
            continue;
        const TLButton& button = m_Buttons[nButton];
        Bitmap* pPicture = button.pictures[button.nState].get();
        // A state without its own picture falls back to the normal one; if that is missing too,
        // the button is skipped together with its text.
        if (pPicture == nullptr)
            pPicture = button.pictures[TL_STATE_NORMAL].get();
        if (pPicture == nullptr || button.rect.Width <= 0)
            continue;
        const INT w = static_cast<INT>(pPicture->GetWidth()), h = static_cast<INT>(pPicture->GetHeight());
        graphics.DrawImage(pPicture, Rect(button.rect.X, button.rect.Y, w, h), 0, 0, w, h, UnitPixel, &keyed);
        const Rect& r = button.rect;
        if (nButton == TL_BUTTON_SPEED && m_pBoldFont != nullptr) {
            CString text;
            // A speed of 4 reads x4, or x1/4 when m_bSpeedFraction is set.
            text.Format(m_bSpeedFraction ? "x1/%d" : "x%d", m_nSpeed);
            const auto format = Aligned(StringAlignmentCenter, StringAlignmentCenter);
            SolidBrush brush{Color(m_Style.clrButtonText)};
            graphics.DrawString(Wide(text).c_str(), -1, m_pBoldFont.get(),
                                PointF(r.X + 0.5f * r.Width, r.Y + 0.5f * r.Height - 1), format.get(), &brush);
        } else if (nButton == TL_BUTTON_MODE && m_pFont != nullptr) {
            DrawTextBox(graphics, m_Style.bDeleteMode ? m_strDeleteMode : m_strCopyMode,
                        PointF(static_cast<REAL>(r.X), static_cast<REAL>(r.Y + r.Height / 2)), StringAlignmentNear,
                        StringAlignmentCenter, m_Style.clrButtonText, 0, 0, 7, 21, 3, 3, KOR_TEXTBOX_TEXT);
        }
    }
}

void CKORTimeline::PaintOverview(Graphics& graphics)
{
    const Rect& overview = m_Geometry.overview;
    if (overview.Width <= 0)
        return;
    SolidBrush white{Color(0xFFFFFFFF)};
    graphics.FillRectangle(&white, overview);
    Pen black(Color(0xFF000000), 1.0f);
    const INT middle = overview.Y + overview.Height / 2;
    graphics.DrawLine(&black, overview.X, middle, overview.X + overview.Width - 1, middle);

    const Rect window = KorOverviewWindowRect(OverviewStrip(), overview, m_Style.rtVisibleStart, m_Style.rtVisibleEnd);
    TLBrush red(0, 0xFFFF0000);
    if (m_nHotWindowPart == TL_PART_NONE) {
        graphics.FillRectangle(red.GetFillBrush(), window);
    } else {
        graphics.FillRectangle(red.GetContrastBrush(), window);
        // Hovering over the body changes the colour alone. Over an edge, a strip 10 pixels wide
        // marks it as well: a window from 50 to 130 gets its end strip at 120.
        if (m_nHotWindowPart != TL_PART_BODY) {
            SolidBrush green{Color(0xFF90EE90)};
            const INT x = m_nHotWindowPart == TL_PART_BEGIN ? window.X : window.GetRight() - 10;
            graphics.FillRectangle(&green, Rect(x, window.Y, 10, window.Height));
        }
    }
    DrawSunkenFrame(graphics, overview);
}

void CKORTimeline::PaintBand(Graphics& graphics)
{
    const Rect& band = m_Geometry.band;
    if (band.Width <= 0 || band.Height <= 0)
        return;
    if (Brush* pBand = m_Style.band.GetFillBrush())
        graphics.FillRectangle(pBand, band);
    ResBitmap& strip = m_hWnd != nullptr && ::GetFocus() == m_hWnd ? m_FilmStripFocused : m_FilmStrip;
    if (FilmStripsShown() && strip.Get() != nullptr) {
        const LONGLONG visible = m_Style.rtVisibleEnd - m_Style.rtVisibleStart;
        // The film pattern stretches with the zoom: a span of 600 s with 60 s visible gives a
        // scale of 10. An empty visible part would divide by zero, so it uses 1.
        const REAL scale = visible > 0 ? static_cast<REAL>(
                                             static_cast<double>(m_Style.rtSpanEnd - m_Style.rtSpanStart) / visible)
                                       : 1.0f;
        TextureBrush texture(strip.Get(), WrapModeTile);
        for (const Rect& part : {Rect(band.X + 1, band.Y + 1, band.Width - 2, m_nFilmStrip),
                                 Rect(band.X + 1, band.GetBottom() - m_nFilmStrip - 1, band.Width - 2, m_nFilmStrip)}) {
            // The transform is reset for each strip, or the second would add to the first. GDI+
            // prepends by default, so scaling acts before the shift and the pattern starts at the
            // strip's left corner.
            texture.ResetTransform();
            texture.TranslateTransform(static_cast<REAL>(part.X), static_cast<REAL>(part.Y));
            texture.ScaleTransform(scale, 1.0f);
            graphics.FillRectangle(&texture, part);
        }
    }
    DrawSunkenFrame(graphics, band);
}

void CKORTimeline::PaintTimeLabels(Graphics& graphics)
{
    if (m_pFont == nullptr)
        return;
    const Rect& band = m_Geometry.band;
    const REAL top = static_cast<REAL>(band.GetBottom() + 4);
    const struct
    {
        LONGLONG time;
        REAL x;
        StringAlignment alignment;
        UINT nTool;
    } labels[] = {
        {m_Style.rtVisibleStart, static_cast<REAL>(band.X), StringAlignmentNear, 3},
        {m_Style.rtVisibleEnd, static_cast<REAL>(band.X + band.Width - 1), StringAlignmentFar, 4},
    };
    for (const auto& label : labels) {
        const RectF box = DrawTextBox(graphics, DurationText(label.time), PointF(label.x, top), label.alignment,
                                      StringAlignmentNear, m_Style.clrTimeLabelText, m_Style.clrTimeLabelFill,
                                      m_Style.clrTimeLabelFrame, 2, 2, 2, 2,
                                      KOR_TEXTBOX_FRAME | KOR_TEXTBOX_FILL | KOR_TEXTBOX_TEXT);
        if (m_ToolTip.m_hWnd != nullptr) {
            const RECT rect = KorGdipRectToRect(KorRectFToRect(box));
            m_ToolTip.SetToolRect(this, label.nTool, &rect);
        }
    }
}

void CKORTimeline::PaintRange(Graphics& graphics, const TLRange& range, bool bFramed)
{
    const Rect& band = m_Geometry.band;
    const KorTimeStrip strip = BandStrip();
    const bool bDragged = range.nId == m_nDragged;
    const INT x1 = KorTimeToX(strip, bDragged ? m_rtCurBegin : range.begin);
    const INT x2 = KorTimeToX(strip, bDragged ? m_rtCurEnd : range.end);
    // Keeps the range 2 pixels clear of the strips: strips of 12 and a band 100 high give an inset
    // of 14 and a range 72 high. In a band too low for both insets the range takes the full
    // height.
    INT inset = FilmStripsShown() ? m_nFilmStrip + 2 : 2;
    if (band.Height < 2 * inset)
        inset = 0;
    const Rect rect(x1, band.Y + inset, x2 - x1, band.Height - 2 * inset);
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    // The gradient starts one pixel above the rectangle, because a GDI+ gradient repeats at its
    // ends and the first row could otherwise take the end colour.
    const Point top(0, rect.Y - 1), bottom(0, rect.GetBottom());
    // Unless playback is stopped, ranges are plain grey, without brush, frame or hover mark.
    if (m_nPlayState != TL_STOPPED) {
        LinearGradientBrush grey(top, bottom, Color(LIGHT_GREY), Color(GREY));
        graphics.FillRectangle(&grey, rect);
        return;
    }
    TLBrush& brush = RangeBrush(range.nId);
    const bool bHatch = brush.m_nKind == 1;
    if (bHatch) {
        if (Brush* pFill = brush.GetFillBrush()) {
            // A hatch is anchored to the rendering origin, not to the shape. Moving the origin to
            // the range makes the pattern travel with it, and the old origin is restored for later
            // drawing.
            INT x = 0, y = 0;
            graphics.GetRenderingOrigin(&x, &y);
            graphics.SetRenderingOrigin(rect.X, rect.Y);
            graphics.FillRectangle(pFill, rect);
            graphics.SetRenderingOrigin(x, y);
        }
    } else if (brush.m_nKind == 0) {
        LinearGradientBrush fill(top, bottom, Color(LIGHT_GREY), Color(brush.m_clrForeground));
        graphics.FillRectangle(&fill, rect);
    }
    // Fits a 3 pixel pen inside the rectangle: with x1 = 100 and width 40, the side lines run at
    // 101 and 138, and the pen covers 100 to 102 and 137 to 139.
    const Rect inner(x1 + 1, rect.Y + 1, rect.Width - 3, rect.Height - 3);
    if (bFramed && bHatch) {
        Pen pen(Color(brush.m_clrForeground), 3.0f);
        graphics.DrawRectangle(&pen, inner);
    } else if (bFramed) {
        LinearGradientBrush gradient(Point(0, inner.Y - 1), Point(0, inner.GetBottom() + 1),
                                     Color(brush.m_clrForeground), Color(0xFFFFFFFF));
        Pen pen(&gradient, 3.0f);
        graphics.DrawRectangle(&pen, inner);
    }
    if (range.nId == m_nHotRange && m_nHotRangePart != TL_PART_NONE && !IsDragging()) {
        Pen magenta(Color(KEY_COLOUR), 3.0f);
        if (m_nHotRangePart == TL_PART_BODY)
            graphics.DrawRectangle(&magenta, inner);
        else {
            // These are the same columns as the side lines of inner, so the mark lies exactly over
            // the frame.
            const INT x = m_nHotRangePart == TL_PART_BEGIN ? x1 + 1 : x1 + rect.Width - 2;
            graphics.DrawLine(&magenta, x, rect.Y, x, rect.GetBottom());
        }
    }
}

void CKORTimeline::PaintPosition(Graphics& graphics)
{
    if (!KorRefTimeIsSet(m_rtPosition))
        return;
    const Rect& band = m_Geometry.band;
    SolidBrush bandMarker{Color(m_Style.clrBandMarker)};
    // An empty zone means the position is out of view. UpdateMarkerZones decides that, so it must
    // have run since the position or the visible part changed.
    if (m_BandMarkerZones[0].Width > 0) {
        const INT x = KorTimeToX(BandStrip(), m_rtPosition);
        const INT y = band.Y, h = band.Height;
        Pen line(Color(m_Style.clrBandMarker), 1.0f);
        graphics.DrawLine(&line, x, y + 6, x, y + h - 6);
        // The tips point 6 pixels into the band and the bases lie 2 pixels outside: x = 100 and y
        // = 50 give a tip at (100, 56) and a base from 96 to 104 at height 48.
        const Point upper[] = {Point(x, y + 6), Point(x + 4, y - 2), Point(x - 4, y - 2)};
        const Point lower[] = {Point(x, y + h - 6), Point(x + 4, y + h + 2), Point(x - 4, y + h + 2)};
        graphics.FillPolygon(&bandMarker, upper, 3);
        graphics.FillPolygon(&bandMarker, lower, 3);
    }
    const Rect& overview = m_Geometry.overview;
    if (m_OverviewMarkerZone.Width > 0) {
        const INT x = KorTimeToX(OverviewStrip(), m_rtPosition);
        // Makes the triangle as wide as it is tall, since it sticks out 2 pixels above and below:
        // height 20 gives d = 12, so 24 by 24.
        const INT d = (overview.Height + 4) / 2;
        SolidBrush marker{Color(m_Style.clrOverviewMarker)};
        const Point triangle[] = {Point(x, overview.GetBottom() + 2), Point(x + d, overview.Y - 2),
                                  Point(x - d, overview.Y - 2)};
        graphics.FillPolygon(&marker, triangle, 3);
    }
    // From here on only the font matters, so the time text also shows while both markers are out
    // of view.
    if (m_pFont == nullptr)
        return;
    const RectF box = DrawTextBox(
        graphics, DurationText(m_rtPosition), PointF(static_cast<REAL>(overview.X), static_cast<REAL>(overview.Y - 5)),
        StringAlignmentNear, StringAlignmentFar, m_Style.clrPositionText, m_Style.clrPositionFill,
        m_Style.clrPositionFrame, 2, 2, 2, 2, KOR_TEXTBOX_FRAME | KOR_TEXTBOX_FILL | KOR_TEXTBOX_TEXT);
    if (m_ToolTip.m_hWnd != nullptr) {
        const RECT rect = KorGdipRectToRect(KorRectFToRect(box));
        m_ToolTip.SetToolRect(this, 17, &rect);
    }
}
