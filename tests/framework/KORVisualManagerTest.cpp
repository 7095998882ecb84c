// The framework's visual manager: its colours, drawing overrides and caption settings.
#include "KORVisualManager.h"

#include "support/Canvas.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::Canvas;

namespace {

// Both SamePictures loops run to these bounds, so a canvas handed to it must be at least 80 by 40
// pixels.
const int W = 80, H = 40;

// Stops at the first differing pixel and demands exact equality, with no tolerance for rounding.
// Drawing outside the W by H area goes unnoticed.
bool SamePictures(const Canvas& a, const Canvas& b)
{
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
        }
    }
    return true;
}

// Draws with a fresh framework manager and with the base manager and compares.
bool DrawsLikeTheBase(const std::function<void(CBCGVisualManager&, CDC&)>& draw)
{
    // Both managers are built anew on every call, so a colour set in one comparison cannot leak
    // into the next. They draw on separate canvases that start out alike, which leaves the drawing
    // itself as the one possible source of a difference.
    CKORVisualManager own;
    CBCGVisualManagerVS2005 base;
    Canvas ownPicture(W, H), basePicture(W, H);
    draw(own, *CDC::FromHandle(ownPicture.Dc()));
    draw(base, *CDC::FromHandle(basePicture.Dc()));
    return SamePictures(ownPicture, basePicture);
}

// Runs the overrides one after another on a manager whose colours were left alone. The bars, the
// group and the task are shared by the comparisons, and the drawing callback runs twice per
// comparison, first with the framework manager and then with the base.
TEST(CKORVisualManager, WithNoColourSetTheOverridesDrawLikeTheBase)
{
    const CRect all(0, 0, W, H);
    CBCGToolBar toolBar;
    CBCGToolBar verticalBar;
    // Unlike the first toolbar, this one is marked as vertical, so the bar fill is compared for
    // both orientations.
    verticalBar.m_bHorizontal = FALSE;
    CBCGPopupMenuBar menuBar;
    CBCGTasksGroup group(nullptr, "Group", FALSE);
    // The group is built without a pane that could lay it out, so its rectangle is set by hand,
    // and so is that of the task. The task's rectangle, from (5, 5) to (80, 25), lies inside the
    // group's.
    group.m_rect = CRect(0, 0, W, 25);
    CBCGTask task(&group, "Task", -1, 1);
    task.m_rect = CRect(5, 5, W, 25);
    EXPECT_TRUE(
        DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillBarBackground(&dc, &toolBar, all, all); }));
    EXPECT_TRUE(
        DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillBarBackground(&dc, &verticalBar, all, all); }));
    EXPECT_TRUE(
        DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillBarBackground(&dc, &menuBar, all, all); }));
    EXPECT_TRUE(
        DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillHeaderCtrlBackground(nullptr, &dc, all); }));
    EXPECT_TRUE(DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) {
        // The rectangle is built inside the callback because the callback runs twice. The second
        // manager then starts from the same values, whatever the first call did to its rectangle.
        CRect rect(2, 2, 60, 30);
        m.OnDrawHeaderCtrlBorder(nullptr, &dc, rect, FALSE, FALSE);
    }));
    EXPECT_TRUE(DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillTasksPaneBackground(&dc, all); }));
    EXPECT_TRUE(DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnFillTasksGroupInterior(&dc, all, TRUE); }));
    EXPECT_TRUE(
        DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnDrawTasksGroupAreaBorder(&dc, all, FALSE); }));
    EXPECT_TRUE(DrawsLikeTheBase([&](CBCGVisualManager& m, CDC& dc) { m.OnDrawTask(&dc, &task, nullptr, TRUE); }));
}

// Draws two kinds of bar and a header with one manager. The toolbar and the header must take the
// set colours, while a plain control bar must still match the base pixel for pixel, although the
// toolbar colours are set on the same manager.
TEST(CKORVisualManager, SetColoursReplaceTheBasesForTheirDrawingOnly)
{
    CKORVisualManager manager;
    // Both ends of the gradient get the same colour, so the bar comes out flat and its pixels can
    // be compared exactly, wherever they lie.
    manager.m_clrToolBarGradient1 = RGB(10, 20, 30);
    manager.m_clrToolBarGradient2 = RGB(10, 20, 30);
    manager.m_clrHeaderBack = RGB(90, 80, 70);
    CBCGToolBar toolBar;
    CBCGControlBar plainBar;
    Canvas bar(W, H), header(W, H), plain(W, H), basePlain(W, H);
    const CRect all(0, 0, W, H);
    manager.OnFillBarBackground(CDC::FromHandle(bar.Dc()), &toolBar, all, all);
    manager.OnFillHeaderCtrlBackground(nullptr, CDC::FromHandle(header.Dc()), all);
    manager.OnFillBarBackground(CDC::FromHandle(plain.Dc()), &plainBar, all, all);
    CBCGVisualManagerVS2005 base;
    base.OnFillBarBackground(CDC::FromHandle(basePlain.Dc()), &plainBar, all, all);
    // The two points lie near opposite corners, so a fill that covers just part of the bar fails
    // here.
    EXPECT_EQ(RGB(10, 20, 30), bar.Pixel(5, 5));
    EXPECT_EQ(RGB(10, 20, 30), bar.Pixel(70, 35));
    EXPECT_EQ(RGB(90, 80, 70), header.Pixel(40, 20));
    EXPECT_TRUE(SamePictures(plain, basePlain));
}

