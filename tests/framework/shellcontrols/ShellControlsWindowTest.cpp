// The splitter, tasks pane, text progress bar, stacked pages and about box
// as real windows (Wine's null graphics driver).
#include "KORSplitterWnd.h"
#include "KORTasksPane.h"
#include "KORTextProgressCtrl.h"
#include "KorAboutDialog.h"
#include "KorStackedPages.h"

#include <afxwinapp.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {
// Drives the controls through real window messages and public calls, then reads back panes,
// rectangles, texts and queued messages. The splitter, tasks pane and stacked pages each have a
// fixture that builds the windows before a test and takes them down afterwards; the progress bar
// and about box tests build their own. This empty view serves as the content of the splitter's
// panes. Layout tests also go through the application's profile, under a section of their own.
class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC*) override {}
};
// The splitter creates views from their runtime class, which needs this dynamic creation support.
IMPLEMENT_DYNCREATE(CTestView, CView)

// A top-level window to hold the controls.
struct Host
{
    Host()
    {
        wnd.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 800,
                     600, nullptr, nullptr);
    }
    ~Host() { wnd.DestroyWindow(); }
    CWnd wnd;
};

CString UniqueSection(const char* what)
{
    // The process ID keeps test programs running at the same time out of each other's profile
    // entries.
    CString section;
    section.Format("ShellControlsTest-%s-%lu", what, ::GetCurrentProcessId());
    return section;
}

CRect RectIn(CWnd* pParent, CWnd* pChild)
{
    CRect rect;
    // The window rectangle comes in screen coordinates and is converted to the parent's client
    // area, so that positions in different dialogs can be compared.
    pChild->GetWindowRect(rect);
    pParent->ScreenToClient(rect);
    return rect;
}
}  // namespace

// Holds a splitter of 800 by 600 with a view in its first column; the second pane stays empty
// until a test adds a view. The host is declared first, so the parent window is there before the
// splitter and goes after it.
class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        splitter = std::make_unique<CKORSplitterWnd>();
        // The section is set before any layout is loaded or saved, which keeps the test away from
        // other profile data.
        splitter->m_strSection = UniqueSection("splitter");
        ASSERT_TRUE(splitter->CreateSideBySide(&host.wnd, RUNTIME_CLASS(CTestView)));
        splitter->MoveWindow(0, 0, 800, 600);
    }
    void TearDown() override
    {
        // The name is copied because the splitter is gone by the time the entry is deleted.
        CString section = splitter->m_strSection;
        // Without this, destroying the splitter could write the layout that the test is about to
        // clean up.
        splitter->m_bSaveOnDestroy = false;
        splitter.reset();
        // A null value deletes the entry, so the next test starts with a fresh profile.
        AfxGetApp()->WriteProfileString(section, "Panes_0", nullptr);
    }

    Host host;
    std::unique_ptr<CKORSplitterWnd> splitter;
};

TEST_F(SplitterTest, AFreshProfileGivesBothColumns150AndNothingHidden)
{
    splitter->LoadLayout();
    int cur, min;
    // The first value is the column's current width, the second its minimum.
    splitter->GetColumnInfo(0, cur, min);
    EXPECT_EQ(150, cur);
    EXPECT_EQ(10, min);
    EXPECT_EQ(-1, splitter->GetHiddenColumn());
    EXPECT_EQ(2, splitter->GetColumnCount());
}

