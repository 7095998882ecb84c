// The slider's answers to the custom-draw stages and the thumb it paints.
#include "KORSliderCtrl.h"
#include "TestParent.h"
#include "support/Canvas.h"

#include <gtest/gtest.h>

namespace {

const COLORREF FILL = RGB(0x10, 0x20, 0x30);

// Puts a real trackbar into a test parent and feeds it hand-made notifications whose device
// context is a canvas filled with FILL, so a pixel that still reads FILL was not painted.
class SliderDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 200, 40), &parent, 100));
        // Range and position come before GetThumbRect, because the thumb's rectangle follows from
        // them. At 5 of 0 to 10 it lies near the middle, and the tests do not move it again.
        slider.SetRange(0, 10);
        slider.SetPos(5);
        slider.GetThumbRect(&thumb);
    }
    // The parent passes a custom-draw notification on as the trackbar sends it.
    LRESULT Draw(DWORD stage, DWORD_PTR item, UINT state)
    {
        NMCUSTOMDRAW draw = {};
        draw.hdr = {slider.m_hWnd, 100, static_cast<UINT>(NM_CUSTOMDRAW)};
        draw.dwDrawStage = stage;
        draw.hdc = canvas.Dc();
        draw.dwItemSpec = item;
        draw.uItemState = state;
        slider.GetClientRect(&draw.rc);
        return parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&draw));
    }
    COLORREF ThumbCentre() const { return canvas.Pixel(thumb.CenterPoint().x, thumb.CenterPoint().y); }

    CTestParent parent;
    CKORSliderCtrl slider;
    testsupport::Canvas canvas{200, 40, FILL};
    CRect thumb;
};

TEST_F(SliderDraw, TheSliderDrawsChannelAndThumbItselfAndLeavesTheTicsToTheTrackbar)
{
    // The answer to CDDS_PREPAINT matters most: without CDRF_NOTIFYITEMDRAW a trackbar sends no
    // item stages, and the rows below it would not occur in real use.
    const struct
    {
        DWORD stage;
        DWORD_PTR item;
        LRESULT result;
    } stages[] = {
        {CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW},
        {CDDS_ITEMPREPAINT, TBCD_TICS, CDRF_DODEFAULT},
        {CDDS_ITEMPREPAINT, TBCD_CHANNEL, CDRF_SKIPDEFAULT},
        {CDDS_ITEMPREPAINT, TBCD_THUMB, CDRF_SKIPDEFAULT},
        {CDDS_POSTPAINT, 0, CDRF_DODEFAULT},
    };
    for (const auto& s : stages)
        EXPECT_EQ(s.result, Draw(s.stage, s.item, 0)) << s.stage << " " << s.item;
}

TEST_F(SliderDraw, TheThumbIsAnEllipseOfItsColourOrTheHotColourWhileSelected)
{
    // A thumb or hot colour of 0 means none was set, so the first two rows expect system colours
    // instead of black.
    const struct
    {
        COLORREF thumb;
        COLORREF hot;
        UINT state;
        COLORREF painted;
    } cases[] = {
        {0, 0, 0, ::GetSysColor(COLOR_BTNFACE)},
        {0, 0, CDIS_SELECTED, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
        {RGB(0xFF, 0xFF, 0xFF), 0, 0, RGB(0xFF, 0xFF, 0xFF)},
        {RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x80, 0xC0), CDIS_SELECTED, RGB(0x40, 0x80, 0xC0)},
    };
    for (const auto& c : cases) {
        slider.m_clrThumb = c.thumb;
        slider.m_clrThumbHot = c.hot;
        Draw(CDDS_ITEMPREPAINT, TBCD_THUMB, c.state);
        EXPECT_EQ(c.painted, ThumbCentre()) << c.state;
        // The corner of the bounding rectangle lies outside an ellipse, so a thumb filled as a
        // rectangle would fail here.
        EXPECT_EQ(FILL, canvas.Pixel(thumb.left, thumb.top));
    }
}

TEST_F(SliderDraw, AThumbPictureIsDrawnAtItsOwnSizeWithMagentaTransparent)
{
    // A 4 x 4 red picture with a magenta first pixel.
    testsupport::Canvas picture(4, 4, RGB(0xFF, 0x00, 0x00));
    ::SetPixel(picture.Dc(), 0, 0, RGB(0xFF, 0x00, 0xFF));
    // Made compatible with the picture's DC, since a new memory DC holds a monochrome bitmap and
    // would give a copy without colour.
    HBITMAP hCopy = ::CreateCompatibleBitmap(picture.Dc(), 4, 4);
    HDC hCopyDC = ::CreateCompatibleDC(picture.Dc());
    // The old bitmap goes back before the DC is deleted, which frees hCopy to be selected into
    // another DC.
    HGDIOBJ hOld = ::SelectObject(hCopyDC, hCopy);
    ::BitBlt(hCopyDC, 0, 0, 4, 4, picture.Dc(), 0, 0, SRCCOPY);
    ::SelectObject(hCopyDC, hOld);
    ::DeleteDC(hCopyDC);
    // Attach hands the bitmap to m_bmpThumb, which deletes it, so the test must not.
    slider.m_bmpThumb.Attach(hCopy);

    Draw(CDDS_ITEMPREPAINT, TBCD_THUMB, 0);
    // The magenta pixel lets the background through. The last two checks sit one pixel beyond the
    // 4 x 4 picture and would fail if it were stretched to the thumb.
    EXPECT_EQ(FILL, canvas.Pixel(thumb.left, thumb.top));
    EXPECT_EQ(RGB(0xFF, 0x00, 0x00), canvas.Pixel(thumb.left + 1, thumb.top));
    EXPECT_EQ(RGB(0xFF, 0x00, 0x00), canvas.Pixel(thumb.left + 3, thumb.top + 3));
    EXPECT_EQ(FILL, canvas.Pixel(thumb.left + 4, thumb.top + 3));
    EXPECT_EQ(FILL, canvas.Pixel(thumb.left + 3, thumb.top + 4));
}

}  // namespace
