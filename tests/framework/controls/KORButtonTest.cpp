// The push button with and without its own background.
#include "KORButton.h"

#include <gtest/gtest.h>

namespace {

// Must be the id the button uses for its own timer, because the test both sends its tick and
// probes it with KillTimer.
const UINT_PTR REPAINT_TIMER = 50;

// A parent that counts the erasing of its background.
class CErasedParent : public CWnd
{
public:
    CErasedParent() { CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr); }
    // Destroyed here, while the override still exists; left to the CWnd destructor, the last
    // messages would miss it.
    ~CErasedParent() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            ++erased;
            return TRUE;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++clicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int erased = 0;
    int clicks = 0;
};

TEST(KORButton, WithoutItsOwnBackgroundItIsAPlainButtonAndWithItPaintsTheParentsAndRepaintsAfterAPress)
{
    for (bool bOwn : {false, true}) {
        CErasedParent parent;
        CKORButton button(bOwn);
        ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, 100));
        EXPECT_EQ(bOwn, button.HasOwnBackground());
        CClientDC dc(&button);
        // Creating and showing the button may already have erased the parent, so counting starts
        // anew right before the one erase under test.
        parent.erased = 0;
        button.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
        EXPECT_EQ(bOwn ? 1 : 0, parent.erased) << bOwn;

        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(1, parent.clicks) << bOwn;
        // The repaint timer runs only for a button with its own background, until its first tick.
        button.SendMessage(WM_TIMER, REPAINT_TIMER);
        // KillTimer returns zero when no such timer runs, so it serves as the probe: after the
        // first tick nothing may be left to kill.
        EXPECT_FALSE(button.KillTimer(REPAINT_TIMER)) << bOwn;
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // Probed between press and release: the press alone starts the timer. The probe also stops
        // it.
        EXPECT_EQ(bOwn ? TRUE : FALSE, button.KillTimer(REPAINT_TIMER)) << bOwn;
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
}

}  // namespace