TEST_F(SplitterTest, AddedViewsTakeTheSecondPaneOneAtATime)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, splitter->AddView(RUNTIME_CLASS(CTestView)));
    // Each added view becomes the shown one, so the last index, 2, is current.
    EXPECT_EQ(2, splitter->GetCurrentView());
    EXPECT_EQ(splitter->GetView(2), splitter->GetPane(0, 1));
    // A view outside the pane has control ID 0. MFC looks panes up by control ID, so only the
    // shown view may carry the pane's ID.
    EXPECT_EQ(0, splitter->GetView(0)->GetDlgCtrlID());
    EXPECT_FALSE(splitter->GetView(0)->IsWindowVisible());

    splitter->SwitchView(-1);  // past the last view: the first one
    EXPECT_EQ(0, splitter->GetCurrentView());
    EXPECT_EQ(splitter->GetView(0), splitter->GetPane(0, 1));
    EXPECT_FALSE(splitter->GetView(2)->IsWindowVisible());
    EXPECT_EQ(0, splitter->GetView(2)->GetDlgCtrlID());

    // Index 7 is beyond the three views and changes nothing, unlike -1 above, which wraps to the
    // first.
    splitter->SwitchView(7);  // refused
    EXPECT_EQ(0, splitter->GetCurrentView());
    EXPECT_EQ(-1, splitter->AddView(nullptr));
    EXPECT_EQ(splitter->GetView(0), splitter->GetPane(0, 1)) << "a failed view leaves the shown one";
}

TEST_F(SplitterTest, AViewAddedHiddenLeavesTheShownOneUntilSwitchedTo)
{
    ASSERT_EQ(0, splitter->AddView(RUNTIME_CLASS(CTestView)));
    // The hidden view still gets the next index, but neither the pane nor the current view
    // changes.
    ASSERT_EQ(1, splitter->AddHiddenView(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(0, splitter->GetCurrentView());
    EXPECT_EQ(splitter->GetView(0), splitter->GetPane(0, 1));
    EXPECT_FALSE(splitter->GetView(1)->IsWindowVisible());
    EXPECT_EQ(0, splitter->GetView(1)->GetDlgCtrlID());

    splitter->SwitchView(1);
    EXPECT_EQ(splitter->GetView(1), splitter->GetPane(0, 1));
    EXPECT_TRUE(splitter->GetView(1)->IsWindowVisible());
    EXPECT_FALSE(splitter->GetView(0)->IsWindowVisible());
    // A failed creation adds no entry, so the count stays at 2.
    EXPECT_EQ(-1, splitter->AddHiddenView(nullptr));
    EXPECT_EQ(2, splitter->GetViewCount());
}

TEST_F(SplitterTest, AFirstViewAddedHiddenShowsWhenSwitchedToAndTakesThePanesSize)
{
    splitter->LoadLayout();
    ASSERT_EQ(0, splitter->AddHiddenView(RUNTIME_CLASS(CTestView)));
    // With only a hidden view the second pane has no window at all; switching to the view has to
    // put it there.
    EXPECT_EQ(nullptr, splitter->GetPane(0, 1));
    EXPECT_FALSE(splitter->GetView(0)->IsWindowVisible());

    splitter->SwitchView(0);
    EXPECT_EQ(0, splitter->GetCurrentView());
    EXPECT_EQ(splitter->GetView(0), splitter->GetPane(0, 1));
    EXPECT_TRUE(splitter->GetView(0)->IsWindowVisible());
    CRect view;
    splitter->GetView(0)->GetWindowRect(&view);
    // The view was never laid out while hidden. With the first column at 150 of 800, the pane
    // leaves it well over 500 pixels each way.
    EXPECT_GT(view.Width(), 500);
    EXPECT_GT(view.Height(), 500);
}

TEST_F(SplitterTest, AHiddenFirstColumnIsSavedWithItsSizeAndHiddenAgainWhenLoaded)
{
    // The four numbers are hidden column, first size, hidden row and second size: nothing hidden,
    // and a first column of 204.
    AfxGetApp()->WriteProfileString(splitter->m_strSection, "Panes_0", "-1 204 -1 584");
    splitter->LoadLayout();
    splitter->AddView(RUNTIME_CLASS(CTestView));
    CWnd* pFirst = splitter->GetPane(0, 0);
    CWnd* pPage = splitter->GetView(0);
    // Hiding removes the column from the count, so the page moves from pane (0, 1) to pane (0, 0).
    splitter->TogglePane(0);
    EXPECT_EQ(0, splitter->GetHiddenColumn());
    EXPECT_EQ(1, splitter->GetColumnCount());
    EXPECT_FALSE(pFirst->IsWindowVisible());
    EXPECT_EQ(pPage, splitter->GetPane(0, 0)) << "the page takes the whole width";
    splitter->SaveLayout();
    CString saved = AfxGetApp()->GetProfileString(splitter->m_strSection, "Panes_0", "");
    // Column 0 is stored as hidden together with its former width of 204, not the width it has
    // while hidden. The last number is left unchecked.
    EXPECT_EQ(0, saved.Find("0 204 -1 ")) << saved;

    // A second toggle brings the same window back to column 0 and moves the page to column 1
    // again.
    splitter->TogglePane(0);
    EXPECT_EQ(-1, splitter->GetHiddenColumn());
    EXPECT_EQ(pFirst, splitter->GetPane(0, 0));
    EXPECT_EQ(pPage, splitter->GetPane(0, 1));
    EXPECT_TRUE(pFirst->IsWindowVisible());

    // The column is visible here, but the saved text says 0 is hidden, so loading hides it once
    // more.
    splitter->LoadLayout();
    EXPECT_EQ(0, splitter->GetHiddenColumn());
    EXPECT_EQ(pPage, splitter->GetPane(0, 0));
}

TEST_F(SplitterTest, ALockedSplitterIgnoresTheMouse)
{
    splitter->LoadLayout();
    splitter->m_bLocked = true;
    // The first column is 150 wide, so x = 150 lies on the bar right after it.
    const LPARAM onBar = MAKELPARAM(150, 100);
    splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onBar);
    // The locked splitter answers -1 to the move, and the complete drag leaves the width at 150.
    EXPECT_EQ(-1, splitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 100)));
    splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 100));
    int cur, min;
    splitter->GetColumnInfo(0, cur, min);
    EXPECT_EQ(150, cur);

    splitter->m_bLocked = false;
    // The same three messages now move the bar, which shows that the lock alone stopped them
    // before.
    splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onBar);
    splitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 100));
    splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 100));
    splitter->GetColumnInfo(0, cur, min);
    EXPECT_EQ(300, cur) << "unlocked, the bar follows the pointer";
}

