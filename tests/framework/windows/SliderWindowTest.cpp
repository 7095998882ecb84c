// The slider's own channel and thumb on the screen over its page's
// background, and what the page hears while the slider is drawn.
#include "KORSliderCtrl.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const int IDC_SLIDER = 100;
const COLORREF PAGE = RGB(0xF0, 0xE0, 0xC0);
const COLORREF CHANNEL = RGB(0x20, 0x90, 0x40);
const COLORREF CHANNEL_DISABLED = RGB(0xD0, 0x30, 0x30);
// What reached the page: a custom-draw notification (its stage and item) or the slider's report.
enum Heard { NOTIFIED, REPORTED };

class CSliderPage : public CWnd
{
public:
    explicit CSliderPage(DWORD dwSliderStyle)
    {
        // The class has no background brush, so the page's colour comes from WM_ERASEBKGND alone.
        // The messages that creation sends already reach WindowProc, as the members are
        // constructed by now.
        CreateEx(0, AfxRegisterWndClass(0), "Slider", WS_POPUP | WS_VISIBLE, 40, 40, 260, 180, nullptr, nullptr);
        // The colours are set before the window exists, so that its first painting uses them.
        slider.m_clrChannel = CHANNEL;
        slider.m_clrChannelDisabled = CHANNEL_DISABLED;
        const bool bVertical = (dwSliderStyle & TBS_VERT) != 0;
        slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | dwSliderStyle,
                      bVertical ? CRect(100, 10, 140, 170) : CRect(10, 60, 250, 100), this, IDC_SLIDER);
        slider.SetRange(0, 10);
        // The middle of 0 to 10 keeps the thumb away from the channel's ends, where the tests
        // sample its colour.
        slider.SetPos(5);
    }
    // Destroyed here and not in CWnd's destructor, while WindowProc and the members it uses still
    // exist.
    ~CSliderPage() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            CRect client;
            GetClientRect(&client);
            HBRUSH hBrush = ::CreateSolidBrush(PAGE);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, hBrush);
            ::DeleteObject(hBrush);
            return TRUE;
        }
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
            const auto* pDraw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
            // An item stage is recorded by the part being drawn, such as TBCD_THUMB, any other by
            // the stage itself. The entry is added before the base class handles the message, so
            // the slider's report follows it.
            heard.push_back(
                {NOTIFIED, pDraw->dwDrawStage == CDDS_ITEMPREPAINT ? pDraw->dwItemSpec : pDraw->dwDrawStage});
        }
        if (message == WM_KOR_SLIDER_CUSTOMDRAWN) {
            EXPECT_EQ(reinterpret_cast<WPARAM>(&slider), wParam);
            heard.push_back({REPORTED, 0});
        }
        // CWnd first reflects a notification to the control that sent it; only one that the slider
        // leaves unhandled goes on to OnSliderDraw.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Counts the custom-draw notifications that reach the page's own message map; the test expects
    // none.
    afx_msg void OnSliderDraw(NMHDR*, LRESULT*) { ++ownDrawNotifications; }

    // Paints everything and takes the screen's picture of the page.
    std::unique_ptr<testsupport::Canvas> Shot(LPCSTR name)
    {
        // RDW_UPDATENOW paints within the call, and RDW_ALLCHILDREN takes in the slider.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessagesFor(300);
        return CaptureClient(m_hWnd, name);
    }
    // The slider's channel and thumb in the page's coordinates.
    CRect InPage(CRect rect) const
    {
        slider.MapWindowPoints(const_cast<CSliderPage*>(this), &rect);
        return rect;
    }
    CRect Channel() const
    {
        CRect channel;
        slider.GetChannelRect(&channel);
        return InPage(channel);
    }
    CRect Thumb() const
    {
        CRect thumb;
        slider.GetThumbRect(&thumb);
        return InPage(thumb);
    }

    CKORSliderCtrl slider;
    // In order of arrival; the second value is the stage or part for NOTIFIED and 0 for REPORTED.
    std::vector<std::pair<Heard, DWORD_PTR>> heard;
    int ownDrawNotifications = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSliderPage, CWnd)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER, &CSliderPage::OnSliderDraw)
