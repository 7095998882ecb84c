// Dialog backgrounds: the placement rules, the global gradient, pictures
// with a colour key, the header height, the gripper and the cache.
#include "KorUxTheme.h"
#include "TestDialogs.h"

#include "support/Canvas.h"

#include <gtest/gtest.h>

using Gdiplus::Rect;
using testsupport::Canvas;

namespace {

// Allows each colour channel to be off by 2, which absorbs the rounding of gradient steps.
bool Near(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) <= 2 && abs(GetGValue(a) - GetGValue(b)) <= 2 &&
           abs(GetBValue(a) - GetBValue(b)) <= 2;
}

struct PlacementCase
{
    int placement;
    Rect expected;
};

TEST(KorPlaceBackgroundBitmap, PlacesByTheTwentyRules)
{
    // A 20 x 10 picture in the area (10, 20, 200, 100).
    const Rect area(10, 20, 200, 100);
    // Right-aligned pictures start at 10 + 200 - 20 = 190 and bottom-aligned ones at 20 + 100 - 10
    // = 110. Centred ones start at 10 + (200 - 20) / 2 = 100 and 20 + (100 - 10) / 2 = 65. Picture
    // and area are both twice as wide as high, so the rules that keep the aspect fill the area
    // exactly here; the next test tells them apart.
    const PlacementCase cases[] = {
        {0, Rect(10, 20, 20, 10)},    {1, Rect(190, 20, 20, 10)},   {2, Rect(10, 110, 20, 10)},
        {3, Rect(190, 110, 20, 10)},  {4, Rect(10, 65, 20, 10)},    {5, Rect(190, 65, 20, 10)},
        {6, Rect(100, 20, 20, 10)},   {7, Rect(100, 110, 20, 10)},  {8, Rect(100, 65, 20, 10)},
        {9, Rect(10, 20, 200, 100)},  {10, Rect(10, 20, 20, 100)},  {11, Rect(190, 20, 20, 100)},
        {12, Rect(10, 20, 200, 10)},  {13, Rect(10, 110, 200, 10)}, {14, Rect(10, 20, 200, 100)},
        {15, Rect(10, 20, 200, 100)}, {16, Rect(10, 20, 200, 100)}, {17, Rect(10, 20, 200, 100)},
        {18, Rect(10, 20, 200, 100)}, {19, Rect(10, 20, 200, 100)},
    };
    for (const PlacementCase& c : cases) {
        Rect placed;
        ASSERT_TRUE(KorPlaceBackgroundBitmap(c.placement, area, 20, 10, placed)) << c.placement;
        EXPECT_TRUE(placed.Equals(c.expected))
            << c.placement << ": " << placed.X << "," << placed.Y << "," << placed.Width << "," << placed.Height;
    }
    Rect placed;
    // Rule 20 is the first one past the table and is refused.
    EXPECT_FALSE(KorPlaceBackgroundBitmap(20, area, 20, 10, placed));
}

TEST(KorPlaceBackgroundBitmap, TheAspectRulesRoundHalfUp)
{
    // A 30 x 20 picture: full height 50 gives width 75; full width 100 gives height 66.67 -> 67.
    const Rect area(0, 0, 100, 50);
    Rect placed;
    KorPlaceBackgroundBitmap(15, area, 30, 20, placed);
    EXPECT_TRUE(placed.Equals(Rect(0, 0, 75, 50)));
    KorPlaceBackgroundBitmap(16, area, 30, 20, placed);
    // The same 75 pixel width as in rule 15, but against the right edge: 100 - 75 = 25.
    EXPECT_TRUE(placed.Equals(Rect(25, 0, 75, 50)));
    KorPlaceBackgroundBitmap(17, area, 30, 20, placed);
    EXPECT_TRUE(placed.Equals(Rect(0, 0, 100, 67)));
    KorPlaceBackgroundBitmap(18, area, 30, 20, placed);
    // Aligned to the bottom, a picture taller than its area starts above it: 50 - 67 = -17.
    EXPECT_TRUE(placed.Equals(Rect(0, -17, 100, 67)));
    KorPlaceBackgroundBitmap(19, area, 30, 20, placed);
    // Centred, the offset is (100 - 75) / 2 = 12.5, and the half is dropped.
    EXPECT_TRUE(placed.Equals(Rect(12, 0, 75, 50)));
}

