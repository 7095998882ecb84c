// Cached double-buffered painting: a window renders once per size, an
// owner-drawn button is drawn only through WM_DRAWITEM and re-rendered only
// when its item changes.
#include "KorGdiPlusDoubleBuffering.h"

#include "support/Canvas.h"

#include <gtest/gtest.h>

using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::Rect;

namespace {

// Counts how often its drawing is really asked for, as opposed to how many messages arrive. The
// fills are opaque and differ by state, so a pixel also tells which rendering was copied to the
// screen or canvas.
class CountingPainter : public CGdiPlusDoubleBuffering
{
public:
    void OnPaint(Graphics& graphics, const Rect& rect) override
    {
        ++paints;
        Gdiplus::SolidBrush brush(Color(255, 0, 128, 0));
        graphics.FillRectangle(&brush, rect);
    }
    void OnDrawItem(Graphics& graphics, const Rect& rect, UINT, UINT, UINT itemState, ULONG_PTR) override
    {
        ++items;
        // A selected item is blue and any other red, so a stale cached picture would show by its
        // colour.
        Gdiplus::SolidBrush brush((itemState & ODS_SELECTED) ? Color(255, 0, 0, 255) : Color(255, 255, 0, 0));
        graphics.FillRectangle(&brush, rect);
    }

    int paints = 0;
    int items = 0;
    // WM_PAINT messages that HandleMessage painted.
    int handledPaints = 0;
};

// The painter gets each message first, and just what it declines goes on to WM_DRAWITEM handling
// or the default procedure. While the window is being created no painter is stored yet, hence the
// null checks.
LRESULT CALLBACK PainterProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* painter = reinterpret_cast<CountingPainter*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (painter != nullptr && painter->HandleMessage(hWnd, message, result)) {
        painter->handledPaints += message == WM_PAINT ? 1 : 0;
        return result;
    }
    if (message == WM_DRAWITEM && painter != nullptr) {
        painter->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// A button that asks its own painter first, the way the skin button does.
WNDPROC g_buttonProc = nullptr;
// Needs no null check, because the painter is stored before this procedure is installed. Messages
// the painter declines reach the original button procedure, which turns painting of an owner-drawn
// button into a WM_DRAWITEM to the parent.
LRESULT CALLBACK ButtonHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* painter = reinterpret_cast<CountingPainter*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (painter->HandleMessage(hWnd, message, result)) {
        painter->handledPaints += message == WM_PAINT ? 1 : 0;
        return result;
    }
    return CallWindowProcA(g_buttonProc, hWnd, message, wParam, lParam);
}

HWND CreatePainterWindow(CountingPainter& painter)
{
    // The static makes the registration run once per process; registering the same class name
    // again would fail.
    static const ATOM s_class = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &PainterProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KorBufferingTest";
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(0, s_class);
    HWND hWnd = CreateWindowExA(0, "KorBufferingTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    // The window keeps a bare pointer, so the painter must stay alive until the window is
    // destroyed.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&painter));
    return hWnd;
}

// UpdateWindow sends WM_PAINT straight to the window procedure, so the counters are up to date on
// return and the tests need no message loop.
void Repaint(HWND hWnd)
{
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
}

TEST(CGdiPlusDoubleBuffering, AWindowRendersOncePerSize)
{
    CountingPainter painter;
    HWND hWnd = CreatePainterWindow(painter);
    Repaint(hWnd);
    Repaint(hWnd);
    // Both messages were handled, but the second was served from the buffer of the first.
    EXPECT_EQ(2, painter.handledPaints);
    EXPECT_EQ(1, painter.paints);
    SetWindowPos(hWnd, nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER);
    Repaint(hWnd);
    EXPECT_EQ(2, painter.paints);
    // Dropping the buffers forces a new rendering although the size is unchanged.
    painter.ReleaseBuffers();
    Repaint(hWnd);
    EXPECT_EQ(3, painter.paints);
    DestroyWindow(hWnd);
}

TEST(CGdiPlusDoubleBuffering, AnOwnerDrawnButtonIsPaintedOnlyThroughItsDrawItem)
{
    CountingPainter parent;
    HWND hParent = CreatePainterWindow(parent);
    CountingPainter button;
    HWND hButton = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20, hParent,
                                   reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr), nullptr);
    // This must precede the change of procedure below, since ButtonHookProc uses the pointer
    // unchecked from its first message on.
    SetWindowLongPtrA(hButton, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&button));
    g_buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonHookProc)));
    Repaint(hButton);
    // The button's painter declines WM_PAINT, and the drawing arrives once, as an item, at the
    // parent's painter.
    EXPECT_EQ(0, button.handledPaints);
    EXPECT_EQ(1, parent.items);
    // Destroying the parent destroys the button too, while both painters are still in scope.
    DestroyWindow(hParent);
}

TEST(CGdiPlusDoubleBuffering, AnItemIsRenderedAgainOnlyWhenItsStateChanges)
{
    CountingPainter painter;
    testsupport::Canvas canvas(60, 40);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = canvas.Dc();
    // The right and bottom edges are exclusive: the last painted pixel is (49, 34), and (9, 5)
    // just left of the item stays white.
    SetRect(&item.rcItem, 10, 5, 50, 35);
    painter.DrawItem(item);
    painter.DrawItem(item);
    EXPECT_EQ(1, painter.items);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(10, 5));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(49, 34));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(9, 5));
    // The size stays the same, so the new rendering comes from the changed state alone.
    item.itemState = ODS_SELECTED;
    painter.DrawItem(item);
    EXPECT_EQ(2, painter.items);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(30, 20));
}

TEST(CGdiPlusDoubleBuffering, WithoutCachingEveryItemIsDrawnDirectly)
{
    CountingPainter painter;
    // Without caching, two identical items cost two renderings, where the test above needs one.
    painter.m_bCaching = false;
    testsupport::Canvas canvas(20, 20);
    DRAWITEMSTRUCT item = {};
    item.hDC = canvas.Dc();
    SetRect(&item.rcItem, 0, 0, 20, 20);
    painter.DrawItem(item);
    painter.DrawItem(item);
    EXPECT_EQ(2, painter.items);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(5, 5));
}

}  // namespace
