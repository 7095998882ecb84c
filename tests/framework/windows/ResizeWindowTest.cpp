// A resizeable dialog on the screen resized: its controls follow their
// rules and the gripper sits in the new corner.
#include "ScreenPicture.h"
#include "TestDialogs.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

namespace {

TEST(ResizeWindow, TheGrownDialogShowsItsControlsMovedAndStretched)
{
    CTestResizeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
    dialog.SetWindowPos(nullptr, 80, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpMessagesFor(800);
    const CRect corner = dialog.ControlRect(IDC_TEST_CORNER);
    const CRect edit = dialog.ControlRect(IDC_TEST_STRETCH);
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessagesFor(800);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(dialog.m_hWnd, "resized");

    EXPECT_EQ(corner + CPoint(120, 60), dialog.ControlRect(IDC_TEST_CORNER));
    const CRect grownEdit = dialog.ControlRect(IDC_TEST_STRETCH);
    EXPECT_EQ(edit.Width() + 120, grownEdit.Width());
    // The edit's white face reaches its new right end.
    EXPECT_EQ(RGB(255, 255, 255), shot->Pixel(grownEdit.right - 5, grownEdit.top + grownEdit.Height() / 2));
    // The gripper: light and shadow squares in the lower right corner.
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(RGB(255, 255, 255), shot->Pixel(client.right - 2, client.bottom - 2));
    EXPECT_EQ(RGB(0xB8, 0xB4, 0xA3), shot->Pixel(client.right - 4, client.bottom - 4));
    dialog.DestroyWindow();
}

}  // namespace
