// A page's deferred set-up and tooltips: held back while the main window is
// hidden until the page is first shown or the message loop runs, run once,
// and run at once when the main window is up.
#include <WharfFormView.h>

#include <KorWindowUtils.h>

#include "res/BravikResource.h"

#include <gtest/gtest.h>

namespace {

class CountingPage : public CWharfFormView
{
public:
    CountingPage() : CWharfFormView(IDD_ABOUT_FORM) {}

    void OnInitialUpdate() override
    {
        CWharfFormView::OnInitialUpdate();
        ScheduleDeferredSetUp();
    }

    int nSetUps = 0;
    // -1 before the tooltip exists.
    int ToolCount() const { return m_ToolTip.m_hWnd != nullptr ? m_ToolTip.GetToolCount() : -1; }

protected:
    void OnDeferredSetUp() override { ++nSetUps; }
};

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

class WharfFormViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, AfxGetMainWnd());
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "pages", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
    }
    void TearDown() override
    {
        page.DestroyWindow();
        parent.DestroyWindow();
        AfxGetMainWnd()->ShowWindow(SW_SHOW);
        Pump();
    }

    // The page made hidden and initialised, with the main window as given.
    void MakePage(bool bMainVisible)
    {
        Pump();
        AfxGetMainWnd()->ShowWindow(bMainVisible ? SW_SHOW : SW_HIDE);
        ASSERT_TRUE(
            page.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 600, 400), &parent, AFX_IDW_PANE_FIRST, nullptr));
        page.OnInitialUpdate();
    }

    CWnd parent;
    // A view deletes itself when its window is destroyed.
    CountingPage& page = *new CountingPage;
};

TEST_F(WharfFormViewTest, APageShownWhileTheMainWindowIsHiddenWaitsForItAndSetsUpOnce)
{
    MakePage(false);
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(0, page.nSetUps);
    AfxGetMainWnd()->ShowWindow(SW_SHOW);
    page.ShowWindow(SW_HIDE);
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, page.nSetUps);
    Pump();
    EXPECT_EQ(1, page.nSetUps);
}

TEST_F(WharfFormViewTest, APageNotShownRunsItsSetUpFromTheMessageLoop)
{
    MakePage(false);
    EXPECT_EQ(0, page.nSetUps);
    AfxGetMainWnd()->ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(1, page.nSetUps);
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, page.nSetUps);
}

TEST_F(WharfFormViewTest, WithTheMainWindowUpTheSetUpRunsAtOnce)
{
    MakePage(true);
    EXPECT_EQ(1, page.nSetUps);
    Pump();
    page.ShowWindow(SW_SHOW);
    EXPECT_EQ(1, page.nSetUps);
}

TEST_F(WharfFormViewTest, TheTipsWaitForTheMainWindowAndCoverTheChildrenOfTheInitialUpdate)
{
    MakePage(false);
    const int nChildren = static_cast<int>(KorChildWindows(page).size());
    ASSERT_GT(nChildren, 1);
    EXPECT_EQ(-1, page.ToolCount());
    CStatic later;
    ASSERT_TRUE(later.Create("later", WS_CHILD, CRect(0, 0, 10, 10), &page, 4321));
    AfxGetMainWnd()->ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(nChildren, page.ToolCount());
}

TEST_F(WharfFormViewTest, WithTheMainWindowUpTheTipsComeAtOnce)
{
    MakePage(true);
    EXPECT_EQ(static_cast<int>(KorChildWindows(page).size()), page.ToolCount());
}

}  // namespace