// The left edge takes the second colour, the right and bottom edges the first. With a width of 2
// on an 80 by 40 area this means columns 0 and 1 on the left, columns 79 and 78 on the right and
// row 38 at the bottom, while column 2 and row 37 stay white.
TEST(CKORVisualManager, AGroupBorderWidthOfTwoDrawsTwoNestedRectangles)
{
    CKORVisualManager manager;
    manager.m_clrGroupNormal1 = RGB(200, 0, 0);
    manager.m_clrGroupNormal2 = RGB(0, 0, 200);
    manager.m_nGroupBorderWidth = 2;
    Canvas canvas(W, H);
    manager.OnDrawTasksGroupAreaBorder(CDC::FromHandle(canvas.Dc()), CRect(0, 0, W, H), FALSE);
    EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(0, 20));
    EXPECT_EQ(RGB(0, 0, 200), canvas.Pixel(1, 20));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 20));
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(W - 1, 20));
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(W - 2, 20));
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(40, H - 2));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(40, H - 3));

    // With -1 the border on the left is one pixel deep again: column 0 is painted and column 1
    // stays white. The test leaves the exact colour open and merely requires that it is not white,
    // although both group colours are still set.
    manager.m_nGroupBorderWidth = -1;
    Canvas base(W, H);
    manager.OnDrawTasksGroupAreaBorder(CDC::FromHandle(base.Dc()), CRect(0, 0, W, H), FALSE);
    EXPECT_EQ(RGB(255, 255, 255), base.Pixel(1, 20));
    EXPECT_NE(RGB(255, 255, 255), base.Pixel(0, 20));
}

// The gradient runs upwards from the first colour to the second: row 0 is the light one, and row
// 25, the last of the 26 caption rows, is black.
TEST(CKORVisualManager, TheOwnGroupCaptionIsAVerticalGradientWithACutCorner)
{
    CKORVisualManager manager;
    manager.m_clrGroupNormal1 = RGB(0, 0, 0);
    manager.m_clrGroupNormal2 = RGB(250, 250, 250);
    CBCGTasksGroup group(nullptr, "", FALSE);
    group.m_rect = CRect(0, 0, W, 26);
    // The canvas starts out green because no step between black and light grey is green. A pixel
    // that is still green was therefore not painted, which is how the cut corner at (0, 0) shows.
    Canvas canvas(W, H, RGB(0, 255, 0));
    manager.OnDrawTasksGroupCaption(CDC::FromHandle(canvas.Dc()), &group);
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(0, 0));
    EXPECT_EQ(RGB(250, 250, 250), canvas.Pixel(40, 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(40, 25));
    // Between the ends just the direction is checked, so the rounding of single gradient steps
    // does not matter.
    EXPECT_GT(GetRValue(canvas.Pixel(40, 5)), GetRValue(canvas.Pixel(40, 20)));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(40, 30));
}

// The edit control is disabled and read-only at once, so this settles which state wins: disabled
// comes first, for the background, the text and the brush.
TEST(CKORVisualManager, ADisabledReadOnlyEditTakesTheDisabledColours)
{
    CKORVisualManager manager;
    manager.SetEditBackColor(KOR_EDIT_DISABLED, RGB(1, 2, 3));
    manager.SetEditBackColor(KOR_EDIT_READONLY, RGB(4, 5, 6));
    // The colours are looked up by window handle, so the test needs a real edit control. It is
    // never shown, and both states are given as styles at creation.
    HWND hEdit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_DISABLED | ES_READONLY, 0, 0, 50, 20, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(nullptr, hEdit);
    EXPECT_EQ(RGB(1, 2, 3), manager.GetEditBackColorFor(hEdit));
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), manager.GetEditTextColor(hEdit));
    // The structure starts zeroed, so a failed GetObjectA would leave the colour at 0 and the
    // comparison below would fail instead of passing by chance.
    LOGBRUSH brush = {};
    GetObjectA(manager.GetEditBrush(hEdit), sizeof(brush), &brush);
    EXPECT_EQ(RGB(1, 2, 3), brush.lbColor);
    // Enabling the control leaves ES_READONLY in place, so the read-only colour takes over. The
    // answer follows the state of the window at the time of the call.
    EnableWindow(hEdit, TRUE);
    EXPECT_EQ(RGB(4, 5, 6), manager.GetEditBackColorFor(hEdit));
    DestroyWindow(hEdit);
    // Without a window the lookup falls back to the system's window colour.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), manager.GetEditBackColorFor(nullptr));
    EXPECT_EQ(0u, manager.GetEditBackColor(3));
}

