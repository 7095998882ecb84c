// The picture buttons as their owner paints them on the screen: each state's
// picture with magenta left transparent, the grey copy of a disabled button,
// nothing of a hidden one.
#include "KORButtonCollection.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF BACKGROUND = RGB(0x30, 0x60, 0x90);

// Paints its background and the buttons with GDI+; takes the mouse when asked.
class CPlayerWindow : public CWnd
{
public:
    CPlayerWindow()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Player", WS_POPUP | WS_VISIBLE, 40, 40, 220, 60, nullptr, nullptr);
        buttons.SetCallback(&CPlayerWindow::Hear, reinterpret_cast<DWORD_PTR>(this));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(S_OK, buttons.AddButton(IDP_TEST_SKIN, FALSE));
            buttons.SetButtonRect(i, Gdiplus::Rect(10 + i * 50, 20, 30, 20));
        }
    }
    ~CPlayerWindow() override { DestroyWindow(); }

    std::unique_ptr<testsupport::Canvas> Shot(LPCSTR name)
    {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessagesFor(300);
        return CaptureClient(m_hWnd, name);
    }

    CKORButtonCollection buttons;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        switch (message) {
        case WM_PAINT: {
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
        case WM_LBUTTONDOWN:
            buttons.OnLButtonDown(point);
            return 0;
        case WM_LBUTTONUP:
            buttons.OnLButtonUp(point);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    static HRESULT Hear(DWORD_PTR dwUser, KorButtonCollectionEvent* pEvent)
    {
        auto* pOwner = reinterpret_cast<CPlayerWindow*>(dwUser);
        if (pEvent->nCode == KOR_BC_CAPTURE)
            pOwner->SetCapture();
        else if (pEvent->nCode == KOR_BC_RELEASE)
            ::ReleaseCapture();
        else
            pOwner->Invalidate(FALSE);
        return S_OK;
    }
};

TEST(ButtonCollectionWindow, EachButtonShowsItsStatesPictureOverTheOwnersBackground)
{
    CPlayerWindow player;
    ASSERT_EQ(4, player.buttons.GetCount());
    player.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(75, 30));  // presses button 1
    ASSERT_EQ(S_OK, player.buttons.EnableButton(FALSE, 2));
    ASSERT_EQ(S_OK, player.buttons.HideButton(3));
    std::unique_ptr<testsupport::Canvas> shot = player.Shot("button_collection");
    player.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(75, 30));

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
