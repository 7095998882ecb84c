// The label: colours by state, the picture's indent, flashing and links.
#include "KORLabel.h"
#include "TestParent.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

namespace {

class Label : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(label.Create("Label", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 210, 40), &parent, 200));
        // The parent is shown without being activated. UpdateWindow paints nothing in a label
        // whose parent is hidden.
        parent.ShowWindow(SW_SHOWNA);
    }
    void Paint()
    {
        // Invalidate marks the whole label and UpdateWindow sends WM_PAINT at once, so results of
        // painting can be read on return.
        label.Invalidate();
        label.UpdateWindow();
    }

    CTestParent parent;
    CKORLabel label;
};

TEST_F(Label, WithoutHoverAndDisabledColoursTheColourServesAll)
{
    label.SetTextColor(RGB(255, 0, 0));
    label.EnableWindow(FALSE);
    EXPECT_EQ(RGB(255, 0, 0), label.GetCurrentTextColor());
    label.EnableWindow(TRUE);
    EXPECT_EQ(RGB(255, 0, 0), label.GetCurrentTextColor());
    // With no hover colour set there is nothing to switch to, and a mouse move does not make the
    // label hot.
    label.SendMessage(WM_MOUSEMOVE);
    EXPECT_FALSE(label.IsHot());
}

TEST_F(Label, EnablingRestoresTheEnabledColourNotTheHoverColour)
{
    // The order is normal, hover, disabled: blue, green, grey.
    label.SetTextColor(RGB(0, 0, 255), RGB(0, 255, 0), RGB(128, 128, 128));
    label.EnableWindow(FALSE);
    EXPECT_EQ(RGB(128, 128, 128), label.GetCurrentTextColor());
    // Sent directly, the hover reaches even the disabled label and makes it hot, which sets up the
    // case where enabling could pick green.
    label.SendMessage(WM_MOUSEHOVER);
    EXPECT_TRUE(label.IsHot());
    label.EnableWindow(TRUE);
    EXPECT_EQ(RGB(0, 0, 255), label.GetCurrentTextColor());
}

TEST_F(Label, APictureIndentsTheTextOnceOnTheFirstPaint)
{
    CClientDC dc(&label);
    // The space is measured in the label's own font, and the old font goes back before the device
    // context is released.
    CFont* pOld = dc.SelectObject(label.GetFont());
    const int space = dc.GetTextExtent(" ", 1).cx;
    dc.SelectObject(pOld);
    ASSERT_GT(space, 0);
    label.SetImage(IDP_TEST_WIDE);
    Paint();
    // The indent counts spaces: with a space 3 pixels wide, 40 / 3 + 1 gives 14. The second paint
    // must leave it at 14 and not add to it.
    EXPECT_EQ(40 / space + 1, label.GetTextIndent());
    Paint();
    EXPECT_EQ(40 / space + 1, label.GetTextIndent());
}

TEST_F(Label, FlashingFlipsThePhaseOnEveryTimerTick)
{
    label.FlashText(TRUE);
    EXPECT_EQ(0, label.GetFlashPhase());
    // The tick is sent by hand. No messages are pumped here, so a real timer cannot add a flip in
    // between.
    label.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(1, label.GetFlashPhase());
    label.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(0, label.GetFlashPhase());
    label.FlashText(FALSE);
}

TEST_F(Label, ANotifyingLinkTellsItsParentOfTheClick)
{
    label.SetLink(TRUE, TRUE);
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
    // The parent is told at button down already; no button-up message is sent.
    label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ASSERT_EQ(1u, parent.notifications.size());
    EXPECT_EQ(static_cast<UINT>(KORLN_LINKCLICK), parent.notifications[0]);
    label.SetLink(FALSE, FALSE);
    EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
}

TEST_F(Label, SettersChainAndTheTextChangesOnlyWhenDifferent)
{
    // Each setter returns the label itself, so the address at the end of the chain must be that of
    // the label.
    EXPECT_EQ(&label, &label.SetFontBold(TRUE, FALSE).SetFontItalic(TRUE, FALSE).SetTextIndent(2, FALSE));
    EXPECT_EQ(2, label.GetTextIndent());
    label.SetText("Changed", TRUE);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(CString("Changed"), text);
}

}  // namespace