TEST(CKORVisualManager, ColoursAndDefaults)
{
    CKORVisualManager manager;
    // A COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the two outer bytes
    // change places and full alpha is added: red FC, green FC and blue FE become FF FC FC FE.
    EXPECT_EQ(0xFFFCFCFEu, CKORVisualManager::ToArgb(0x00FEFCFC));
    EXPECT_EQ(28063u, manager.GetButtonSkinId());
    manager.m_nButtonSkinId = 168;
    EXPECT_EQ(168u, manager.GetButtonSkinId());
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), manager.GetWindowColor());
    EXPECT_EQ(0, manager.GetDialogBitmapHeight());
    EXPECT_TRUE(manager.AreToolTipsOn());
    LOGBRUSH plain = {};
    GetObjectA(manager.GetPlainBackgroundBrush(), sizeof(plain), &plain);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), plain.lbColor);
}

TEST(CKORVisualManager, TheStandardGradientGivesThePlainBrushItsFirstColour)
{
    CKORVisualManager manager;
    manager.m_BackgroundStyle.SetStandardGradient();
    LOGBRUSH plain = {};
    GetObjectA(manager.GetPlainBackgroundBrush(), sizeof(plain), &plain);
    // As a COLORREF this is red FC, green FC and blue FE. The style was set before the brush was
    // first asked for, so a change of style after that is not covered.
    EXPECT_EQ(0xFEFCFCu, plain.lbColor);
}

// Fonts are compared by pointer. Asking for the main font again after the dialog font must give
// the same object, so fetching one variant does not replace the other's font.
TEST(CKORVisualManager, EachVariantKeepsItsOwnCaptionFont)
{
    CKORVisualManager manager;
    CFont* main = manager.GetCaptionFont(KOR_CAPTION_MAIN);
    CFont* dialog = manager.GetCaptionFont(KOR_CAPTION_DIALOG);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(main, manager.GetCaptionFont(KOR_CAPTION_MAIN));
    EXPECT_EQ(dialog, manager.GetCaptionFont(KOR_CAPTION_DIALOG));
    EXPECT_NE(main, dialog);
    LOGFONT logFont = {};
    main->GetObject(sizeof(logFont), &logFont);
    // A positive lfHeight is the height of the character cell; a negative one would mean the
    // height of the characters without internal leading.
    EXPECT_EQ(12, logFont.lfHeight);
    EXPECT_EQ(FW_BOLD, logFont.lfWeight);
}

// The hook is a plain function pointer and cannot capture a local variable, so it reports through
// this global. Nothing sets it back, so another test that relied on it would have to clear it
// first.
bool g_hookCalled = false;
bool RefusingHook(void*, Gdiplus::Graphics&, const Gdiplus::Rect&)
{
    g_hookCalled = true;
    return false;
}

TEST(CKORVisualManager, BorderLinesRunAlongTheSidesAndTheBottomOfADialog)
{
    CKORVisualManager manager;
    manager.m_bSkinnedFrame[KOR_CAPTION_DIALOG] = true;
    manager.m_nBorderLines[KOR_CAPTION_DIALOG] = 2;
    manager.m_clrBorder[KOR_CAPTION_DIALOG] = RGB(255, 0, 0);
    Canvas canvas(20, 10);
    {
        // The Graphics object lives in a block of its own, so it is destroyed, and its drawing
        // completed, before pixels are read from the canvas.
        Gdiplus::Graphics graphics(canvas.Dc());
        EXPECT_TRUE(manager.DrawBorderLines(graphics, Gdiplus::Rect(0, 0, 20, 10), KOR_CAPTION_DIALOG));
        // The hook is set after the dialog's lines were drawn, so the first call shows the
        // built-in drawing and the second shows that the hook's false becomes the result.
        manager.m_pfnBorderHook = &RefusingHook;
        EXPECT_FALSE(manager.DrawBorderLines(graphics, Gdiplus::Rect(0, 0, 20, 10), KOR_CAPTION_MAIN));
    }
    EXPECT_TRUE(g_hookCalled);
    // With two lines on a 20 by 10 area the red columns are 0 and 1 on the left and 18 and 19 on
    // the right, and row 9 is red at the bottom. Column 2 and the middle stay white.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(0, 5));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(1, 5));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(18, 5));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(19, 5));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(10, 9));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(10, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 5));
}

}  // namespace
