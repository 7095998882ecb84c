// The window utilities: texts cut to a width, moving and hiding children,
// edit tests, unchanged texts and unsorted combo boxes.
#include "KorLabelGeometry.h"
#include "KorWindowUtils.h"
#include "TestParent.h"

#include <gtest/gtest.h>

namespace {

// Texts are measured and real child windows are moved, hidden, changed and created again, then
// read back through the Windows API. The fixture holds a parent window, creates small children on
// it and reports their places in the parent's client coordinates. The tests of label and gradient
// bands at the end need no window: they check plain arithmetic.
TEST(KorFitTextWithEllipsis, AFittingTextStaysAndALongOneEndsInDots)
{
    // A memory device context with a selected font is enough for measuring; nothing is drawn.
    HDC hDC = CreateCompatibleDC(nullptr);
    SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
    CDC* pDC = CDC::FromHandle(hDC);
    CString fits = "Short";
    EXPECT_TRUE(KorFitTextWithEllipsis(pDC, fits, CRect(0, 0, 200, 20)));
    EXPECT_EQ(CString("Short"), fits);
    CString longText = "A rather long text that will not fit";
    // The width is taken from the expected result in the current font, plus 2 spare pixels, so the
    // test holds whatever font the system uses.
    const int width = pDC->GetTextExtent("A rather...").cx + 2;
    EXPECT_TRUE(KorFitTextWithEllipsis(pDC, longText, CRect(0, 0, width, 20)));
    EXPECT_EQ(CString("A rather..."), longText);
    CString narrow = "Wide";
    // If no shortened form fits, the function returns false and leaves the text as it was.
    EXPECT_FALSE(KorFitTextWithEllipsis(pDC, narrow, CRect(0, 0, 3, 20)));
    EXPECT_EQ(CString("Wide"), narrow);
    DeleteDC(hDC);
}

class Children : public testing::Test
{
protected:
    // For a child window the menu argument of CreateWindow carries the control's id, hence the
    // casts.
    HWND Child(int x, int y, int id, LPCSTR cls = "STATIC", DWORD style = 0)
    {
        return CreateWindowA(cls, "", WS_CHILD | style, x, y, 20, 10, parent.m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // GetWindowRect gives screen coordinates; they are converted so that they compare directly
    // with the values passed to Child.
    CRect Rect(HWND hWnd) const
    {
        CRect rect;
        GetWindowRect(hWnd, &rect);
        parent.ScreenToClient(&rect);
        return rect;
    }
    CTestParent parent;
};

// The line is at 20 and the shift is 30, so the child at 50 moves to 80 and the one at 5 stays,
// while the window grows by the same 30. With the last argument set, the second call moves the
// child above the line instead, from 5 to 15.
TEST_F(Children, ShiftingMovesTheChildrenBelowAndGrowsTheWindow)
{
    HWND above = Child(5, 5, 1), below = Child(5, 50, 2);
    CRect before;
    parent.GetWindowRect(&before);
    KorShiftChildWindows(&parent, 30, 20, TRUE);
    EXPECT_EQ(5, Rect(above).top);
    EXPECT_EQ(80, Rect(below).top);
    CRect after;
    parent.GetWindowRect(&after);
    EXPECT_EQ(before.Height() + 30, after.Height());
    KorShiftChildWindows(&parent, 10, 20, FALSE, TRUE);
    EXPECT_EQ(15, Rect(above).top);
    EXPECT_EQ(80, Rect(below).top);
}

// The window grows only together with a child that moves, even though growing is asked for.
TEST_F(Children, NoChildBelowTheLineLeavesTheWindowAsItIs)
{
    Child(5, 5, 1);
    CRect before;
    parent.GetWindowRect(&before);
    KorShiftChildWindows(&parent, 30, 100, TRUE);
    CRect after;
    parent.GetWindowRect(&after);
    EXPECT_EQ(before, after);
}

TEST_F(Children, HidingTakesTheChildrenWhoseCornerLiesInTheRectangle)
{
    HWND inside = Child(10, 10, 1, "STATIC", WS_VISIBLE), outside = Child(60, 10, 2, "STATIC", WS_VISIBLE);
    KorHideChildrenInRect(&parent, CRect(0, 0, 50, 50));
    // The style bit is read because IsWindowVisible also depends on the parents being visible.
    EXPECT_FALSE(GetWindowLongA(inside, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(outside, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(Children, EditsAreKnownByTheirClass)
{
    EXPECT_TRUE(KorIsEditWindow(Child(0, 0, 1, "Edit")));
    EXPECT_TRUE(KorIsEditWindow(Child(0, 0, 2, "EDIT")));
    EXPECT_FALSE(KorIsEditWindow(Child(0, 0, 3, "Static")));
}

// The result tells whether the control exists, not whether its text was changed: setting the same
// text again still succeeds, and only the unknown id 99 fails.
TEST_F(Children, ATextIsSetOnlyWhenItChanged)
{
    Child(0, 0, 7);
    EXPECT_TRUE(KorSetDlgItemTextIfChanged("First", &parent, 7));
    char text[32] = {};
    GetDlgItemTextA(parent.m_hWnd, 7, text, sizeof(text));
    EXPECT_STREQ("First", text);
    EXPECT_TRUE(KorSetDlgItemTextIfChanged("First", &parent, 7));
    EXPECT_FALSE(KorSetDlgItemTextIfChanged("First", &parent, 99));
}

// A combo box keeps its sorting from creation, so the window has to be replaced. The same object
// then holds the new window with the old id and place. Adding b before a proves that the order of
// insertion is kept.
TEST_F(Children, ASortedComboBoxIsMadeAgainUnsorted)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 20, 110, 120), &parent, 42));
    KorRecreateWithoutSort(combo, &parent);
    EXPECT_FALSE(combo.GetStyle() & CBS_SORT);
    EXPECT_EQ(42, combo.GetDlgCtrlID());
    EXPECT_EQ(10, Rect(combo.m_hWnd).left);
    combo.AddString("b");
    combo.AddString("a");
    CString first;
    combo.GetLBText(0, first);
    EXPECT_EQ(CString("b"), first);
}

TEST_F(Children, ANotifyingStaticIsMadeAgainWithoutNotifyingInItsPlace)
{
    // A static keeps the font it is given, as a dialog does.
    CStatic dialog;
    ASSERT_TRUE(dialog.Create("", WS_CHILD, CRect(0, 0, 300, 200), &parent, 7));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Tahoma"));
    dialog.SetFont(&font, FALSE);
    // The label is created between two siblings so that its place in their order can be checked
    // afterwards.
    CStatic before, label, after;
    ASSERT_TRUE(before.Create("", WS_CHILD, CRect(5, 5, 25, 15), &dialog, 1));
    ASSERT_TRUE(label.Create("Scheduler:", WS_CHILD | SS_NOTIFY, CRect(10, 20, 110, 40), &dialog, 42));
    ASSERT_TRUE(after.Create("", WS_CHILD, CRect(5, 50, 25, 60), &dialog, 3));

    KorRecreateWithoutNotify(label, &dialog);
    EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(42, label.GetDlgCtrlID());
    CRect rect;
    label.GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    EXPECT_EQ(CRect(10, 20, 110, 40), rect);
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(CString("Scheduler:"), text);
    // The new window must be given the same font handle, since a fresh control does not take over
    // the old one's font.
    EXPECT_EQ(font.GetSafeHandle(), reinterpret_cast<HGDIOBJ>(label.SendMessage(WM_GETFONT)));
    // Dialogs walk the controls in sibling order, so the new label has to sit directly between its
    // old neighbours.
    EXPECT_EQ(label.m_hWnd, ::GetWindow(before.m_hWnd, GW_HWNDNEXT)) << "the tab order stays";
    EXPECT_EQ(after.m_hWnd, ::GetWindow(label.m_hWnd, GW_HWNDNEXT));
}

TEST(KorLabelGradientBands, TheBandsOfEachMode)
{
    // Modes 2 and 4 place the band at the bottom and the top, and a thickness of 20 is cut to the
    // height of 10. Mode 3 centres it, (30 - 2) / 2 = 14, and leaves out the 40 pixels of text.
    // Centred text leaves (100 - 40) / 2 = 30 on each side, and the right band is reversed unless
    // the last argument is 1. Mode 1 fills the label, mode 0 gives no band.
    auto bands = KorLabelGradientBands(2, 100, 10, 20, 0, SS_LEFT, 0);
    ASSERT_EQ(1u, bands.size());
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(0, 0, 100, 10)));
    bands = KorLabelGradientBands(2, 100, 30, 4, 0, SS_LEFT, 0);
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(0, 26, 100, 4)));
    bands = KorLabelGradientBands(4, 100, 30, 4, 0, SS_LEFT, 0);
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(0, 0, 100, 4)));
    bands = KorLabelGradientBands(3, 100, 30, 2, 40, SS_LEFT, 0);
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(40, 14, 60, 2)));
    bands = KorLabelGradientBands(3, 100, 30, 2, 40, SS_RIGHT, 0);
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(0, 14, 60, 2)));
    bands = KorLabelGradientBands(3, 100, 30, 2, 40, SS_CENTER, 0);
    ASSERT_EQ(2u, bands.size());
    EXPECT_TRUE(bands[0].rect.Equals(Gdiplus::Rect(0, 14, 30, 2)));
    EXPECT_TRUE(bands[1].rect.Equals(Gdiplus::Rect(70, 14, 30, 2)));
    EXPECT_FALSE(bands[0].bReversed);
    EXPECT_TRUE(bands[1].bReversed);
    EXPECT_FALSE(KorLabelGradientBands(3, 100, 30, 2, 40, SS_CENTER, 1)[1].bReversed);
    EXPECT_TRUE(KorLabelGradientBands(1, 100, 30, 2, 40, SS_LEFT, 0)[0].rect.Equals(Gdiplus::Rect(0, 0, 100, 30)));
    EXPECT_TRUE(KorLabelGradientBands(0, 100, 30, 2, 40, SS_LEFT, 0).empty());
}