namespace {
// A frame whose update handler disables the "Capture Audio" task.
class CUpdatingFrame : public CFrameWnd
{
protected:
    // Reached only for command 40002, through the message map below; the other tasks have no
    // handler in this frame.
    void OnUpdateCapture(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdatingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(40002, &CUpdatingFrame::OnUpdateCapture)
END_MESSAGE_MAP()
}  // namespace

// Holds a frame with a tasks pane of two groups: two tasks in group 0 and one in group 1.
// Destroying the frame destroys the pane's window with it, as its child.
class TasksPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "frame"));
        frame.ShowWindow(SW_SHOW);
        ASSERT_TRUE(pane.Create("", &frame, CRect(0, 0, 205, 500), 0xE000, WS_CHILD | WS_VISIBLE));
        int group = pane.AddGroup("Main Functions");
        pane.AddTask(group, "Convert", 3, 40001);
        pane.AddTask(group, "Capture Audio", 1, 40002);
        pane.AddTask(pane.AddGroup("Help"), "Info About", 19, 40003);
    }
    void TearDown() override { frame.DestroyWindow(); }

    CUpdatingFrame frame;
    CKORTasksPane pane;
};

TEST_F(TasksPaneTest, HighlightBeyondTheTasksIsCleared)
{
    pane.SetHighlightedTask(0, 1);
    EXPECT_EQ(0, pane.GetHighlightedGroup());
    EXPECT_EQ(1, pane.GetHighlightedTask());
    // Paints the pane now, so that the update region examined below comes only from clearing the
    // highlight.
    pane.UpdateWindow();
    // Group 0 has tasks 0 and 1, so index 2 is out of range. It clears the highlight instead of
    // keeping the old one.
    pane.SetHighlightedTask(0, 2);
    EXPECT_EQ(-1, pane.GetHighlightedGroup());
    EXPECT_EQ(-1, pane.GetHighlightedTask());
    pane.SetHighlightedTask(2, 0);
    EXPECT_EQ(-1, pane.GetHighlightedGroup());
    CRect update;
    EXPECT_TRUE(::GetUpdateRect(pane, update, FALSE)) << "the old highlight is repainted";
    // The area waiting for repaint must touch the task that was highlighted, or its old look would
    // stay on the screen.
    EXPECT_TRUE(update.IntersectRect(update, pane.GetTask(0, 1)->m_rect));
}