TEST(KorGripperSquares, SixSquaresInAStaircase)
{
    // The squares start at the given corner and are 4 pixels apart. Index 2 is two steps up, 47 -
    // 8 = 39, and index 5 two steps to the left, 97 - 8 = 89. A negative step mirrors the
    // staircase to the right, 2 + 8 = 10, and still climbs upwards.
    std::vector<Gdiplus::Point> squares = KorGripperSquares(Gdiplus::Point(97, 47), 4);
    ASSERT_EQ(6u, squares.size());
    EXPECT_TRUE(squares[2].Equals(Gdiplus::Point(97, 39)));
    EXPECT_TRUE(squares[5].Equals(Gdiplus::Point(89, 47)));
    EXPECT_TRUE(KorGripperSquares(Gdiplus::Point(2, 47), -4)[5].Equals(Gdiplus::Point(10, 47)));
}

class DialogBackground : public testing::Test
{
protected:
    void SetUp() override
    {
        // This style belongs to the one visual manager shared by the whole process, so TearDown
        // has to reset it or the gradient would reach later tests.
        CKORVisualManager::GetInstance()->m_BackgroundStyle.SetStandardGradient();
        ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
        dialog.GetClientRect(&client);
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        CKORVisualManager::GetInstance()->m_BackgroundStyle.InitStyle();
    }
    void Paint(Canvas& canvas) { dialog.GetBackgroundManager().PaintBackground(canvas.Dc()); }

    CTestResizeDialog dialog;
    CRect client;
};

TEST_F(DialogBackground, AWindowWithoutAnActiveStylePaintsTheGlobalGradient)
{
    Canvas canvas(client.Width(), client.Height());
    Paint(canvas);
    // The colours are COLORREF values, blue first. The first row has the start colour of the
    // gradient and the last row its end colour.
    EXPECT_TRUE(Near(0xFEFCFC, canvas.Pixel(client.Width() / 2, 0)));
    EXPECT_TRUE(Near(0xEEF3F4, canvas.Pixel(client.Width() / 2, client.Height() - 1)));
}

TEST_F(DialogBackground, APngWithTheMagentaKeyIsTransparentWhereItIsMagenta)
{
    // The key is an ARGB value, opaque magenta. The picture is placed at (10, 10), its left half
    // is magenta and its right half, from x 20 on, is blue.
    dialog.GetBackgroundManager().GetStyle().AddPngBitmap(IDP_TEST_HALF, 10, 10, 0xFFFF00FF);
    // Starts at -1, so a call that left the offset unset would be noticed.
    int offsetY = -1;
    EXPECT_EQ(10, dialog.GetBackgroundManager().GetHeaderHeight(&offsetY));
    EXPECT_EQ(10, offsetY);
    Canvas canvas(client.Width(), client.Height());
    Paint(canvas);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(25, 15));
    EXPECT_NE(RGB(255, 0, 255), canvas.Pixel(15, 15));
    // Row 30 lies below the picture. The gradient changes little over these 15 rows, so nearly
    // equal colours mean that it shows through the magenta half.
    EXPECT_TRUE(Near(canvas.Pixel(15, 15), canvas.Pixel(15, 30)));
}

TEST_F(DialogBackground, ResizingDropsTheCacheAndTheNextEraseRendersOnce)
{
    // Larger than the dialog, so it still holds the whole picture after the dialog has grown by 20
    // pixels.
    Canvas canvas(client.Width() + 50, client.Height() + 50);
    // Creating the dialog may already have rendered, so counting starts here. Two paints then cost
    // one rendering, and after the resize two more paints cost one more.
    dialog.renders = 0;
    Paint(canvas);
    Paint(canvas);
    EXPECT_EQ(1, dialog.renders);
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 20, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    Paint(canvas);
    Paint(canvas);
    EXPECT_EQ(2, dialog.renders);
}