// A width of 200 is split into 100 steps of 2 pixels, and each band reaches one pixel further, so
// the first ends at 3 and the last at 201. The last colour is one step short of the end colour.
// With 3 pixels there are only 3 bands, each changing by 255 / 3 = 85, and an empty width gives
// none.
TEST(KorHorizontalGradientBands, AtMostAHundredBandsStepInFixedPoint)
{
    auto bands = KorHorizontalGradientBands(0, 200, RGB(0, 0, 0), RGB(200, 100, 0));
    ASSERT_EQ(100u, bands.size());
    EXPECT_EQ(0, bands[0].left);
    EXPECT_EQ(3, bands[0].right);
    EXPECT_EQ(RGB(0, 0, 0), bands[0].colour);
    EXPECT_EQ(RGB(2, 1, 0), bands[1].colour);
    EXPECT_EQ(RGB(198, 99, 0), bands[99].colour);
    EXPECT_EQ(201, bands[99].right);
    bands = KorHorizontalGradientBands(10, 13, RGB(255, 0, 0), RGB(0, 0, 255));
    ASSERT_EQ(3u, bands.size());
    EXPECT_EQ(RGB(255, 0, 0), bands[0].colour);
    EXPECT_EQ(RGB(170, 0, 85), bands[1].colour);
    EXPECT_TRUE(KorHorizontalGradientBands(10, 10, 0, 0).empty());
}

}  // namespace
