// The skin button: loading skins, the state pictures it paints, overlays,
// nine cells, blinking, choices and the text-only look.
#include "KORSkinButton.h"
#include "TestParent.h"
#include "res/TestResourceIds.h"

#include <gtest/gtest.h>

using namespace Gdiplus;

namespace {

// An opaque colour that the asserted skin pixels do not have. Where it is still found, the button
// painted nothing.
const ARGB SENTINEL = 0xFF102030;

class SkinButton : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 50), &parent, 100));
    }
    // Paints the button in a state into a fresh picture and answers the pixel.
    ARGB PaintedAt(int x, int y, UINT state = 0)
    {
        // Calls the drawing method directly, so no screen is involved and the test chooses the
        // ODS_ state itself.
        CRect client;
        button.GetClientRect(&client);
        Bitmap picture(client.Width(), client.Height(), PixelFormat32bppARGB);
        {
            // The inner block ends the Graphics before GetPixel reads the picture it was drawing
            // on.
            Graphics graphics(&picture);
            graphics.Clear(Color(SENTINEL));
            button.OnDrawItem(graphics, Rect(0, 0, client.Width(), client.Height()), 0, ODA_DRAWENTIRE, state, 0);
        }
        Color colour;
        picture.GetPixel(x, y, &colour);
        return colour.GetValue();
    }
    CSize Size() const
    {
        CRect rect;
        button.GetWindowRect(&rect);
        return rect.Size();
    }

    CTestParent parent;
    CKORSkinButton button;
};

TEST_F(SkinButton, SubclassingMakesTheButtonOwnerDrawnAndTransparent)
{
    // The low four bits hold the button type. It was created as BS_PUSHBUTTON, so attaching must
    // have replaced it.
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x0F);
    EXPECT_TRUE(button.GetExStyle() & WS_EX_TRANSPARENT);
}

TEST_F(SkinButton, ANinetyPixelSkinHasThirtyPixelStatesAndPlacementOneSizesTheButton)
{
    button.LoadSkin(0, IDP_TEST_SKIN, 1);
    // The 90 pixels hold the states side by side, 30 each, and pressed starts at 60.
    EXPECT_TRUE(button.GetState(KOR_SKIN_PRESSED).geometry.source.Equals(Rect(60, 0, 30, 20)));
    EXPECT_EQ(CSize(30, 20), Size());
    EXPECT_TRUE(button.GetState(KOR_SKIN_HOT).geometry.textRect.Equals(Rect(3, 5, 15, 12)));
    // The focus frame lies 4 pixels inside the 30 by 20 picture: 30 - 8 = 22 and 20 - 8 = 12.
    EXPECT_TRUE(button.GetState(KOR_SKIN_HOT).geometry.focusRect.Equals(Rect(4, 4, 22, 12)));
}

TEST_F(SkinButton, EachStatePaintsItsPartOfTheSkin)
{
    // The caption is switched off so that no letter covers the pixel being read.
    button.m_bShowText = false;
    button.LoadSkin(0, IDP_TEST_SKIN, 1);
    EXPECT_EQ(0xFFFF0000, PaintedAt(10, 10));
    EXPECT_EQ(0xFF0000FF, PaintedAt(10, 10, ODS_SELECTED));
    EXPECT_EQ(SENTINEL, PaintedAt(0, 0));  // the magenta pixel is transparent
    ARGB disabled = PaintedAt(10, 10, ODS_DISABLED);
    Color grey(disabled);
    EXPECT_EQ(grey.GetR(), grey.GetG());
    EXPECT_EQ(grey.GetR(), grey.GetB());
    // Hovering is not an ODS_ flag: the button remembers it from the mouse messages, so the same
    // state 0 now paints green.
    button.SendMessage(WM_MOUSEHOVER);
    EXPECT_TRUE(button.IsHot());
    EXPECT_EQ(0xFF00FF00, PaintedAt(10, 10));
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(0xFFFF0000, PaintedAt(10, 10));
}

