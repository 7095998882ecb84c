// Pop-ups as the X server shows them: what a dialog, a message box, a menu
// and a drop-down list drew must reach the screen while they are open, with
// only the program's own message loops running.
#include "KorMessageBox.h"
#include "TestDialogs.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"

#include "support/XServerPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// How long a pop-up stays open before its pixels are compared.
const DWORD kOpenMs = 1000;

bool Near(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// What the window drew: the pixels of its client area's device context.
std::unique_ptr<testsupport::Canvas> WhatItDrew(HWND hWnd, const CRect& window)
{
    auto canvas = std::make_unique<testsupport::Canvas>(window.Width(), window.Height());
    HDC hDC = GetDC(hWnd);
    BitBlt(canvas->Dc(), 0, 0, window.Width(), window.Height(), hDC, 0, 0, SRCCOPY);
    ReleaseDC(hWnd, hDC);
    return canvas;
}

// Compares the pop-up's client area on the X server with what it drew and
// saves both. (Without a window manager the X server shows no frame of a
// window with a caption, so only the client area counts.)
void ExpectOnTheScreen(HWND hWnd, const char* name)
{
    CRect window;
    GetClientRect(hWnd, &window);
    ClientToScreen(hWnd, &window.TopLeft());
    ClientToScreen(hWnd, &window.BottomRight());
    std::unique_ptr<testsupport::Canvas> screen = testsupport::CaptureXServer(window);
    ASSERT_NE(nullptr, screen) << name;
    std::unique_ptr<testsupport::Canvas> drawn = WhatItDrew(hWnd, window);
    screen->SavePng(testsupport::ArtefactFolder() + name + "-screen.png");
    drawn->SavePng(testsupport::ArtefactFolder() + name + "-drawn.png");
    int differing = 0, black = 0;
    for (int y = 0; y < window.Height(); ++y) {
        for (int x = 0; x < window.Width(); ++x) {
            differing += Near(screen->Pixel(x, y), drawn->Pixel(x, y)) ? 0 : 1;
            black += screen->Pixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
        }
    }
    const int all = window.Width() * window.Height();
    EXPECT_LT(differing, all / 50) << name << ": " << differing << " of " << all << " pixels differ, black " << black;
    EXPECT_LT(black, all / 2) << name;
}

// Serves a pop-up check from a thread timer that the loop under test
// dispatches: once find() gives a visible window that has been open for
// kOpenMs, check() looks at it and close() ends it.
struct PopupCheck {
    std::function<HWND()> find;
    std::function<void(HWND)> close;
    const char* name;
    DWORD firstSeen = 0;
    bool checked = false;
};

PopupCheck* g_check = nullptr;

void CALLBACK LookAtThePopup(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hPopup = g_check->find();
    if (hPopup == nullptr || !IsWindowVisible(hPopup))
        return;
    if (g_check->firstSeen == 0)
        g_check->firstSeen = GetTickCount();
    if (GetTickCount() - g_check->firstSeen < kOpenMs)
        return;
    KillTimer(nullptr, id);
    ExpectOnTheScreen(hPopup, g_check->name);
    g_check->checked = true;
    g_check->close(hPopup);
}

void WhileOpen(PopupCheck& check, const std::function<void()>& open)
{
    g_check = &check;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &LookAtThePopup);
    open();
    KillTimer(nullptr, timer);
    g_check = nullptr;
    EXPECT_TRUE(check.checked) << check.name;
}

HWND FindThreadWindow(const std::function<bool(HWND)>& match)
{
    struct Search {
        const std::function<bool(HWND)>* match;
        HWND found;
    } search = {&match, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (IsWindowVisible(hWnd) && (*s->match)(hWnd)) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasClass(HWND hWnd, const char* name)
{
    char cls[64] = {};
    GetClassNameA(hWnd, cls, sizeof(cls));
    return lstrcmpiA(cls, name) == 0;
}

TEST(PopupScreenWindow, AMessageBoxReachesTheScreen)
{
    PopupCheck check{[] { return FindThreadWindow([](HWND h) { return GetDlgItem(h, IDC_KOR_MB_TEXT) != nullptr; }); },
                     [](HWND h) { PostMessageA(h, WM_COMMAND, IDC_KOR_MB_BUTTON1, 0); }, "screen-messagebox"};
    WhileOpen(check, [] { AfxMessageBox(IDS_TEST_OVERWRITE, MB_YESNO | MB_ICONQUESTION); });
}

TEST(PopupScreenWindow, AModalDialogReachesTheScreen)
{
    CTestResizeDialog dialog;
    PopupCheck check{[&] { return dialog.GetSafeHwnd(); }, [](HWND h) { PostMessageA(h, WM_COMMAND, IDCANCEL, 0); },
                     "screen-dialog"};
    WhileOpen(check, [&] { dialog.DoModal(); });
}

TEST(PopupScreenWindow, AMenuReachesTheScreen)
{
    CTestResizeDialog owner;
    ASSERT_TRUE(owner.Create(IDD_TEST_RESIZE));
    owner.ShowWindow(SW_SHOW);
    CRect beside;
    owner.GetWindowRect(&beside);
    HMENU hMenu = CreatePopupMenu();
    for (const char* text : {"&Open", "&Save", "Save &As", "&Close"})
        AppendMenuA(hMenu, MF_STRING, 100, text);
    PopupCheck check{[] { return FindThreadWindow([](HWND h) { return HasClass(h, "#32768"); }); },
                     [](HWND) { EndMenu(); }, "screen-menu"};
    // Beside its owner: under Wine 8 without a window manager even a bare
    // program's pop-up stays black on the X server where it covers another
    // window, whatever the program paints.
    WhileOpen(check, [&] { TrackPopupMenu(hMenu, TPM_LEFTALIGN, beside.right + 20, beside.top, 0, owner.m_hWnd, nullptr); });
    DestroyMenu(hMenu);
    owner.DestroyWindow();
}

}  // namespace