END_MESSAGE_MAP()

TEST(SliderWindow, TheSliderFillsItsChannelAndDrawsARoundThumbOverThePagesBackground)
{
    CSliderPage page(TBS_HORZ);
    std::unique_ptr<testsupport::Canvas> shot = page.Shot("slider_horizontal");
    const CRect channel = page.Channel();
    const CRect thumb = page.Thumb();
    ASSERT_GT(channel.Width(), 20);
    const int y = channel.CenterPoint().y;
    // The right edge is exclusive, so left + 3 and right - 4 are each the fourth pixel from their
    // end.
    EXPECT_EQ(CHANNEL, shot->Pixel(channel.left + 3, y));
    EXPECT_EQ(CHANNEL, shot->Pixel(channel.right - 4, y));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), shot->Pixel(thumb.CenterPoint().x, thumb.CenterPoint().y));
    // The thumb is an ellipse: its corners show what lies below.
    EXPECT_NE(::GetSysColor(COLOR_BTNFACE), shot->Pixel(thumb.left, thumb.top));
    // Around the channel the slider shows the page's background.
    const CRect slider = page.InPage(CRect(0, 0, 240, 40));
    EXPECT_EQ(PAGE, shot->Pixel(slider.left + 2, slider.top + 2));

    page.slider.EnableWindow(FALSE);
    shot = page.Shot("slider_disabled");
    EXPECT_EQ(CHANNEL_DISABLED, shot->Pixel(channel.left + 3, y));
}

TEST(SliderWindow, ThePageHearsTheSliderAfterEveryStageAndNeverTheCustomDrawItself)
{
    CSliderPage page(TBS_HORZ);
    // Creating the page may already have drawn the slider; the check starts from an empty record
    // and covers the drawing during Shot.
    page.heard.clear();
    page.Shot("slider_stages");
    ASSERT_FALSE(page.heard.empty());
    ASSERT_EQ(0u, page.heard.size() % 2);
    std::vector<DWORD_PTR> stages;
    // Entries are read in pairs, a notification and its report; the even count asserted above
    // keeps i + 1 in range.
    for (size_t i = 0; i < page.heard.size(); i += 2) {
        EXPECT_EQ(NOTIFIED, page.heard[i].first) << i;
        EXPECT_EQ(REPORTED, page.heard[i + 1].first) << i;
        stages.push_back(page.heard[i].second);
    }
    for (DWORD_PTR stage : {static_cast<DWORD_PTR>(CDDS_PREPAINT), static_cast<DWORD_PTR>(TBCD_TICS),
                            static_cast<DWORD_PTR>(TBCD_CHANNEL), static_cast<DWORD_PTR>(TBCD_THUMB)})
        EXPECT_NE(stages.end(), std::find(stages.begin(), stages.end(), stage)) << stage;
    EXPECT_EQ(0, page.ownDrawNotifications);
}

TEST(SliderWindow, AVerticalSlidersChannelIsFourPixelsShorter)
{
    CSliderPage page(TBS_VERT);
    std::unique_ptr<testsupport::Canvas> shot = page.Shot("slider_vertical");
    const CRect channel = page.Channel();
    ASSERT_GT(channel.Height(), channel.Width());
    const int x = channel.CenterPoint().x;
    // Two rows at each end stay uncoloured: for a channel from 10 to 150, rows 12 to 147 are
    // filled, 136 of 140.
    EXPECT_NE(CHANNEL, shot->Pixel(x, channel.top + 1));
    EXPECT_EQ(CHANNEL, shot->Pixel(x, channel.top + 2));
    EXPECT_EQ(CHANNEL, shot->Pixel(x, channel.bottom - 3));
    EXPECT_NE(CHANNEL, shot->Pixel(x, channel.bottom - 2));
}

}  // namespace