TEST_F(SkinButton, ACheckedToggleButtonPaintsThePressedPicture)
{
    button.m_bShowText = false;
    button.m_bToggleMode = true;
    button.LoadSkin(0, IDP_TEST_SKIN, 1);
    // A click comes to the parent as WM_COMMAND. The button must learn of it from there to toggle,
    // and the parent must still count it once.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_TRUE(button.m_bChecked);
    EXPECT_EQ(0xFF0000FF, PaintedAt(10, 10));
    EXPECT_EQ(1u, parent.commands.size());
}

TEST_F(SkinButton, ABitmapSkinPaintsLikeThePng)
{
    button.m_bShowText = false;
    button.LoadSkin(0, IDB_TEST_SKIN, 1, RT_BITMAP, RT_BITMAP);
    EXPECT_EQ(0xFFFF0000, PaintedAt(10, 10));
    EXPECT_EQ(0xFF0000FF, PaintedAt(10, 10, ODS_SELECTED));
}

TEST_F(SkinButton, TheOverlayOfEachStateIsDrawnAtItsCentre)
{
    button.m_bShowText = false;
    button.LoadSkin(IDP_TEST_OVERLAY, IDP_TEST_SKIN, 1);
    // (15, 10) is the middle of the 30 by 20 picture and shows the overlay. (5, 10) lies outside
    // it and still shows the skin.
    EXPECT_EQ(0xFFFFFF00, PaintedAt(15, 10));
    EXPECT_EQ(0xFFFF0000, PaintedAt(5, 10));
    EXPECT_EQ(0xFFFFFFFF, PaintedAt(15, 10, ODS_SELECTED));
}

TEST_F(SkinButton, ANewSkinWithoutAnOverlayDropsTheOldOne)
{
    button.m_bShowText = false;
    button.LoadSkin(IDP_TEST_OVERLAY, IDP_TEST_SKIN, 1);
    // An overlay ID of 0 must remove the earlier overlay in each state, so the middle shows the
    // plain skin again.
    button.LoadSkin(0, IDP_TEST_SKIN, 1);
    EXPECT_EQ(0xFFFF0000, PaintedAt(15, 10));
    EXPECT_EQ(0xFF0000FF, PaintedAt(15, 10, ODS_SELECTED));
}

