// A press on a control that ends outside it releases the mouse capture.
#include "KORButton.h"
#include "KORModifyButton.h"
#include "KORSliderCtrl.h"
#include "TestParent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the same press and release on each kind of control, each under a fresh parent, so that a
// capture or a command left by one cannot pass for the next one's.
TEST(PressReleaseCapture, APressEndingOutsideTheControlReleasesTheCapture)
{
    const CRect place(20, 20, 140, 50);
    const struct
    {
        LPCSTR name;
        // Returns the control as a CWnd, so that one loop can drive classes whose Create calls
        // differ.
        std::function<std::unique_ptr<CWnd>(CWnd&)> create;
    } controls[] = {
        {"plain push button",
         [&](CWnd& parent) {
             auto button = std::make_unique<CKORButton>(false);
             button->Create("Go", WS_CHILD | WS_VISIBLE, place, &parent, 100);
             return std::unique_ptr<CWnd>(std::move(button));
         }},
        {"push button with its own background",
         [&](CWnd& parent) {
             auto button = std::make_unique<CKORButton>(true);
             button->Create("Go", WS_CHILD | WS_VISIBLE, place, &parent, 100);
             return std::unique_ptr<CWnd>(std::move(button));
         }},
        {"skin button",
         [&](CWnd& parent) {
             auto button = std::make_unique<CKORSkinButton>();
             button->Create("Go", WS_CHILD | WS_VISIBLE, place, &parent, 100);
             return std::unique_ptr<CWnd>(std::move(button));
         }},
        {"browse button",
         [&](CWnd& parent) {
             auto button = std::make_unique<CKORModifyButton>();
             button->Create("...", WS_CHILD | WS_VISIBLE, place, &parent, 100);
             return std::unique_ptr<CWnd>(std::move(button));
         }},
        {"slider",
         [&](CWnd& parent) {
             auto slider = std::make_unique<CKORSliderCtrl>();
             slider->Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, place, &parent, 100);
             return std::unique_ptr<CWnd>(std::move(slider));
         }},
    };
    for (const auto& control : controls) {
        CTestParent parent;
        parent.ShowWindow(SW_SHOWNA);
        // Declared after the parent and so destroyed before it, while the parent window still
        // exists.
        std::unique_ptr<CWnd> pControl = control.create(parent);
        ASSERT_NE(nullptr, pControl->m_hWnd) << control.name;
        CPoint inside(5, 5);
        // The point (5, 5) will do for a button, but on a slider it may miss the thumb, so the
        // press goes to the thumb's centre, which GetThumbRect gives in client coordinates.
        if (auto* pSlider = dynamic_cast<CKORSliderCtrl*>(pControl.get())) {
            CRect thumb;
            pSlider->GetThumbRect(&thumb);
            inside = thumb.CenterPoint();
        }
        pControl->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        EXPECT_EQ(pControl->m_hWnd, ::GetCapture()) << control.name;
        // The control is 120 by 30, so (-40, 80) lies left of it and below it. MAKELPARAM keeps
        // the low 16 bits of -40, which a handler reads back as a signed value.
        pControl->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-40, 80));
        EXPECT_NE(pControl->m_hWnd, ::GetCapture()) << control.name;
        // A release outside is no click, so no WM_COMMAND may reach the parent.
        EXPECT_TRUE(parent.commands.empty()) << control.name;
    }
}

}  // namespace
