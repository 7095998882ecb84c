// Toolbars put in place of a page's placeholder control: where the
// alignments put them, what they take over from the placeholder, and a
// missing resource.
#include <WharfFormView.h>

#include "res/BravikResource.h"

#include <gtest/gtest.h>

namespace {

// Two buttons and a separator: 60 pixels wide.
const UINT IDR_TEST_NARROW_TOOLBAR = 4890;
const UINT IDC_PLACEHOLDER = 1148;
// The placeholder: 100 by 50 pixels at (30, 40) of its page.
const CRect kPlace(30, 40, 130, 90);

class PlaceholderPage : public CWnd
{
public:
    PlaceholderPage()
    {
        CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        placeholder.Create("Toolbar Pos", WS_CHILD, kPlace, this, IDC_PLACEHOLDER);
    }
    ~PlaceholderPage() override { DestroyWindow(); }

    CStatic placeholder;
};

CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect rect;
    child.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

TEST(WharfToolBarPlacement, TheAlignmentsPlaceTheBarInThePlaceholder)
{
    struct Case
    {
        int nHorz;
        int nVert;
        int x;
        int yFromTop;  // -1: centred, -2: at the bottom, else the top itself
    } cases[] = {
        {0, 0, 30, 40}, {1, 0, 50, 40}, {2, 0, 70, 40}, {5, 0, 0, 40}, {0, 1, 30, -1}, {0, 2, 30, -2}, {0, 7, 30, 0},
    };
    for (const Case& c : cases) {
        PlaceholderPage page;
        CBCGToolBar bar;
        ASSERT_TRUE(CWharfFormView::CreateToolBarAtPlaceholder(&bar, &page, IDC_PLACEHOLDER, IDR_TEST_NARROW_TOOLBAR,
                                                               c.nHorz, c.nVert));
        const CRect rect = ChildRect(page, bar);
        ASSERT_EQ(60, rect.Width());
        const int y = c.yFromTop == -1 ? kPlace.top + (kPlace.Height() - rect.Height()) / 2
                                       : (c.yFromTop == -2 ? kPlace.bottom - rect.Height() : c.yFromTop);
        EXPECT_EQ(CPoint(c.x, y), rect.TopLeft()) << c.nHorz << "/" << c.nVert;
        EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), rect.Size());
    }
}

TEST(WharfToolBarPlacement, TheBarTakesThePlaceholdersIdAndThePageOwnsIt)
{
    PlaceholderPage page;
    CBCGToolBar bar;
    ASSERT_TRUE(CWharfFormView::CreateToolBarAtPlaceholder(&bar, &page, IDC_PLACEHOLDER, IDR_FILES_TOOLBAR, 2, 2));
    EXPECT_EQ(nullptr, page.placeholder.m_hWnd);
    EXPECT_EQ(bar.m_hWnd, ::GetDlgItem(page.m_hWnd, IDC_PLACEHOLDER));
    EXPECT_EQ(page.m_hWnd, bar.GetOwner()->m_hWnd);
    EXPECT_TRUE(bar.IsWindowVisible());
    // No borders, no gripper; tool tips and fly-by.
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY), bar.GetBarStyle());
    const UINT ids[] = {ID_FILES_ADD, ID_FILES_DELETE, ID_FILES_MOVE_UP, ID_FILES_MOVE_DOWN};
    ASSERT_EQ(4, bar.GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ids[i], bar.GetItemID(i));
    // Right and bottom aligned in the placeholder.
    const CRect rect = ChildRect(page, bar);
    EXPECT_EQ(kPlace.BottomRight(), rect.BottomRight());
}

TEST(WharfToolBarPlacement, AMissingResourceLeavesThePlaceholderAndNoBar)
{
    PlaceholderPage page;
    CBCGToolBar bar;
    EXPECT_FALSE(CWharfFormView::CreateToolBarAtPlaceholder(&bar, &page, IDC_PLACEHOLDER, 4999, 0, 0));
    EXPECT_EQ(nullptr, bar.m_hWnd);
    EXPECT_EQ(page.placeholder.m_hWnd, ::GetDlgItem(page.m_hWnd, IDC_PLACEHOLDER));
    EXPECT_FALSE(CWharfFormView::CreateToolBarAtPlaceholder(&bar, &page, 4998, IDR_FILES_TOOLBAR, 0, 0));
    EXPECT_EQ(nullptr, bar.m_hWnd);
}

}  // namespace
