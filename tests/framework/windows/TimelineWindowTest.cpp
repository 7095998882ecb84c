// The timeline drawn once on the screen: two ranges, one selected, the
// position marker, the overview with its window and the tool buttons.
#include "KORTimeline.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

const int IDC_TIMELINE = 840;
const LONGLONG SECOND = 10000000;
// Where the control stands in its page.
const CPoint ORIGIN(6, 10);

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class CTimelinePage : public CWnd
{
public:
    CTimelinePage()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Timeline", WS_POPUP | WS_VISIBLE, 40, 40, 620, 170, nullptr, nullptr);
        timeline.Create("", WS_CHILD | WS_VISIBLE, CRect(ORIGIN, CSize(608, 150)), this, IDC_TIMELINE);
    }
    ~CTimelinePage() override { DestroyWindow(); }

    CKORTimeline timeline;
};

TEST(TimelineWindow, TheTimelineShowsItsOverviewRangesMarkerAndButtons)
{
    CTimelinePage page;
    CKORTimeline& timeline = page.timeline;
    // Half of the 60-second span is visible: one second is 20 band pixels and 10 overview pixels.
    timeline.m_Style.rtVisibleEnd = 30 * SECOND;
    timeline.m_RangeBrushes = {CKORTimeline::TLBrush(0, 0xFF2E8B57), CKORTimeline::TLBrush(0, 0xFFDAA520)};
    timeline.AddRange(5 * SECOND, 10 * SECOND);
    timeline.AddRange(15 * SECOND, 20 * SECOND);
    timeline.SelectRange(0);
    timeline.SetPosition(25 * SECOND);
    timeline.Redraw(true);
    page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesFor(300);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(page.m_hWnd, "timeline");

    auto pixel = [&](int x, int y) { return shot->Pixel(ORIGIN.x + x, ORIGIN.y + y); };
    // The overview (y 22 to 28) is white beyond its red window over the first half.
    EXPECT_EQ(RGB(255, 255, 255), pixel(4 + 450, 23));
    EXPECT_EQ(RGB(255, 0, 0), pixel(4 + 150, 23));
    // The unselected range's fill runs down to its brush's colour at the bottom (y 43 to 110).
    EXPECT_TRUE(Near(RGB(0xDA, 0xA5, 0x20), pixel(4 + 350, 109), 12)) << std::hex << pixel(4 + 350, 109);
    // The band's marker line at 25 seconds.
    EXPECT_GT(shot->Count(RGB(255, 0, 255), ORIGIN.x + 502, ORIGIN.y + 70, ORIGIN.x + 507, ORIGIN.y + 71), 0);
    // The mode button: its face left of the text, and the text inside.
    const Gdiplus::Rect mode = timeline.GetGeometry().buttons[TL_BUTTON_MODE];
    ASSERT_GT(mode.Width, 28);
    EXPECT_EQ(RGB(0xED, 0xF9, 0xDB), pixel(mode.X + 3, mode.Y + mode.Height / 2));
    const COLORREF face = RGB(0xED, 0xF9, 0xDB);
    int text = 0;
    for (int x = mode.X + 7; x < mode.X + mode.Width - 21; ++x) {
        for (int y = mode.Y + 2; y < mode.Y + mode.Height - 1; ++y)
            text += Near(pixel(x, y), face, 40) ? 0 : 1;
    }
    EXPECT_GT(text, 10);
    // The play button stands below the band.
    const Gdiplus::Rect play = timeline.GetGeometry().buttons[TL_BUTTON_PLAY];
    ASSERT_GT(play.Width, 0);
    EXPECT_NE(pixel(play.X + play.Width / 2, play.Y + play.Height / 2), RGB(0, 0, 0x8B));
}

}  // namespace
