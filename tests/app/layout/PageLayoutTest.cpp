// The main window as the X server shows it, at its smallest size and at a
// large one: every page shows every edge of its controls, at once or by
// scrolling (pictures of each page among the artefacts).
#include <BCGCBProInc.h>
#include <MainFrame.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "support/ProgramProfile.h"
#include "support/XServerPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

CTonwharfApp theApp;

namespace {

const char kProfileKey[] = "Software\\BravikTests\\PageLayoutTests";

// Starts the program once for all tests here and ends it after the last one. The tests therefore
// share one main window, and each sets the window size it needs instead of relying on what the one
// before left.
class LayoutEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        testsupport::ResetProgramProfile(kProfileKey);
        ASSERT_TRUE(theApp.InitApplication());
        ASSERT_TRUE(theApp.InitInstance());
    }
    void TearDown() override { testsupport::EndProgramInProcess(theApp, kProfileKey); }
};

// Registered during static initialisation, before the tests run; googletest takes ownership of the
// object and deletes it.
const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new LayoutEnvironment);

// Dispatches what is queued for a while: the windows paint what became invalid.
void Pump()
{
    // Twenty rounds with 25 ms of sleep take at least about half a second, so messages that arrive
    // after the queue was first emptied are still dispatched.
    for (int round = 0; round < 20; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(25);
    }
}

// Dispatches what is queued and lets the X server show every window painted whole.
void Settle()
{
    Pump();
    // RDW_UPDATENOW paints before the call returns, children included. GdiFlush then sends the
    // batched drawing on, and the sleep gives the X server time to show it.
    theApp.m_pMainWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    Sleep(200);
}

// The client rectangle starts at 0,0 in the window's own coordinates; the result is in screen
// coordinates, so that it compares with GetWindowRect and serves as a capture area.
CRect ClientOnScreen(CWnd* pWnd)
{
    CRect rect;
    pWnd->GetClientRect(rect);
    pWnd->ClientToScreen(rect);
    return rect;
}

// A failed ASSERT returns from this helper only: the calling test goes on, though it is marked as
// failed.
void SavePicture(const std::string& name)
{
    std::unique_ptr<testsupport::Canvas> picture = testsupport::CaptureXServer(ClientOnScreen(theApp.m_pMainWnd));
    ASSERT_NE(nullptr, picture) << name;
    EXPECT_TRUE(picture->SavePng(testsupport::ArtefactFolder() + name.c_str() + ".png")) << name;
}

// Takes the text of control 1010 and makes it fit for a file name: "Label 2/3" becomes
// "Label-2-3". A page without that control gives an empty name.
std::string PageName(CWnd* pPage)
{
    CString text;
    if (CWnd* pHeader = pPage->GetDlgItem(1010))
        pHeader->GetWindowText(text);
    std::string name(text);
    // The cast matters for letters beyond ASCII: isalnum is undefined for negative values.
    for (char& c : name)
        c = isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name;
}

// The edges of the page's visible controls that lie outside its client
// rectangle, as control id times four plus the edge (left, top, right, bottom).
std::set<int> HiddenEdges(CWnd* pPage)
{
    const CRect client = ClientOnScreen(pPage);
    std::set<int> hidden;
    for (CWnd* pChild = pPage->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (!pChild->IsWindowVisible())
            continue;
        CRect rect;
        pChild->GetWindowRect(rect);
        // With control 1010 the base is 4040, and a right edge outside adds 2, giving 4042.
        // Controls that share an id share their entries in the set.
        const int id = pChild->GetDlgCtrlID() * 4;
        const bool outside[] = {
            rect.left<client.left, rect.top<client.top, rect.right> client.right, rect.bottom> client.bottom};
        for (int edge = 0; edge < 4; ++edge)
            if (outside[edge])
                hidden.insert(id + edge);
    }
    return hidden;
}

// Undoes the coding of HiddenEdges for messages: 4042 becomes " 1010:right". An empty set gives an
// empty text, which the test below compares against.
std::string Listed(const std::set<int>& edges)
{
    const char* const names[] = {"left", "top", "right", "bottom"};
    std::string text;
    for (int edge : edges)
        text += " " + std::to_string(edge / 4) + ":" + names[edge % 4];
    return text;
}

struct WindowSize
{
    int width, height;
};

