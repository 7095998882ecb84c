// The level meter of each disc kind on the screen: zone and fill colours,
// the ticks where the bar shows their sizes, labels under the bar over the
// page's background.
#include "KorMediaLevelCtrl.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF PAGE = RGB(0xE0, 0xE8, 0xF0);
const COLORREF TICK = RGB(0, 0, 0);
const int WIDTH = 600;
const int HEIGHT = 40;

class CDiscPage : public CWnd
{
public:
    CDiscPage()
    {
        // The page's colour is its class background.
        static const HBRUSH hPage = ::CreateSolidBrush(PAGE);
        CreateEx(0, AfxRegisterWndClass(0, nullptr, hPage), "Disc", WS_POPUP | WS_VISIBLE, 20, 20, WIDTH + 20,
                 4 * 50 + 10, nullptr, nullptr);
        const int used[4] = {700, 4400, 4000, 0};
        for (int kind = 0; kind < 4; ++kind) {
            CKorMediaLevelCtrl& meter = meters[kind];
            meter.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, Place(kind), this, 100 + static_cast<UINT>(kind));
            meter.m_nDiscKind = kind;
            meter.m_nUsedSize = used[kind];
        }
    }
    ~CDiscPage() override { DestroyWindow(); }

    static CRect Place(int kind) { return CRect(10, 10 + kind * 50, 10 + WIDTH, 10 + kind * 50 + HEIGHT); }

    std::unique_ptr<testsupport::Canvas> Shot(LPCSTR name)
    {
        for (CKorMediaLevelCtrl& meter : meters)
            meter.Redraw();
        PumpMessagesFor(300);
        return CaptureClient(m_hWnd, name);
    }

    // The labels' line under the bar.
    int TextHeight()
    {
        CClientDC dc(&meters[0]);
        return dc.GetTextExtent("Gy").cy;
    }

    CKorMediaLevelCtrl meters[4];
};

TEST(MediaLevelWindow, EveryDiscKindShowsItsZonesFillAndTicksOnOneScale)
{
    CDiscPage page;
    std::unique_ptr<testsupport::Canvas> shot = page.Shot("media_level");
    // A pixel of meter kind at x (from its left edge), in the middle of its bar.
    auto at = [&](int kind, int x) {
        const CRect meter = CDiscPage::Place(kind);
        return shot->Pixel(meter.left + x, meter.top + 8);
    };

    // CD, 700 MB: green to the 650 MB mark (433), yellow to 700 MB (466), then the pale zones.
    EXPECT_EQ(RGB(0, 255, 0), at(0, 205));
    EXPECT_EQ(RGB(255, 255, 0), at(0, 450));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xDC), at(0, 470));
    EXPECT_EQ(RGB(0xFF, 0xDC, 0xDC), at(0, 590));
    EXPECT_FALSE(page.meters[0].m_bOverCapacity);
    // DVD, 4400 MB: red beyond the 4370 MB mark (582) up to 586.
    EXPECT_EQ(RGB(0, 255, 0), at(1, 575));
    EXPECT_EQ(RGB(255, 0, 0), at(1, 584));
    EXPECT_EQ(RGB(0xFF, 0xDC, 0xDC), at(1, 595));
    EXPECT_TRUE(page.meters[1].m_bOverCapacity);
    // Double-layer DVD: the 8.0 GB tick stands at 8000 MB (588), its double
    // line just left of it, and its label ends there.
    EXPECT_EQ(TICK, at(2, 586));
    EXPECT_EQ(TICK, at(2, 587));
    EXPECT_EQ(RGB(0xFF, 0xDC, 0xDC), at(2, 590));
    const CRect meter = CDiscPage::Place(2);
    const int labelTop = meter.bottom - page.TextHeight();
    auto pageOnly = [&](int left, int right) {
        return shot->Count(PAGE, meter.left + left, labelTop, meter.left + right, meter.bottom) ==
               (right - left) * (meter.bottom - labelTop);
    };
    EXPECT_FALSE(pageOnly(560, 588));
    EXPECT_TRUE(pageOnly(589, WIDTH));
    // The 24.0 GB tick of the largest discs at 24000 MB (597); the page shows below the bar.
    EXPECT_EQ(TICK, at(3, 595));
    EXPECT_EQ(TICK, at(3, 596));
    EXPECT_EQ(RGB(0xDC, 0xFF, 0xDC), at(3, 100));
    EXPECT_EQ(PAGE, shot->Pixel(CDiscPage::Place(0).left + 233, CDiscPage::Place(0).bottom - 2));
}

}  // namespace
