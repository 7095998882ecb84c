// Resizeable dialogs and form views: bound controls, "$Geometry:" rules,
// column shares, the minimum size and repaint throttling.
#include "KorUxTheme.h"
#include "TestDialogs.h"
#include "support/Canvas.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

// Creates the test dialog for each test and keeps its client and window rectangles from before any
// resizing. Tests compare the controls' rectangles with those they read before calling Grow.
class ResizeableDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
        dialog.GetClientRect(&design);
        dialog.GetWindowRect(&window);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    // Grows the client area by (dx, dy).
    void Grow(int dx, int dy)
    {
        // The size is counted from the window as created and not from its present size, so calls
        // do not add up: Grow(60, 0) followed by Grow(-50, -30) ends 50 narrower than the design.
        // The frame keeps its thickness, so the client area changes by the same amount as the
        // window.
        dialog.SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    }
    int ColumnWidth(int i) const
    {
        return static_cast<int>(::SendDlgItemMessageA(dialog.m_hWnd, IDC_TEST_LIST, LVM_GETCOLUMNWIDTH, i, 0));
    }

    CTestResizeDialog dialog;
    CRect design;
    CRect window;
};

// With 100 by 40 more room, the edit only widens, the corner control moves by both amounts, the
// list grows in both directions and the unbound control keeps its place.
TEST_F(ResizeableDialog, BoundControlsFollowTheirRulesAndOthersStay)
{
    const CRect edit = dialog.ControlRect(IDC_TEST_STRETCH);
    const CRect corner = dialog.ControlRect(IDC_TEST_CORNER);
    const CRect list = dialog.ControlRect(IDC_TEST_LIST);
    const CRect fixed = dialog.ControlRect(IDC_TEST_FIXED);
    Grow(100, 40);
    EXPECT_EQ(CRect(edit.left, edit.top, edit.right + 100, edit.bottom), dialog.ControlRect(IDC_TEST_STRETCH));
    EXPECT_EQ(corner + CPoint(100, 40), dialog.ControlRect(IDC_TEST_CORNER));
    EXPECT_EQ(CRect(list.left, list.top, list.right + 100, list.bottom + 40), dialog.ControlRect(IDC_TEST_LIST));
    EXPECT_EQ(fixed, dialog.ControlRect(IDC_TEST_FIXED));
    EXPECT_GE(dialog.layouts, 1);
}

TEST_F(ResizeableDialog, AControlInsideTheGeometryBoxIsBoundTheBoxItselfIsNot)
{
    ASSERT_NE(nullptr, dialog.FindBinding(IDC_TEST_CORNER));
    EXPECT_EQ(KORResizeableWnd::KOR_GEO_X | KORResizeableWnd::KOR_GEO_Y,
              dialog.FindBinding(IDC_TEST_CORNER)->constraint.flags);
    EXPECT_EQ(nullptr, dialog.FindBinding(IDC_TEST_GEOMETRY));
    EXPECT_EQ(nullptr, dialog.FindBinding(IDC_TEST_FIXED));
}

TEST_F(ResizeableDialog, ColumnsWithASharePartTheWidthGrowth)
{
    Grow(101, 0);
    // The columns start at 40, 50 and 60. The first two take half of the growth each, 101 * 0.5 =
    // 50.5, cut to 50; the third has no share and stays.
    EXPECT_EQ(40 + 50, ColumnWidth(0));
    EXPECT_EQ(50 + 50, ColumnWidth(1));
    EXPECT_EQ(60, ColumnWidth(2));
}

TEST_F(ResizeableDialog, ShrinkingBelowTheDesignKeepsTheDesignRectangles)
{
    const CRect edit = dialog.ControlRect(IDC_TEST_STRETCH);
    // Growing first makes the edit leave its design rectangle, so the test shows that shrinking
    // brings it back and does not just leave it untouched.
    Grow(60, 0);
    Grow(-50, -30);
    EXPECT_EQ(edit, dialog.ControlRect(IDC_TEST_STRETCH));
}

TEST_F(ResizeableDialog, TheMinimumTrackingSizeIsTheDesignWindow)
{
    MINMAXINFO info = {};
    dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The frame counts on both sides, the caption once.
    const int frameWidth = 2 * GetSystemMetrics(SM_CXFRAME);
    const int frameHeight = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(design.Width() + frameWidth, info.ptMinTrackSize.x);
    EXPECT_EQ(design.Height() + frameHeight, info.ptMinTrackSize.y);
}

TEST_F(ResizeableDialog, ABindingOfAMissingControlFailsAndARebindKeepsTheDesign)
{
    // No control has this id, so there is nothing to bind.
    EXPECT_FALSE(dialog.BindControlStretchX(4711));
    const CRect before = dialog.FindBinding(IDC_TEST_STRETCH)->rectDesign;
    // The new rule replaces the stretching by a move, but the design rectangle stays the one first
    // taken. Growing by 30 then shifts the whole control by 30 with its width unchanged.
    EXPECT_TRUE(dialog.BindControl(IDC_TEST_STRETCH, KORResizeableWnd::CtlConstraint("X")));
    EXPECT_EQ(before, dialog.FindBinding(IDC_TEST_STRETCH)->rectDesign);
    Grow(30, 0);
    EXPECT_EQ(before + CPoint(30, 0), dialog.ControlRect(IDC_TEST_STRETCH));
}

