// A toolbar with a disabled and a hot button and an open popup menu with
// images, checks, a disabled item and a separator, as the screen shows them.
#include "ScreenPicture.h"
#include "WindowTestIds.h"
#include "WindowTestApp.h"

#include <BCGCBProInc.h>

#include <gtest/gtest.h>

namespace {

const COLORREF PAGE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF GREEN = RGB(0, 255, 0);
const COLORREF BLUE = RGB(0, 0, 255);
// The pack's colours of hot and checked buttons and items.
const COLORREF HOT_FILL = RGB(193, 210, 238);
const COLORREF HOT_BORDER = RGB(49, 106, 197);
const COLORREF CHECKED_FILL = RGB(225, 230, 232);

class CBarPage : public CWnd
{
public:
    CBarPage()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Bars", WS_POPUP | WS_VISIBLE, 40, 40, 320, 240, nullptr, nullptr);
    }
    ~CBarPage() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            CRect client;
            GetClientRect(&client);
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(client, PAGE);
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

HMENU TestMenu()
{
    HMENU hSub = CreatePopupMenu();
    AppendMenuA(hSub, MF_STRING, ID_TEST_MENU_PLAIN, "Inside");
    HMENU hMenu = CreatePopupMenu();
    AppendMenuA(hMenu, MF_STRING, ID_TEST_BAR_RED, "&Red\tCtrl+R");
    AppendMenuA(hMenu, MF_STRING | MF_CHECKED, ID_TEST_BAR_GREEN, "&Green");
    AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(hMenu, MF_STRING | MF_GRAYED, ID_TEST_BAR_BLUE, "&Blue");
    AppendMenuA(hMenu, MF_STRING | MF_CHECKED, ID_TEST_MENU_TICKED, "&Ticked");
    AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&More");
    return hMenu;
}

// A rectangle of a window's client area in the page's client coordinates.
CRect InPage(CWnd& page, CWnd& wnd, CRect rect)
{
    wnd.ClientToScreen(rect);
    page.ScreenToClient(rect);
    return rect;
}

TEST(ToolbarMenuWindow, AToolbarWithDisabledAndHotButtonsBesideAnOpenPopupMenu)
{
    CBarPage page;
    CBCGToolBar bar;
    ASSERT_TRUE(bar.Create(&page, WS_CHILD | WS_VISIBLE | CBRS_TOP, 1));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_BAR));
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    bar.SetWindowPos(nullptr, 10, 10, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.SetButtonStyle(1, bar.GetButtonStyle(1) | TBBS_DISABLED);
    // The mouse rests on the blue button.
    CRect blue;
    bar.GetItemRect(3, blue);
    CPoint cursor = blue.CenterPoint();
    bar.ClientToScreen(&cursor);
    SetCursorPos(cursor.x, cursor.y);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(blue.CenterPoint().x, blue.CenterPoint().y));
    ASSERT_EQ(3, bar.GetHighlighted());

    // The shadow darkens what the screen shows when the menu opens.
    PumpMessagesFor(300);
    ASSERT_TRUE(CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_BAR));
    CBCGPopupMenu::m_bForceShadow = TRUE;
    CPoint at(20, 60);
    page.ClientToScreen(&at);
    CBCGContextMenuManager manager;
    CBCGPopupMenu* pMenu = manager.ShowPopupMenu(TestMenu(), at.x, at.y, &page, TRUE, FALSE, TRUE);
    ASSERT_NE(nullptr, pMenu);
    pMenu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    bar.RedrawWindow();
    PumpMessagesFor(300);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(page.m_hWnd, "toolbar-menu");

    // The bar: red as drawn, green (disabled) nowhere, blue on the hot colours.
    CRect red, green;
    bar.GetItemRect(0, red);
    bar.GetItemRect(1, green);
    red = InPage(page, bar, red);
    green = InPage(page, bar, green);
    blue = InPage(page, bar, blue);
    EXPECT_EQ(RED, shot->Pixel(red.CenterPoint().x, red.CenterPoint().y));
    EXPECT_EQ(0, shot->Count(GREEN, green.left, green.top, green.right, green.bottom));
    EXPECT_EQ(BLUE, shot->Pixel(blue.CenterPoint().x, blue.CenterPoint().y));
    EXPECT_EQ(HOT_BORDER, shot->Pixel(blue.left, blue.CenterPoint().y));
    EXPECT_EQ(HOT_FILL, shot->Pixel(blue.left + 1, blue.CenterPoint().y));
    EXPECT_NE(HOT_FILL, shot->Pixel(red.left + 1, red.CenterPoint().y));

    // The menu: the images of its commands, the checked one in a frame, the
    // disabled one without its colour, the separator's line.
    CBCGPopupMenuBar* pBar = pMenu->GetMenuBar();
    CRect items[6];
    for (int i = 0; i < 6; ++i) {
        pBar->GetItemRect(i, items[i]);
        items[i] = InPage(page, *pBar, items[i]);
    }
    EXPECT_GT(shot->Count(RED, items[0].left, items[0].top, items[0].left + 26, items[0].bottom), 100);
    EXPECT_GT(shot->Count(GREEN, items[1].left, items[1].top, items[1].left + 26, items[1].bottom), 100);
    EXPECT_EQ(HOT_BORDER, shot->Pixel(items[1].left + 2, items[1].CenterPoint().y));
    EXPECT_EQ(CHECKED_FILL, shot->Pixel(items[1].left + 3, items[1].CenterPoint().y));
    EXPECT_EQ(globalData.clrBarShadow, shot->Pixel(items[2].CenterPoint().x, items[2].CenterPoint().y));
    EXPECT_EQ(0, shot->Count(BLUE, items[3].left, items[3].top, items[3].right, items[3].bottom));
    // The ticked item without an image shows a check mark in its frame.
    EXPECT_GT(shot->Count(globalData.clrBarText, items[4].left + 3, items[4].top + 2, items[4].left + 23,
                          items[4].bottom - 2),
              5);

    // The shadow darkens the page below and on the right, leaving the outer corner.
    CRect menu;
    pMenu->GetWindowRect(menu);
    page.ScreenToClient(menu);
    const COLORREF shadow = RGB(149, 149, 149);
    EXPECT_EQ(shadow, shot->Pixel(menu.right - 2, menu.CenterPoint().y));
    EXPECT_EQ(shadow, shot->Pixel(menu.CenterPoint().x, menu.bottom - 2));
    EXPECT_EQ(PAGE, shot->Pixel(menu.right - 2, menu.top + 1));
    pMenu->CloseMenu();
    CBCGPopupMenu::m_bForceShadow = FALSE;
}

}  // namespace