TEST_F(TasksPaneTest, TasksWithoutHandlersStayEnabled)
{
    pane.SendMessage(WM_IDLEUPDATECMDUI);
    EXPECT_TRUE(pane.GetTask(0, 0)->m_bEnabled);
    // The pack's own pane disables them.
    pane.CBCGTasksPane::OnUpdateCmdUI(&frame, TRUE);
    EXPECT_FALSE(pane.GetTask(0, 0)->m_bEnabled);
}

TEST_F(TasksPaneTest, IdleTimeRunsTheUpdateHandlersOfTheTasks)
{
    CWinApp* pApp = AfxGetApp();
    // MFC's idle processing updates the command state of the main window and its children, so the
    // frame stands in as main window for this one call and is taken out again.
    pApp->m_pMainWnd = &frame;
    pApp->OnIdle(0);
    pApp->m_pMainWnd = nullptr;
    EXPECT_FALSE(pane.GetTask(0, 1)->m_bEnabled) << "its handler disables it";
    EXPECT_TRUE(pane.GetTask(0, 0)->m_bEnabled) << "without a handler it stays enabled";
}

TEST_F(TasksPaneTest, AClickSendsTheTaskCommandToTheOwner)
{
    // Task 0 of group 1 is "Info About" with command 40003.
    CBCGTask* pTask = pane.GetTask(1, 0);
    EXPECT_EQ(pTask, pane.TaskFromPoint(pTask->m_rect.CenterPoint()));
    EXPECT_LT(pane.GetTask(0, 1)->m_rect.bottom, pTask->m_rect.top) << "groups are stacked in order";
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pTask->m_rect.CenterPoint().x, pTask->m_rect.CenterPoint().y));
    MSG msg;
    // PeekMessage returns only posted messages, so this also shows that the command is queued for
    // the frame and not sent directly.
    ASSERT_TRUE(::PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(40003u, LOWORD(msg.wParam));
}