// While the frame is dragged, sizing lays nothing out. A paint that is held back makes the next
// timer message do one layout, so two rounds give two, and the end of the drag adds the third.
TEST_F(ResizeableDialog, ThrottledDraggingRepaintsOnTheTimerAndOnceAtTheEnd)
{
    dialog.EnableThrottling(true, 500);
    dialog.SendMessage(WM_ENTERSIZEMOVE);
    const int layoutsBefore = dialog.layouts;
    Grow(80, 0);  // no layout while the frame is dragged
    EXPECT_EQ(layoutsBefore, dialog.layouts);
    for (int tick = 0; tick < 2; ++tick) {
        dialog.SendMessage(WM_PAINT);
        // The test sends the timer message itself, so it need not wait for the 500 set above.
        dialog.SendMessage(WM_TIMER, 42);
    }
    EXPECT_EQ(2u, dialog.GetTimerRepaintCount());
    EXPECT_EQ(layoutsBefore + 2, dialog.layouts);
    dialog.SendMessage(WM_EXITSIZEMOVE);
    EXPECT_EQ(layoutsBefore + 3, dialog.layouts);
    dialog.EnableThrottling(false);
}

TEST_F(ResizeableDialog, ATimerWithoutSuppressedPaintsRepaintsNothing)
{
    dialog.EnableThrottling(true, 500);
    dialog.SendMessage(WM_ENTERSIZEMOVE);
    const int layoutsBefore = dialog.layouts;
    // No WM_PAINT came before this message, so neither the timer nor the end of the drag has
    // anything to catch up on.
    dialog.SendMessage(WM_TIMER, 42);
    dialog.SendMessage(WM_EXITSIZEMOVE);
    EXPECT_EQ(layoutsBefore, dialog.layouts);
    dialog.EnableThrottling(false);
}

TEST_F(ResizeableDialog, StaticsAreTransparentAndEditsTakeTheManagersColours)
{
    CWnd* pFixed = dialog.GetDlgItem(IDC_TEST_FIXED);
    CWnd* pEdit = dialog.GetDlgItem(IDC_TEST_STRETCH);
    HDC hDC = GetDC(dialog.m_hWnd);
    // The dialog answers a control's colour message with a brush and sets up the device context
    // passed along. A null brush with transparent text lets the dialog's background show through
    // the static.
    HBRUSH hStatic = reinterpret_cast<HBRUSH>(
        dialog.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(pFixed->m_hWnd)));
    EXPECT_EQ(TRANSPARENT, GetBkMode(hDC));
    EXPECT_EQ(GetStockObject(NULL_BRUSH), hStatic);
    HBRUSH hEdit = reinterpret_cast<HBRUSH>(
        dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(pEdit->m_hWnd)));
    EXPECT_EQ(CKORVisualManager::GetInstance()->GetEditBrush(pEdit->m_hWnd), hEdit);
    ReleaseDC(dialog.m_hWnd, hDC);
}

TEST(ResizeableFormView, BelowItsDesignSizeThePageDoesNotLayOut)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
    CTestFormView* pView = new CTestFormView;
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &frame, AFX_IDW_PANE_FIRST));
    const CRect design = pView->GetDesignClientRect();
    ASSERT_GT(design.Width(), 0);
    // Creating the view may already have laid it out, so the count starts afresh here.
    pView->layouts = 0;
    pView->SetWindowPos(nullptr, 0, 0, design.Width() - 20, design.Height() - 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(0, pView->layouts);
    // A page at least as large as its design is laid out. The exact design size still counts, so
    // the next step reaches 2, and the step 5 below the design leaves it there.
    pView->SetWindowPos(nullptr, 0, 0, design.Width() + 30, design.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(1, pView->layouts);
    pView->SetWindowPos(nullptr, 0, 0, design.Width(), design.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(2, pView->layouts);
    pView->SetWindowPos(nullptr, 0, 0, design.Width() - 5, design.Height() - 5, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(2, pView->layouts);
    frame.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ResizeableDialog, ATabBodyOnTheDialogIsFilledWithItsBackground)
{
    HWND hTab = CreateWindowA(WC_TABCONTROLA, "", WS_CHILD, 10, 10, 120, 80, dialog.m_hWnd, nullptr, nullptr, nullptr);
    // The canvas starts out green, so the background colour at a pixel in the body, below the row
    // of tabs, can only come from the fill.
    testsupport::Canvas canvas(120, 80, RGB(0, 255, 0));
    EXPECT_TRUE(KorFillTabBody(hTab, canvas.Dc()));
    LOGBRUSH plain = {};
    GetObjectA(CKORVisualManager::GetInstance()->GetPlainBackgroundBrush(), sizeof(plain), &plain);
    EXPECT_EQ(plain.lbColor, canvas.Pixel(60, 50));
    // A tab control without a parent has no dialog whose background it could take, so the fill is
    // refused. For the same reason no other window destroys it, and the test has to.
    HWND hLoose = CreateWindowA(WC_TABCONTROLA, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(KorFillTabBody(hLoose, canvas.Dc()));
    DestroyWindow(hLoose);
}

}  // namespace