TEST_F(DialogBackground, TheSizeableDialogDrawsItsGripperInTheLowerCorner)
{
    KorBackgroundStyle& own = dialog.GetBackgroundManager().GetStyle();
    // Activating the dialog's own style puts it in place of the global gradient. Over solid black
    // the gripper's colours can be compared exactly.
    own.m_bActive = true;
    own.m_nFillMode = KOR_FILL_SOLID;
    own.m_clrFirst = 0xFF000000;
    // The style was changed directly through its fields, so the cached pictures are dropped to let
    // the next paint use it.
    dialog.GetBackgroundManager().ResetBitmaps();
    Canvas canvas(client.Width(), client.Height());
    Paint(canvas);
    const int right = client.Width() - 1, bottom = client.Height() - 1;
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(right - 1, bottom - 1));
    EXPECT_EQ(RGB(0xB8, 0xB4, 0xA3), canvas.Pixel(right - 3, bottom - 3));
    // The lower left corner keeps the black fill, so the gripper is on the right side alone.
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(1, bottom - 1));
}

TEST(DialogBackgroundRightToLeft, TheGripperSitsInTheLowerLeftCorner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(WS_EX_RTLREADING, AfxRegisterWndClass(0), "", WS_POPUP | WS_THICKFRAME, 0, 0, 100, 50,
                               nullptr, nullptr));
    CKorDlgBackgroundMgr manager(&owner, true);
    // The fill mode is left at its default, which with this first colour gives black at the corner
    // without a gripper.
    manager.GetStyle().m_bActive = true;
    manager.GetStyle().m_clrFirst = 0xFF000000;
    manager.Setup();
    Canvas canvas(100, 50);
    {
        // The block ends the Graphics object before the pixels are read, so no drawing is still
        // pending. The same goes for the hook test below.
        Gdiplus::Graphics graphics(canvas.Dc());
        EXPECT_TRUE(manager.DrawBackground(graphics, Rect(0, 0, 100, 50)));
    }
    // In the 100 by 50 area the white gripper pixel is now at x 2, and the opposite corner stays
    // black.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 48));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(98, 48));
    owner.DestroyWindow();
}

bool g_topCalled = false;
bool RefuseTop(void*, Gdiplus::Graphics&, const Rect&)
{
    g_topCalled = true;
    return false;
}

TEST(DialogBackgroundHooks, AHookAnsweringFalseSuppressesThePictures)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr));
    CKorDlgBackgroundMgr manager(&owner, false);
    manager.GetStyle().AddPngBitmap(IDP_TEST_HALF, 0, 0, KOR_NO_COLOUR_KEY);
    // The hook must be set before DrawBackground runs. The other three stay null, so the lack of a
    // picture comes from this one's answer.
    manager.SetHooks(nullptr, &RefuseTop, nullptr, nullptr);
    manager.Setup();
    Canvas canvas(60, 40);
    {
        Gdiplus::Graphics graphics(canvas.Dc());
        manager.DrawBackground(graphics, Rect(0, 0, 60, 40));
    }
    EXPECT_TRUE(g_topCalled);
    // The picture starts at (0, 0) and its blue half at x 10, so this point would be blue if it
    // had been drawn.
    EXPECT_NE(RGB(0, 0, 255), canvas.Pixel(15, 5));
    owner.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(DialogBackground, AChildPaintsTheDialogsBackgroundAtItsOwnPlace)
{
    dialog.GetBackgroundManager().GetStyle().AddPngBitmap(IDP_TEST_HALF, 100, 40, KOR_NO_COLOUR_KEY);
    // The child sits 5 pixels left of and above the picture, so a background drawn without the
    // shift by the child's position would put the colours in the wrong place.
    HWND hChild = CreateWindowA("STATIC", "", WS_CHILD, 95, 35, 30, 20, dialog.m_hWnd, nullptr, nullptr, nullptr);
    Canvas canvas(30, 20);
    EXPECT_EQ(S_OK, KorDrawParentBackgroundHdc(hChild, canvas.Dc()));
    // The picture's magenta half starts at (5, 5) of the child, its blue half at (15, 5).
    EXPECT_EQ(RGB(255, 0, 255), canvas.Pixel(6, 6));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(16, 6));
    // This point lies before the picture, where the dialog's own background must show.
    EXPECT_NE(RGB(255, 0, 255), canvas.Pixel(3, 3));
}

}  // namespace
