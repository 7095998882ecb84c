// The bitmap caption on a resizeable dialog: buttons, painting, hit-testing
// and the active state.
#include "KorBmpCaptionMgr.h"
#include "TestDialogs.h"

#include "support/Canvas.h"

#include <KORSkinButton.h>
#include <gtest/gtest.h>

namespace {

class BitmapCaption : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
        // Measured before the caption is enabled, because enabling it moves the controls down.
        editTop = dialog.ControlRect(IDC_TEST_STRETCH).top;
        ASSERT_EQ(S_OK, dialog.EnableBitmapCaption(TRUE, TRUE, FALSE, TRUE, 1));
        caption = dialog.GetCaptionManager();
        ASSERT_NE(nullptr, caption);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    bool Visible(UINT nID) const
    {
        // A button that was not created and one that is hidden both count as not visible. The
        // style bit is read directly, so the result does not depend on whether the dialog itself
        // is shown.
        CKORSkinButton* pButton = caption->GetButton(nID);
        return pButton != nullptr && (pButton->GetStyle() & WS_VISIBLE) != 0;
    }
    // Renders the whole client area on a new canvas for each call, so the result shows the caption
    // state at that moment. The coordinates are client coordinates of the dialog.
    COLORREF PaintedAt(int x, int y)
    {
        CRect client;
        dialog.GetClientRect(&client);
        testsupport::Canvas canvas(client.Width(), client.Height());
        dialog.GetBackgroundManager().PaintBackground(canvas.Dc());
        return canvas.Pixel(x, y);
    }

    // Declared before the dialog, so the images exist before it is created and are destroyed after
    // it. Without them no caption manager is made, as the last test shows.
    CTestDialogCaptionImages images;
    CTestResizeDialog dialog;
    CKorBmpCaptionMgr* caption = nullptr;
    int editTop = 0;
};

TEST_F(BitmapCaption, AMinimiseAndCloseDialogShowsItsCaptionButtons)
{
    EXPECT_EQ(24, caption->GetCaptionHeight());
    EXPECT_TRUE(Visible(KOR_CAPTION_ID_CLOSE));
    EXPECT_TRUE(Visible(KOR_CAPTION_ID_MINIMIZE));
    EXPECT_TRUE(Visible(KOR_CAPTION_ID_MAXIMIZE));
    EXPECT_FALSE(Visible(KOR_CAPTION_ID_RESTORE));
    EXPECT_EQ(nullptr, caption->GetButton(KOR_CAPTION_ID_HELP));
    EXPECT_EQ(nullptr, caption->GetButton(KOR_CAPTION_ID_TRAY));
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the full mask
    // lets a window that keeps just one of them pass.
    EXPECT_FALSE((dialog.GetStyle() & WS_CAPTION) == WS_CAPTION);
    EXPECT_EQ(editTop + 24, dialog.ControlRect(IDC_TEST_STRETCH).top);
    CRect client, close;
    dialog.GetClientRect(&client);
    caption->GetButton(KOR_CAPTION_ID_CLOSE)->GetWindowRect(&close);
    dialog.ScreenToClient(&close);
    // The button is 18 pixels square and sits 3 pixels from the right edge. From 3 to 21 it also
    // leaves 3 pixels above and below within the 24 pixel caption.
    EXPECT_EQ(CRect(client.Width() - 21, 3, client.Width() - 3, 21), close);
}

// The two buttons swap when the window state changes, with no call to the caption by the test.
TEST_F(BitmapCaption, MaximisingShowsRestoreInsteadOfMaximise)
{
    dialog.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(Visible(KOR_CAPTION_ID_RESTORE));
    EXPECT_FALSE(Visible(KOR_CAPTION_ID_MAXIMIZE));
    dialog.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(Visible(KOR_CAPTION_ID_MAXIMIZE));
}

TEST_F(BitmapCaption, TheCaptionIsPaintedFromItsImagesAndInGreyWhenInactive)
{
    // The left image above the program's small icon, which is centred from x 2.
    EXPECT_EQ(RGB(0x20, 0x30, 0x80), PaintedAt(5, 2));
    EXPECT_EQ(RGB(0x20, 0x40, 0xC0), PaintedAt(9, 12));
    EXPECT_EQ(RGB(0x30, 0x50, 0xA0), PaintedAt(40, 20));
    // The message is sent directly, so the test does not depend on which window really has the
    // focus.
    dialog.SendMessage(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(caption->IsActive());
    COLORREF grey = PaintedAt(5, 2);
    // Grey means three equal channels. The active colour at this point, 20 30 80 in hexadecimal,
    // has three different ones.
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetRValue(grey), GetBValue(grey));
}

TEST_F(BitmapCaption, TheCaptionStripMovesTheWindowAndItsLeftSquareIsTheSystemMenu)
{
    // WM_NCHITTEST carries screen coordinates, so the client points are converted first. The
    // caption covers rows 0 to 23: y 10 lies inside it and y 40 below.
    CPoint inStrip(60, 10), inSquare(5, 10), below(60, 40);
    dialog.ClientToScreen(&inStrip);
    dialog.ClientToScreen(&inSquare);
    dialog.ClientToScreen(&below);
    EXPECT_EQ(HTCAPTION, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inStrip.x, inStrip.y)));
    EXPECT_EQ(HTSYSMENU, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inSquare.x, inSquare.y)));
    EXPECT_EQ(HTCLIENT, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(below.x, below.y)));
}

TEST_F(BitmapCaption, ASecondCaptionIsRefused)
{
    // The refusal leaves the first caption working, so its text can still be set.
    EXPECT_EQ(E_UNEXPECTED, dialog.EnableBitmapCaption(TRUE, TRUE, FALSE, TRUE, 1));
    EXPECT_EQ(S_OK, dialog.SetCaptionText("Title"));
}

TEST(BitmapCaptionWithoutImages, NothingHappensAndTheTextCannotBeSet)
{
    CTestResizeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
    // Missing images are not reported as an error. A caller learns of it from the null manager,
    // and must test for that before using it.
    EXPECT_EQ(S_OK, dialog.EnableBitmapCaption(TRUE, TRUE, FALSE, TRUE, 1));
    EXPECT_EQ(nullptr, dialog.GetCaptionManager());
    EXPECT_EQ(E_FAIL, dialog.SetCaptionText("Title"));
    dialog.DestroyWindow();
}

}  // namespace
