// Chains of window-procedure hooks on one window.
#include "KORSubclassWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Messages from WM_APP upwards are left to applications, so Windows itself does not send this one.
const UINT WM_PROBE = WM_APP + 3;
// Shared by the hooks and the window's own procedure; each adds its name when a message reaches
// it, so the order of names is the order of the chain.
std::vector<std::string> g_trail;
// What the window's own procedure saw at WM_NCDESTROY.
bool g_ownProcedureRestored = false;

LRESULT CALLBACK OwnProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PROBE) {
        g_trail.push_back("window");
        return 1;
    }
    if (message == WM_NCDESTROY)
        g_ownProcedureRestored = GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&OwnProc);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

class NamedHook : public CKORSubclassWnd
{
public:
    explicit NamedHook(std::string name) : m_name(std::move(name)) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PROBE || message == WM_NCDESTROY)
            g_trail.push_back(m_name);
        // The base class hands the message on to the next hook or the window; without this call
        // the trail would end here.
        return CKORSubclassWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_name;
};

HWND CreateProbeWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BravikSubclassProbe";
    // Registering fails once an earlier test has done it. The result is not checked, since the
    // class then exists and the window can still be created.
    RegisterClassA(&wc);
    return CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

std::vector<std::string> Probe(HWND hWnd)
{
    g_trail.clear();
    SendMessageA(hWnd, WM_PROBE, 0, 0);
    return g_trail;
}

TEST(KORSubclassWnd, HooksRunNewestFirstAndEndInTheWindowsOwnProcedure)
{
    HWND hWnd = CreateProbeWindow();
    NamedHook first("first"), second("second"), third("third");
    first.SetWindow(hWnd);
    second.SetWindow(hWnd);
    third.SetWindow(hWnd);
    EXPECT_EQ((std::vector<std::string>{"third", "second", "first", "window"}), Probe(hWnd));

    // Taking out the middle hook must join its neighbours, with third now leading straight to
    // first.
    second.SetWindow(nullptr);
    EXPECT_EQ((std::vector<std::string>{"third", "first", "window"}), Probe(hWnd));
    EXPECT_EQ(nullptr, second.GetHookedWindow());

    // The older hook goes first, so the order of removal need not mirror the order of hooking.
    first.SetWindow(nullptr);
    third.SetWindow(nullptr);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OwnProc), GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ((std::vector<std::string>{"window"}), Probe(hWnd));
    DestroyWindow(hWnd);
}

TEST(KORSubclassWnd, ADestroyedWindowReleasesItsHooksBeforeItsOwnProcedureEnds)
{
    HWND hWnd = CreateProbeWindow();
    NamedHook hook("hook"), second("second");
    hook.SetWindow(hWnd);
    second.SetWindow(hWnd);
    g_trail.clear();
    g_ownProcedureRestored = false;
    DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, hook.GetHookedWindow());
    EXPECT_EQ(nullptr, second.GetHookedWindow());
    EXPECT_TRUE(g_ownProcedureRestored);
    // NamedHook records WM_NCDESTROY as well, so an empty trail shows that the hooks were released
    // before that message could reach their WindowProc.
    EXPECT_TRUE(g_trail.empty());
}

TEST(KORSubclassWnd, AHookGoneOutOfScopeLeavesTheChain)
{
    HWND hWnd = CreateProbeWindow();
    NamedHook outer("outer");
    outer.SetWindow(hWnd);
    {
        // The destructor at the end of this block has to unhook the window, or the next probe
        // would call an object that is gone.
        NamedHook inner("inner");
        inner.SetWindow(hWnd);
        EXPECT_EQ((std::vector<std::string>{"inner", "outer", "window"}), Probe(hWnd));
    }
    EXPECT_EQ((std::vector<std::string>{"outer", "window"}), Probe(hWnd));
    DestroyWindow(hWnd);
}

}  // namespace
