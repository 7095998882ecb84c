// The picture buttons as their owner paints them on the screen: each state's
// picture with magenta left transparent, the grey copy of a disabled button,
// nothing of a hidden one.
#include "ButtonCollectionOwner.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF BACKGROUND = RGB(0x30, 0x60, 0x90);

// Paints its background and the buttons with GDI+.
class CPlayerWindow : public CButtonCollectionOwner
{
public:
    CPlayerWindow()
    {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(S_OK, buttons.AddButton(IDP_TEST_SKIN, FALSE));
            buttons.SetButtonRect(i, Gdiplus::Rect(10 + i * 50, 20, 30, 20));
        }
    }

    std::unique_ptr<testsupport::Canvas> Shot(LPCSTR name)
    {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessagesFor(300);
        return CaptureClient(m_hWnd, name);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CButtonCollectionOwner::WindowProc(message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC hDC = ::BeginPaint(m_hWnd, &paint);
        {
            Gdiplus::Graphics graphics(hDC);
            Gdiplus::Color background;
            background.SetFromCOLORREF(BACKGROUND);
            graphics.Clear(background);
            EXPECT_EQ(Gdiplus::Ok, buttons.Draw(graphics));
        }
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
};

TEST(ButtonCollectionWindow, EachButtonShowsItsStatesPictureOverTheOwnersBackground)
{
    CPlayerWindow player;
    ASSERT_EQ(4, player.buttons.GetCount());
    player.Down(CPoint(75, 30));  // presses button 1
    ASSERT_EQ(S_OK, player.buttons.EnableButton(FALSE, 2));
    ASSERT_EQ(S_OK, player.buttons.HideButton(3));
    std::unique_ptr<testsupport::Canvas> shot = player.Shot("button_collection");
    player.Up(CPoint(75, 30));

    EXPECT_EQ(RGB(255, 0, 0), shot->Pixel(25, 30)) << "normal";
    EXPECT_EQ(RGB(0, 0, 255), shot->Pixel(75, 30)) << "pressed";
    const COLORREF grey = shot->Pixel(125, 30);
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey)) << std::hex << grey;
    EXPECT_NEAR(76, GetRValue(grey), 2) << "the grey of red";
    EXPECT_EQ(BACKGROUND, shot->Pixel(175, 30)) << "hidden";
    // The strips' magenta top-left pixels are transparent, also in the grey copy.
    for (int x : {10, 60, 110}) {
        EXPECT_EQ(BACKGROUND, shot->Pixel(x, 20)) << x;
        EXPECT_NE(BACKGROUND, shot->Pixel(x + 1, 20)) << x;
    }
}

}  // namespace
