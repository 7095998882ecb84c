// The dialog header added to a dialog at run time: the dialog grows by the
// band and its controls move below it.
#include "KORDialogHeader.h"
#include "TestParent.h"

#include <gtest/gtest.h>

namespace {

const int IDC_FIRST = 300;
const int IDC_SECOND = 301;

class DialogHeader : public testing::Test
{
protected:
    void SetUp() override
    {
        // The expected rectangles below derive from this one: left 30, top 40, right 330, bottom
        // 240 on the screen.
        dialog.SetWindowPos(nullptr, 30, 40, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        first.Create("First", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &dialog, IDC_FIRST);
        second.Create("Second", WS_CHILD | WS_VISIBLE, CRect(20, 150, 120, 170), &dialog, IDC_SECOND);
    }
    CRect ChildRect(const CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(&rect);
        // Window rectangles come in screen coordinates; the controls were placed in the dialog's
        // client coordinates.
        dialog.ScreenToClient(&rect);
        return rect;
    }
    CRect DialogRect() const
    {
        CRect rect;
        dialog.GetWindowRect(&rect);
        return rect;
    }

    CTestParent dialog;
    CStatic first;
    CStatic second;
    CKORDialogHeader header;
};

TEST_F(DialogHeader, WithTheDefaultSizesTheDialogGrowsBySixtyAndItsControlsMoveBelowTheBand)
{
    header.CreateInDialog(&dialog);
    // The dialog is already taller after CreateInDialog, as a later test calling it alone shows.
    // Shifting the controls is a step of its own, and the header must not be shifted with them.
    header.ShiftDialogControls(&dialog);

    // Only the bottom moves: 240 + 60 = 300.
    EXPECT_EQ(CRect(30, 40, 330, 300), DialogRect());
    ASSERT_NE(nullptr, header.GetSafeHwnd());
    EXPECT_EQ(0xE900, header.GetDlgCtrlID());
    EXPECT_TRUE(header.GetStyle() & WS_VISIBLE);
    // The band is as wide as the dialog and 60 high, set one pixel up and left of the client
    // origin.
    EXPECT_EQ(CRect(-1, -1, 299, 59), ChildRect(header));
    EXPECT_EQ(CRect(10, 70, 110, 90), ChildRect(first));
    EXPECT_EQ(CRect(20, 210, 120, 230), ChildRect(second));
}

TEST_F(DialogHeader, ABigIconRaisesTheBandAndTheShift)
{
    header.m_Layout.nIconHeight = 48;
    header.CreateInDialog(&dialog);
    header.ShiftDialogControls(&dialog);

    // An icon of 48 needs a band of 69, more than the default 60. Dialog and controls follow the
    // raised value: 200 + 69 = 269 and 10 + 69 = 79.
    EXPECT_EQ(69, header.m_nHeaderHeight);
    EXPECT_EQ(269, DialogRect().Height());
    EXPECT_EQ(79, ChildRect(first).top);
}

TEST_F(DialogHeader, ATallerBandThanNeededIsKept)
{
    // The height is a minimum set by the caller: 80 exceeds the 60 needed by default, so it stays
    // and the dialog grows to 200 + 80.
    header.m_nHeaderHeight = 80;
    header.CreateInDialog(&dialog);
    EXPECT_EQ(80, header.m_nHeaderHeight);
    EXPECT_EQ(280, DialogRect().Height());
}

TEST_F(DialogHeader, ADialogWithoutAWindowGetsNoHeader)
{
    // A CWnd object without a window handle; the call must return without creating anything.
    CWnd noWindow;
    header.CreateInDialog(&noWindow);
    EXPECT_EQ(nullptr, header.GetSafeHwnd());
    EXPECT_EQ(CRect(30, 40, 330, 240), DialogRect());
}

}  // namespace