TEST(KORTextProgressCtrl, AnswersTheProgressMessagesItself)
{
    Host host;
    CKORTextProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host.wnd, 1));
    // Setting or moving the position returns the previous one: 0, then 50, then 75, while the
    // stored value goes 50, 75, 80.
    EXPECT_EQ(0, progress.SetPos(50));
    // 50 of 100 over a width of 200 gives 100 pixels.
    EXPECT_EQ(100, progress.GetBarLength());
    EXPECT_EQ(50, progress.SetPos(50));
    EXPECT_EQ(100, progress.GetBarLength());
    EXPECT_EQ(50, progress.OffsetPos(25));
    // The return value is the former step, 1 by default in this control.
    EXPECT_EQ(1, progress.SetStep(5));
    EXPECT_EQ(75, progress.StepIt());
    EXPECT_EQ(80, progress.GetPos());

    progress.SetRange32(10, 10);
    progress.SetPos(12);
    EXPECT_EQ(12, progress.GetPos()) << "an empty range still stores the position";
    PBRANGE range = {};
    // With TRUE the answer is the lower limit. Both limits are 10 here, and the structure is
    // filled as well.
    EXPECT_EQ(10, progress.SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
    EXPECT_EQ(10, range.iHigh);

    progress.SetWindowText("Copying");
    char buffer[4] = "xxx";
    // Four bytes hold three characters and the terminator; the returned count leaves the
    // terminator out.
    EXPECT_EQ(3, progress.SendMessage(WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ("Cop", buffer);
    progress.SendMessage(PBM_KOR_SETTEXTCOLOR, 0, 0x00FF00);
    // Setting the colour returns the one set just before.
    EXPECT_EQ(0x00FF00u, static_cast<COLORREF>(progress.SendMessage(PBM_KOR_SETTEXTCOLOR, 0, 0x0000FF)));
    progress.MoveWindow(0, 0, 300, 20);
    // -1 marks the length as unknown until it is worked out again for the new width.
    EXPECT_EQ(-1, progress.GetBarLength()) << "a new size forgets the bar";
    progress.DestroyWindow();
}

namespace {
// A stacked page that can refuse to be hidden and fail its data exchange.
class CTestPage : public CStackedPage
{
public:
    // The counter belongs to the fixture, so saves add up over all pages and can be read after a
    // page is gone.
    explicit CTestPage(int* pSaves) : CStackedPage(100), m_pSaves(pSaves) {}
    // The refusal applies only to switching pages; hiding for destruction is let through.
    bool OnPageHiding(bool bDestroying) override { return bDestroying || !m_bRefuseHiding; }
    bool OnSavePage() override
    {
        ++*m_pSaves;
        return true;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Loading data into the controls is not counted; only the saving direction is.
        if (!pDX->m_bSaveAndValidate)
            return;
        // Counted before the possible throw, so an exchange that fails counts too.
        ++m_nExchanges;
        if (m_bFailExchange) {
            // Records control 101 as the one in error, which lets the failure message name it.
            pDX->PrepareEditCtrl(101);
            // MFC's UpdateData catches this exception by pointer, deletes it and returns FALSE.
            throw new CUserException();
        }
    }

    int* m_pSaves;
    bool m_bRefuseHiding = false;
    bool m_bFailExchange = false;
    int m_nExchanges = 0;
};
}  // namespace

// Holds a stack of pages over a host window. The stack is built from the host's address, so the
// host has to be declared before it. Pages are allocated with new and handed over; those still in
// the stack at the end go with DestroyPages.
class StackedPagesTest : public ::testing::Test
{
protected:
    CTestPage* Add(const char* name)
    {
        auto* pPage = new CTestPage(&saves);
        EXPECT_EQ(S_OK, stack.AddPage(pPage, name, "", 0));
        return pPage;
    }
    void TearDown() override { stack.DestroyPages(); }

    Host host;
    CStackedDlgOrFormView stack{&host.wnd};
    int saves = 0;
};

TEST_F(StackedPagesTest, TheFirstPageIsShownAndNamesComeFromTheCaption)
{
    CTestPage* pFirst = Add("");
    CTestPage* pSecond = Add("second");
    EXPECT_EQ(pFirst, stack.GetCurrentPage());
    EXPECT_TRUE(pFirst->IsWindowVisible());
    EXPECT_FALSE(pSecond->IsWindowVisible());
    // An empty name is filled from the dialog's caption, and an empty title from the name.
    EXPECT_STREQ("Page caption", pFirst->m_strName);
    EXPECT_STREQ("Page caption", pFirst->m_strTitle);
    EXPECT_STREQ("second", pSecond->m_strTitle);
}

TEST_F(StackedPagesTest, RemovingTheCurrentPageShowsTheNextOrTheFirst)
{
    CTestPage* pages[3] = {Add("a"), Add("b"), Add("c")};
    stack.ShowPage(pages[1]);
    EXPECT_EQ(S_OK, stack.RemovePage(pages[1]));
    // After b the next page c is shown; c has no successor, so the first page a follows, and an
    // empty stack has no current page.
    EXPECT_EQ(pages[2], stack.GetCurrentPage());
    EXPECT_EQ(S_OK, stack.RemovePage(pages[2]));
    EXPECT_EQ(pages[0], stack.GetCurrentPage());
    EXPECT_EQ(S_OK, stack.RemovePage(pages[0]));
    EXPECT_EQ(nullptr, stack.GetCurrentPage());
    auto* pStray = new CTestPage(&saves);
    // The stack refuses a page it does not hold and leaves it to the caller, who deletes it here.
    EXPECT_EQ(E_FAIL, stack.RemovePage(pStray));
    delete pStray;
}

TEST_F(StackedPagesTest, ARefusingPageStaysShown)
{
    CTestPage* pFirst = Add("a");
    CTestPage* pSecond = Add("b");
    pFirst->m_bRefuseHiding = true;
    // 1 reports a refusal, which is neither S_OK nor E_FAIL; the current page stays as it was.
    EXPECT_EQ(1, stack.ShowPage(pSecond));
    EXPECT_EQ(pFirst, stack.GetCurrentPage());
    EXPECT_TRUE(pFirst->IsWindowVisible());
}

TEST_F(StackedPagesTest, SwappingTheCurrentPageShowsTheHiddenOne)
{
    CTestPage* pFirst = Add("a");
    CTestPage* pSecond = Add("b");
    auto* pHidden = new CTestPage(&saves);
    EXPECT_EQ(S_OK, stack.AddHiddenPage(pHidden, "h", "", 0));
    // The stack now holds a and h, and b has become the hidden page that the next swap brings in.
    EXPECT_EQ(S_OK, stack.ReplacePage(pSecond, pHidden));
    EXPECT_EQ(pFirst, stack.GetCurrentPage()) << "not current: nothing shown changes";
    EXPECT_EQ(S_OK, stack.ReplacePage(pFirst, pSecond));
    EXPECT_EQ(pSecond, stack.GetCurrentPage());
    // The first page was swapped out just before, so it can no longer be replaced.
    EXPECT_EQ(E_FAIL, stack.ReplacePage(pFirst, pHidden));
    stack.RemovePage(pHidden);
    stack.RemovePage(pSecond);
    // The hidden pages are not the stack's to destroy.
    pFirst->DestroyWindow();
    delete pFirst;
}

TEST_F(StackedPagesTest, SavingStopsAtTheFirstFailedExchange)
{
    CTestPage* pages[3] = {Add("a"), Add("b"), Add("c")};
    pages[1]->m_bFailExchange = true;
    EXPECT_FALSE(stack.SaveAllPages());
    EXPECT_EQ(1, pages[0]->m_nExchanges);
    EXPECT_EQ(0, pages[2]->m_nExchanges);
    // The first page passed its exchange, yet nothing is saved: every page must validate before
    // the first OnSavePage runs.
    EXPECT_EQ(0, saves);
    MSG msg;
    // The message is posted to the failing page and carries the window handle of the control in
    // error.
    ASSERT_TRUE(::PeekMessageA(&msg, *pages[1], WM_KOR_DDX_FAILED, WM_KOR_DDX_FAILED, PM_REMOVE));
    EXPECT_EQ(reinterpret_cast<WPARAM>(pages[1]->GetDlgItem(101)->GetSafeHwnd()), msg.wParam);

    pages[1]->m_bFailExchange = false;
    EXPECT_TRUE(stack.SaveAllPages());
    EXPECT_EQ(3, saves);
}

namespace {
// The about box made modeless, so that its layout can be read.
struct AboutBox
{
    // The dialog must be fully configured before it comes here, since the texts and rows are laid
    // out while the window is created.
    explicit AboutBox(CKorAboutDialog& dialog) : dlg(dialog) { EXPECT_TRUE(dlg.Create(IDD_KOR_ABOUT, nullptr)); }
    ~AboutBox() { dlg.DestroyWindow(); }
    CRect Item(int nID) { return RectIn(&dlg, dlg.GetDlgItem(nID)); }
    // Reads the control's own style bit, because IsWindowVisible would also depend on the dialog
    // being shown.
    bool Visible(int nID) { return (dlg.GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }
    CString Text(int nID)
    {
        CString text;
        dlg.GetDlgItemText(nID, text);
        return text;
    }
    CKorAboutDialog& dlg;
};

// The OK button and the window of the about box with all three links.
std::pair<CRect, CRect> FullAbout()
{
    // Gives the layout with all rows as the measure for the shortened one. The box is declared
    // after the dialog, so the window is destroyed before the dialog object.
    CKorAboutDialog dialog;
    dialog.SetLinks("http://a.example/", "http://b.example/", "http://c.example/");
    AboutBox box(dialog);
    CRect window;
    dialog.GetWindowRect(window);
    return {box.Item(IDC_KOR_ABOUT_OK), window};
}
}  // namespace

TEST(KorAboutDialog, WithOnlyTheFirstLinkTheLowerRowsDisappear)
{
    const auto [fullOk, fullWindow] = FullAbout();
    CKorAboutDialog dialog;
    dialog.SetLinks("http://a.example/", "", "");
    dialog.m_nLogo2 = -1;
    AboutBox box(dialog);
    EXPECT_FALSE(box.Visible(IDC_KOR_ABOUT_LINKBUTTON2));
    EXPECT_FALSE(box.Visible(IDC_KOR_ABOUT_INFO_LABEL));
    EXPECT_TRUE(box.Visible(IDC_KOR_ABOUT_LINKBUTTON1));
    EXPECT_STREQ("http://a.example/", box.Text(IDC_KOR_ABOUT_LINKBUTTON1));
    CRect ok = box.Item(IDC_KOR_ABOUT_OK);
    EXPECT_LT(ok.top, fullOk.top - 40);
    EXPECT_GT(ok.top, box.Item(IDC_KOR_ABOUT_NOTICE).bottom - 1) << "OK stays below the notice";
    CRect window;
    dialog.GetWindowRect(window);
    // The button must rise by exactly the height the dialog loses, which keeps the margin below it
    // unchanged.
    EXPECT_EQ(fullOk.top - ok.top, fullWindow.Height() - window.Height()) << "the dialog shrinks with the rows";
}

TEST(KorAboutDialog, TheDevelopedByLine)
{
    // The company is put into a fixed sentence unless the verbatim flag is set, in which case the
    // text is shown as given.
    struct Case
    {
        const char* company;
        BOOL verbatim;
        const char* line;
    } cases[] = {
        {"X", FALSE, "Parts of this software are developed by X."},
        {"Made by X and Y", TRUE, "Made by X and Y"},
    };
    for (const Case& c : cases) {
        CKorAboutDialog dialog;
        dialog.SetPoweredBy("Powered by QVM2", c.company, c.verbatim);
        AboutBox box(dialog);
        EXPECT_STREQ(c.line, box.Text(IDC_KOR_ABOUT_DEVELOPED_BY));
        EXPECT_STREQ("Powered by QVM2", box.Text(IDC_KOR_ABOUT_RIGHTS));
    }
}

TEST(KorAboutDialog, ATallLogoAndAnExtraTextGrowTheDialog)
{
    CRect plain, grown, withText;
    CRect okPlain, okGrown;
    {
        CKorAboutDialog dialog;
        AboutBox box(dialog);
        dialog.GetWindowRect(plain);
        okPlain = box.Item(IDC_KOR_ABOUT_OK);
        EXPECT_FALSE(box.Visible(IDC_KOR_ABOUT_VERSION)) << "no version text";
        EXPECT_FALSE(box.Visible(IDC_KOR_ABOUT_UPDATE)) << "no update command";
    }
    {
        CKorAboutDialog dialog;
        dialog.m_nLogo1 = 200;  // 80 pixels tall
        AboutBox box(dialog);
        dialog.GetWindowRect(grown);
        okGrown = box.Item(IDC_KOR_ABOUT_OK);
    }
    // The taller logo pushes the button down by as much as the dialog grows, 30 pixels.
    EXPECT_EQ(30, okGrown.top - okPlain.top);
    EXPECT_EQ(30, grown.Height() - plain.Height());
    {
        CKorAboutDialog dialog;
        dialog.m_strExtraText = "Extra legal text";
        dialog.SetProductVersion("2.7.1.9");
        AboutBox box(dialog);
        dialog.GetWindowRect(withText);
        // The extra text goes in front of the regular notice, separated by an empty line.
        EXPECT_EQ(0, box.Text(IDC_KOR_ABOUT_NOTICE).Find("Extra legal text\n\n"));
        EXPECT_STREQ("2.7.1.9", box.Text(IDC_KOR_ABOUT_VERSION));
        EXPECT_GT(box.Item(IDC_KOR_ABOUT_OK).top, box.Item(IDC_KOR_ABOUT_NOTICE).bottom - 1);
    }
    EXPECT_EQ(80, withText.Height() - plain.Height());
}
