// Pop-ups as the X server shows them: what a dialog, a message box, a menu,
// a combo box's dropped list and a tool tip drew must reach the screen while
// they are open, with only the program's own message loops running, on an
// idle machine and on a busy one. Each opens over another window of ours, as
// pop-ups open over the main window in the program.
#include "KorMessageBox.h"
#include "TestDialogs.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"

#include "support/CpuLoad.h"
#include "support/XServerPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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
void ExpectOnTheScreen(HWND hWnd, const std::string& name)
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
struct PopupCheck
{
    std::function<HWND()> find;
    std::function<void(HWND)> close;
    std::string name;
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
    struct Search
    {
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

enum class Load { Idle, Busy };

// With BRAVIK_TEST_DESKTOP set to a size ("1024x768") the pop-ups open in a
// Wine virtual desktop of that size, whose X window lies at the root window's
// corner. The thread must not have made a window yet.
void OpenInVirtualDesktop()
{
    char size[32] = {};
    if (GetEnvironmentVariableA("BRAVIK_TEST_DESKTOP", size, sizeof(size)) == 0)
        return;
    const char name[] = "BravikPopups";
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", name, REG_SZ,
                                             size, static_cast<DWORD>(strlen(size) + 1)));
    HDESK hDesktop = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(nullptr, hDesktop);
    ASSERT_TRUE(SetThreadDesktop(hDesktop));
    CRect screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    EXPECT_EQ(size, std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()));
}

// Each pop-up on an idle machine and while every processor is busy.
class PopupScreenWindow : public testing::TestWithParam<Load>
{
public:
    static void SetUpTestSuite() { OpenInVirtualDesktop(); }

protected:
    void SetUp() override
    {
        if (GetParam() == Load::Busy)
            m_load = std::make_unique<testsupport::CpuLoad>();
    }
    void TearDown() override { m_load.reset(); }

    std::string Name(const char* popup) const
    {
        return std::string("screen-") + popup + (GetParam() == Load::Busy ? "-busy" : "-idle");
    }

private:
    std::unique_ptr<testsupport::CpuLoad> m_load;
};

// A plain pop-up window of ours at the rectangle (screen coordinates).
void CreateOwner(CWnd& owner, const CRect& rect)
{
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "",
                               WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
}

// A window of ours under the middle of the screen, where message boxes and
// dialogs open.
void CreateBackdrop(CWnd& backdrop)
{
    CreateOwner(backdrop, CRect(200, 150, 1000, 750));
}

TEST_P(PopupScreenWindow, AMessageBoxReachesTheScreen)
{
    CWnd backdrop;
    CreateBackdrop(backdrop);
    PopupCheck check{[] { return FindThreadWindow([](HWND h) { return GetDlgItem(h, IDC_KOR_MB_TEXT) != nullptr; }); },
                     [](HWND h) { PostMessageA(h, WM_COMMAND, IDC_KOR_MB_BUTTON1, 0); }, Name("messagebox")};
    WhileOpen(check, [] { AfxMessageBox(IDS_TEST_OVERWRITE, MB_YESNO | MB_ICONQUESTION); });
    backdrop.DestroyWindow();
}

TEST_P(PopupScreenWindow, AModalDialogReachesTheScreen)
{
    CWnd backdrop;
    CreateBackdrop(backdrop);
    CTestResizeDialog dialog;
    PopupCheck check{[&] { return dialog.GetSafeHwnd(); }, [](HWND h) { PostMessageA(h, WM_COMMAND, IDCANCEL, 0); },
                     Name("dialog")};
    WhileOpen(check, [&] { dialog.DoModal(); });
    backdrop.DestroyWindow();
}

TEST_P(PopupScreenWindow, AMenuReachesTheScreen)
{
    CTestResizeDialog owner;
    ASSERT_TRUE(owner.Create(IDD_TEST_RESIZE));
    owner.ShowWindow(SW_SHOW);
    // The owner has settled before the menu opens, as before a user's click.
    PumpMessagesFor(500);
    CRect over;
    owner.GetWindowRect(&over);
    HMENU hMenu = CreatePopupMenu();
    for (const char* text : {"&Open", "&Save", "Save &As", "&Close"})
        AppendMenuA(hMenu, MF_STRING, 100, text);
    PopupCheck check{[] { return FindThreadWindow([](HWND h) { return HasClass(h, "#32768"); }); },
                     [](HWND) { EndMenu(); }, Name("menu")};
    WhileOpen(check,
              [&] { TrackPopupMenu(hMenu, TPM_LEFTALIGN, over.left + 20, over.top + 20, 0, owner.m_hWnd, nullptr); });
    DestroyMenu(hMenu);
    owner.DestroyWindow();
}

TEST_P(PopupScreenWindow, AComboBoxListReachesTheScreen)
{
    CWnd owner;
    CreateOwner(owner, CRect(100, 100, 400, 400));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &owner, 1));
    combo.SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    for (const char* text : {"CD 650 MB", "CD 700 MB", "DVD 4.7 GB", "DVD 8.5 GB"})
        combo.AddString(text);
    combo.SetCurSel(1);
    PopupCheck check{[] { return FindThreadWindow([](HWND h) { return HasClass(h, "ComboLBox"); }); },
                     [&](HWND) {
                         combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
                         owner.EndModalLoop(IDCANCEL);
                     },
                     Name("combolist")};
    WhileOpen(check, [&] {
        combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
        owner.RunModalLoop(MLF_NOIDLEMSG);
    });
    owner.DestroyWindow();
}

TEST_P(PopupScreenWindow, AToolTipReachesTheScreen)
{
    CWnd owner;
    CreateOwner(owner, CRect(100, 100, 500, 300));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
    char text[] = "Records the station into one file per title";
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner.m_hWnd;
    tool.uId = 1;
    tool.lpszText = text;
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    PopupCheck check{[&] { return tip.m_hWnd; },
                     [&](HWND) {
                         tip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
                         owner.EndModalLoop(IDCANCEL);
                     },
                     Name("tooltip")};
    WhileOpen(check, [&] {
        tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(150, 150));
        tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
        owner.RunModalLoop(MLF_NOIDLEMSG);
    });
    tip.DestroyWindow();
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Load, PopupScreenWindow, testing::Values(Load::Idle, Load::Busy),
                         [](const testing::TestParamInfo<Load>& info) {
                             return std::string(info.param == Load::Busy ? "Busy" : "Idle");
                         });

}  // namespace