TEST_F(SkinButton, NineCellsStretchTheSkinToTheButton)
{
    button.m_bShowText = false;
    button.LoadSkin(0, IDP_TEST_SKIN, 7);
    // Here the button keeps its size and the picture is stretched to it, the reverse of placement
    // 1.
    EXPECT_EQ(CSize(100, 40), Size());
    EXPECT_EQ(100u, button.GetState(KOR_SKIN_NORMAL).pPicture->GetWidth());
    EXPECT_EQ(0xFFFF0000, PaintedAt(50, 20));
    EXPECT_EQ(0xFFFF0000, PaintedAt(95, 35));
    // The size change alone must rebuild the state pictures; the skin is not loaded again.
    button.SetWindowPos(nullptr, 0, 0, 150, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(150u, button.GetState(KOR_SKIN_NORMAL).pPicture->GetWidth());
    EXPECT_EQ(30u, button.GetState(KOR_SKIN_NORMAL).pPicture->GetHeight());
}

TEST_F(SkinButton, PlacementTwelvePaintsOnlyTheParentsBackground)
{
    button.LoadSkin(0, IDP_TEST_SKIN, 12);
    EXPECT_EQ(SENTINEL, PaintedAt(10, 10));
}

TEST_F(SkinButton, BlinkingAlternatesAndStoppingReloadsTheBitmapSkin)
{
    button.m_bShowText = false;
    button.LoadSkin(0, IDB_TEST_SKIN, 1, RT_BITMAP, RT_BITMAP);
    // Phase 0 means not blinking; 1 and 2 are the two looks that the timer alternates between.
    button.StartBlinking();
    EXPECT_EQ(1, button.GetBlinkPhase());
    const ARGB blinkNormal = PaintedAt(10, 10);
    EXPECT_NE(0xFFFF0000, blinkNormal);
    // The tick is sent by hand, so the test need not wait for the timer.
    button.SendMessage(WM_TIMER, 42);
    EXPECT_EQ(2, button.GetBlinkPhase());
    EXPECT_NE(blinkNormal, PaintedAt(10, 10));
    button.StopBlinking();
    EXPECT_EQ(0, button.GetBlinkPhase());
    EXPECT_EQ(0xFFFF0000, PaintedAt(10, 10));
}

TEST_F(SkinButton, AChoiceBeyondTheListFailsWithoutNotification)
{
    button.m_Choices = {{"First", 1}, {"Second", 2}};
    // The index counts from 0, so 2 is the first one beyond a list of two. The call must leave
    // without telling the parent.
    EXPECT_FALSE(button.SelectChoice(2));
    EXPECT_TRUE(parent.notifications.empty());
    EXPECT_TRUE(button.SelectChoice(1));
    CString caption;
    button.GetWindowText(caption);
    EXPECT_EQ(CString("Second"), caption);
    EXPECT_EQ(1, button.m_nSelectedChoice);
    ASSERT_EQ(1u, parent.notifications.size());
    EXPECT_EQ(static_cast<UINT>(NM_CLICK), parent.notifications[0]);
}

TEST_F(SkinButton, DefaultTextColoursOfTheLinkLook)
{
    // Three times 0xFFFFFF does not give white text but the default colours: black, one blue for
    // both hot and pressed, and light grey for disabled.
    button.SetTextColors(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(0xFF000000, button.GetState(KOR_SKIN_NORMAL).textColour);
    EXPECT_EQ(0xFF0000CD, button.GetState(KOR_SKIN_HOT).textColour);
    EXPECT_EQ(0xFF0000CD, button.GetState(KOR_SKIN_PRESSED).textColour);
    EXPECT_EQ(0xFFD3D3D3, button.GetState(KOR_SKIN_DISABLED).textColour);
    EXPECT_FALSE(button.m_bFocusMark);
    EXPECT_NE(nullptr, button.m_hCursor);
    // The caption is drawn in its colour over the parent's background.
    button.SetWindowText("MMMMMMMM");
    CRect client;
    button.GetClientRect(&client);
    Bitmap picture(client.Width(), client.Height(), PixelFormat32bppARGB);
    {
        Graphics graphics(&picture);
        // White instead of the sentinel, whose parts 0x10, 0x20 and 0x30 would all count as dark
        // below.
        graphics.Clear(Color(0xFFFFFFFF));
        button.OnDrawItem(graphics, Rect(0, 0, client.Width(), client.Height()), 0, ODA_DRAWENTIRE, 0, 0);
    }
    int dark = 0;
    for (int x = 0; x < client.Width(); ++x) {
        for (int y = 0; y < client.Height(); ++y) {
            Color colour;
            picture.GetPixel(x, y, &colour);
            // Smoothed letter edges are lighter, so only pixels with all three parts under 0x60
            // count. How many there are depends on the font, hence the loose limit.
            dark += colour.GetR() < 0x60 && colour.GetG() < 0x60 && colour.GetB() < 0x60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);
}

TEST_F(SkinButton, ClickOnPressReportsTheClickAtButtonDown)
{
    button.m_bClickOnPress = true;
    // The message is built by hand because SendMessage would bypass PreTranslateMessage. TRUE
    // means that it was consumed, and no button-up is needed for the click.
    MSG msg = {button.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)};
    EXPECT_TRUE(button.PreTranslateMessage(&msg));
    ASSERT_EQ(1u, parent.commands.size());
    EXPECT_EQ(MAKEWPARAM(100, BN_CLICKED), parent.commands[0]);
}

}  // namespace