class PageLayout : public testing::TestWithParam<WindowSize>
{
};

// Visits each view the pane offers, notes the edges cut off at the start, scrolls to the far
// corner and fails for the edges cut off in both positions.
TEST_P(PageLayout, EveryPageShowsItsControlsAtOnceOrByScrolling)
{
    const WindowSize size = GetParam();
    theApp.m_pMainWnd->SetWindowPos(nullptr, 0, 0, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    CTasksPaneView& pane = *theApp.m_pMainFrame->m_pTasksPaneView;
    const std::string prefix = "page-" + std::to_string(size.width) + "x" + std::to_string(size.height) + "-";
    int pages = 0;
    for (int n = 0; n < pane.GetViewCount(); ++n) {
        // A view that cannot be switched to is passed over and not counted in pages.
        if (theApp.SwitchToView(pane.GetViewAt(n)) != S_OK)
            continue;
        ++pages;
        Settle();
        CView* pPage = theApp.m_pMainFrame->GetActiveView();
        ASSERT_NE(nullptr, pPage);
        const std::string name = PageName(pPage);
        SavePicture(prefix + name);
        const std::set<int> atStart = HiddenEdges(pPage);
        // All edges are in view already, so there is nothing to scroll for.
        if (atStart.empty())
            continue;
        pPage->SendMessage(WM_HSCROLL, SB_RIGHT);
        pPage->SendMessage(WM_VSCROLL, SB_BOTTOM);
        Settle();
        SavePicture(prefix + name + "-scrolled");
        // Only edges hidden both before and after scrolling count. A left edge that scrolling
        // itself pushed out of view is no failure, as it was visible at the start.
        std::set<int> never;
        for (int edge : HiddenEdges(pPage))
            if (atStart.count(edge) != 0)
                never.insert(edge);
        EXPECT_EQ("", Listed(never)) << name << ": edges of controls never shown";
        pPage->SendMessage(WM_HSCROLL, SB_LEFT);
        pPage->SendMessage(WM_VSCROLL, SB_TOP);
        // No Settle is needed here: the messages were sent, not posted, and window positions are
        // compared, not pixels.
        EXPECT_EQ(Listed(atStart), Listed(HiddenEdges(pPage))) << name << ": back at the start";
    }
    // Keeps the test from passing without having looked at pages, as it would if the switches in
    // the loop were refused.
    EXPECT_GE(pages, 8);
}

// Shrunk by less than the bottom picture's height, the task pane shows what
// it shows when painted whole: the picture once, at the new bottom.
TEST(TasksPaneLayout, AfterTheWindowShrinksTheBottomPictureShowsOnceAtTheBottom)
{
    CTasksPaneView& pane = *theApp.m_pMainFrame->m_pTasksPaneView;
    // Half of a height above 4 is at least 2 pixels, so the window below really shrinks. With a
    // height of 100 it goes from 650 to 600.
    ASSERT_GT(pane.m_nPictureHeight, 4);
    CWnd* pMain = theApp.m_pMainWnd;
    pMain->SetWindowPos(nullptr, 0, 0, 800, 600 + pane.m_nPictureHeight / 2, SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    pMain->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    // Settle would repaint everything here and wipe out a stale picture; only the painting that
    // the shrinking itself caused may reach the first capture.
    Pump();
    GdiFlush();
    Sleep(200);
    const CRect area = ClientOnScreen(&pane);
    std::unique_ptr<testsupport::Canvas> shrunk = testsupport::CaptureXServer(area);
    ASSERT_NE(nullptr, shrunk);
    // Now the full repaint is wanted: it gives the reference for the same screen area.
    Settle();
    std::unique_ptr<testsupport::Canvas> whole = testsupport::CaptureXServer(area);
    ASSERT_NE(nullptr, whole);
    shrunk->SavePng(testsupport::ArtefactFolder() + "taskpane-shrunk.png");
    whole->SavePng(testsupport::ArtefactFolder() + "taskpane-whole.png");
    int differing = 0;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            differing += shrunk->Pixel(x, y) == whole->Pixel(x, y) ? 0 : 1;
    EXPECT_EQ(0, differing) << "pixels of the shrunk task pane that differ from its whole painting";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageLayout, testing::Values(WindowSize{800, 600}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             // Gives test names such as "800x600"; googletest allows only letters,
                             // digits and underscores in them.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
