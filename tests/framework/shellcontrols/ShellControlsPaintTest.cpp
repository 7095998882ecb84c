// What the text progress bar and the static bitmap paint, on a real X server.
#include "KORStaticBmp.h"
#include "KORTextProgressCtrl.h"

#include <gtest/gtest.h>

namespace {
// Creates controls inside a visible popup window, forces them to paint, and then counts pixels of
// exact colours read back from their client areas. The host window has to outlive the controls'
// painting, so each test declares it first and its destructor destroys the window last. The last
// test needs no window and checks only the rectangle arithmetic used for fitting a picture.
struct Host
{
    Host()
    {
        wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "host",
                     WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr);
        wnd.UpdateWindow();
    }
    ~Host() { wnd.DestroyWindow(); }
    CWnd wnd;
};

// Empties the message queue without waiting, so that work posted by the painting is done before
// pixels are read.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// The number of pixels of the colour in the rectangle of the window's client area.
int CountColour(CWnd& wnd, const CRect& rect, COLORREF colour)
{
    HDC hdc = ::GetDC(wnd);
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += ::GetPixel(hdc, x, y) == colour ? 1 : 0;
    ::ReleaseDC(wnd, hdc);
    return count;
}
}  // namespace

TEST(KORTextProgressCtrlPaint, ThePercentageTakesTheColourOfTheOtherPart)
{
    Host host;
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF white = RGB(255, 255, 255);
    CKORTextProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &host.wnd, 1));
    progress.SendMessage(PBM_SETBARCOLOR, 0, blue);
    progress.SendMessage(CCM_SETBKCOLOR, 0, white);
    // With this value the text has no colour of its own: the checks below expect white over the
    // blue bar and blue over the white rest.
    progress.SendMessage(PBM_KOR_SETTEXTCOLOR, 0, 0xFF000000);
    progress.SetPos(50);
    progress.UpdateWindow();
    Pump();
    // Position 50 of 100 puts the bar's end at x = 100 of 200. Both rectangles stay 2 pixels away
    // from that edge and from the border, and have the same area, 96 * 26.
    const CRect bar(2, 2, 98, 28);
    const CRect rest(102, 2, 198, 28);
    const int barArea = bar.Width() * bar.Height();
    EXPECT_GT(CountColour(progress, bar, white), 10) << "white text over the bar";
    EXPECT_LT(CountColour(progress, bar, white), barArea / 2);
    EXPECT_GT(CountColour(progress, rest, blue), 3) << "blue text over the rest";
    EXPECT_LT(CountColour(progress, rest, blue), barArea / 2);
    const CRect left(2, 2, 40, 28);
    // All 38 * 26 = 988 pixels must be pure blue or pure white; one of any other colour makes the
    // sum fall short.
    EXPECT_EQ(left.Width() * left.Height(), CountColour(progress, left, blue) + CountColour(progress, left, white))
        << "left of the text only the bar";

    // A vertical bar never shows text.
    CKORTextProgressCtrl vertical;
    ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL, CRect(250, 10, 290, 110), &host.wnd, 2));
    vertical.SendMessage(PBM_SETBARCOLOR, 0, blue);
    vertical.SendMessage(CCM_SETBKCOLOR, 0, white);
    vertical.SetPos(50);
    vertical.UpdateWindow();
    Pump();
    // The control is 40 by 100, so half of it ends at y = 50 and the bar grows from the bottom.
    // The 2-pixel margins leave 36 * 46 pixels in each half.
    EXPECT_EQ(36 * 46, CountColour(vertical, CRect(2, 52, 38, 98), blue)) << "the lower half is the bar";
    EXPECT_EQ(36 * 46, CountColour(vertical, CRect(2, 2, 38, 48), white));
}

TEST(KORStaticBmpPaint, NaturalSizeResizesOnlyAtTheFirstPaint)
{
    Host host;
    CKORStaticBmp picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 40, 40), &host.wnd, 3));
    picture.m_bNaturalSize = true;
    ASSERT_EQ(S_OK, picture.LoadBitmap(200));  // 8 x 80
    // A bitmap ID that cannot be loaded is reported as a failure, even on a control that has no
    // window yet.
    EXPECT_EQ(E_FAIL, CKORStaticBmp().LoadBitmap(4711));
    picture.Invalidate();
    picture.UpdateWindow();
    CRect rect;
    picture.GetClientRect(rect);
    EXPECT_EQ(CSize(8, 80), rect.Size());
    // The resize happened while painting the old area: the next paint shows all of it.
    picture.Invalidate();
    picture.UpdateWindow();
    EXPECT_EQ(8 * 80, CountColour(picture, rect, RGB(0x30, 0x60, 0xA0)));

    // The first paint has used up the one resize, so a size set afterwards by the owner stays.
    picture.MoveWindow(10, 10, 30, 30);
    picture.Invalidate();
    picture.UpdateWindow();
    picture.GetClientRect(rect);
    EXPECT_EQ(CSize(30, 30), rect.Size());

    // Clearing the flag arms the resize again, and the next paint returns to the bitmap's 8 by 80.
    picture.m_bSized = false;
    picture.Invalidate();
    picture.UpdateWindow();
    picture.GetClientRect(rect);
    EXPECT_EQ(CSize(8, 80), rect.Size());
}

TEST(KorFitAspectRect, FitsTheBitmapIntoTheClientArea)
{
    // 200 by 100 is scaled by one half to 100 by 50, and the 50 spare rows are split evenly, so
    // the top is 25. The next case does the same sideways.
    EXPECT_EQ(CRect(0, 25, 100, 75), KorFitAspectRect(CRect(0, 0, 100, 100), CSize(200, 100)));
    EXPECT_EQ(CRect(25, 0, 75, 100), KorFitAspectRect(CRect(0, 0, 100, 100), CSize(100, 200)));
    EXPECT_EQ(CRect(0, 0, 60, 30), KorFitAspectRect(CRect(0, 0, 60, 30), CSize(120, 60)));
}
