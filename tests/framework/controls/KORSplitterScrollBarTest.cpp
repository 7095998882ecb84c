// The splitter's shared scroll bars: which ones its scroll-bar mode leaves
// out, and where the layout puts them, on a 2 x 2 splitter with
// WS_HSCROLL | WS_VSCROLL in a frame.
#include "KORSplitterWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

const UINT H0 = AFX_IDW_HSCROLL_FIRST;
const UINT H1 = AFX_IDW_HSCROLL_FIRST + 1;
const UINT V0 = AFX_IDW_VSCROLL_FIRST;
const UINT V1 = AFX_IDW_VSCROLL_FIRST + 1;
const UINT BOX = AFX_IDW_SIZE_BOX;

// Builds the frame, the splitter and its four panes in the order they need, and takes them down
// again. The tests change sizes and modes through the public members and read the bars back by
// their IDs.
class ScrollBarSplitter
{
public:
    explicit ScrollBarSplitter(int nMode)
    {
        pFrame = new CFrameWnd;  // deletes itself when destroyed
        EXPECT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 500)));
        splitter.m_bSaveOnDestroy = false;
        // Set before CreateStatic, because the shared bars are made during that call and the mode
        // decides which of them.
        splitter.m_nScrollBarMode = nMode;
        created = splitter.CreateStatic(pFrame, 2, 2, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
        // A static splitter needs a window in each pane before it is laid out, and it finds them
        // by the ID from IdFromRowCol.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                panes[row][col].Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &splitter,
                                       splitter.IdFromRowCol(row, col));
        // An ideal width of 100 with a minimum of 10. The minimum counts later, when a test asks
        // for less than that.
        splitter.SetColumnInfo(0, 100, 10);
        splitter.SetRowInfo(0, 80, 10);
    }
    // The frame deletes its own object when its window goes, so pFrame is neither deleted here nor
    // usable afterwards.
    ~ScrollBarSplitter()
    {
        splitter.DestroyWindow();
        pFrame->DestroyWindow();
    }

    // Sizes the splitter, which lays it out.
    void Size(int cx, int cy) { splitter.MoveWindow(0, 0, cx, cy); }
    // GetWindowRect answers in screen coordinates; converting them to the splitter's client area
    // makes the results independent of where the frame stands.
    CRect RectOf(CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(rect);
        splitter.ScreenToClient(rect);
        return rect;
    }
    // The bar must exist, as the pointer from GetDlgItem is used unchecked. In mode 42 that holds
    // for BOX alone.
    CRect BarRect(UINT nID) { return RectOf(splitter.GetDlgItem(nID)); }
    DWORD BarStyle(UINT nID) { return splitter.GetDlgItem(nID)->GetStyle(); }

    CFrameWnd* pFrame;
    CKORSplitterWnd splitter;
    CWnd panes[2][2];
    BOOL created = FALSE;
};

TEST(KORSplitterScrollBars, TheModeLeavesOutItsBarsAndMakesTheOthers)
{
    // Mode 0 leaves out the first bar of each direction, 1 the second, 42 all four, while -1 and 7
    // leave out none. The size box is made in each case.
    struct Case
    {
        int mode;
        std::set<UINT> made;
    } cases[] = {
        {-1, {H0, H1, V0, V1, BOX}}, {0, {H1, V1, BOX}}, {1, {H0, V0, BOX}}, {42, {BOX}}, {7, {H0, H1, V0, V1, BOX}},
    };
    for (const Case& c : cases) {
        ScrollBarSplitter s(c.mode);
        ASSERT_TRUE(s.created) << "a left-out bar counts as made; mode " << c.mode;
        EXPECT_EQ(0u, s.splitter.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << "no bars of its own";
        for (UINT nID : {H0, H1, V0, V1, BOX}) {
            CWnd* pBar = s.splitter.GetDlgItem(nID);
            ASSERT_EQ(c.made.count(nID) == 1, pBar != nullptr) << "mode " << c.mode << " bar " << std::hex << nID;
            if (pBar == nullptr)
                continue;
            char className[32] = {};
            ::GetClassNameA(pBar->GetSafeHwnd(), className, sizeof(className));
            EXPECT_STRCASEEQ("ScrollBar", className);
            const DWORD kind = pBar->GetStyle() & (SBS_VERT | SBS_SIZEBOX);
            // BOX is tested first because its ID is also above V0 and would otherwise count as
            // vertical. A horizontal bar has neither style bit, hence 0.
            const DWORD expected = nID == BOX ? static_cast<DWORD>(SBS_SIZEBOX) : nID >= V0 ? SBS_VERT : 0u;
            EXPECT_EQ(expected, kind) << std::hex << nID;
            EXPECT_TRUE(pBar->IsWindowVisible());
        }
    }
}

TEST(KORSplitterScrollBars, TheLayoutPutsTheBarsBesideThePanes)
{
    ScrollBarSplitter s(-1);
    s.Size(400, 300);
    // Bar sizes depend on the system's settings, so the expected edges are worked out from the
    // metrics.
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    const int right = 400 - cxBar;
    const int bottom = 300 - cyBar;
    // Columns 100 and the rest after a gap of 1; rows 80 and the rest; the
    // pack's own layout places them alike.
    for (bool bOwnLayout : {false, true}) {
        s.splitter.m_bOwnLayout = bOwnLayout;
        s.splitter.RecalcLayout();
        EXPECT_EQ(CRect(0, bottom, 100, 300), s.BarRect(H0)) << bOwnLayout;
        // Column 0 covers 0 to 100 and the gap takes one pixel, so the second bar starts at 101.
        // The rows have no such gap: V0 ends at 80 and V1 starts there.
        EXPECT_EQ(CRect(101, bottom, right, 300), s.BarRect(H1)) << bOwnLayout;
        EXPECT_EQ(CRect(right, 0, 400, 80), s.BarRect(V0)) << bOwnLayout;
        EXPECT_EQ(CRect(right, 80, 400, bottom), s.BarRect(V1)) << bOwnLayout;
        EXPECT_EQ(CRect(right, bottom, 400, 300), s.BarRect(BOX)) << bOwnLayout;
        EXPECT_EQ(CRect(101, 80, right, bottom), s.RectOf(&s.panes[1][1])) << "the panes leave room for the bars";
    }

    // A column squeezed to nothing marks its bar.
    s.splitter.SetColumnInfo(0, 5, 10);
    // The width of 5 just asked for is below the minimum of 10, so column 0 gets no width at all.
    s.splitter.RecalcLayout();
    EXPECT_EQ(0, s.BarRect(H0).Width());
    // The mark is bit 0x1 of the bar's style: set on H0 while its width is 0, clear on H1, and
    // cleared again once the column is back at 100.
    EXPECT_EQ(0x1u, s.BarStyle(H0) & 0x1);
    EXPECT_EQ(0u, s.BarStyle(H1) & 0x1);
    s.splitter.SetColumnInfo(0, 100, 10);
    s.splitter.RecalcLayout();
    EXPECT_EQ(0u, s.BarStyle(H0) & 0x1);

    // While a column is hidden the first bar leaves room for the splitter bar (2 pixels).
    s.splitter.HideColumn(1);
    // With column 1 hidden, H0 serves the whole width up to the vertical bars. ShowColumn must
    // bring back the old 0 to 100.
    EXPECT_EQ(CRect(2, bottom, right, 300), s.BarRect(H0));
    s.splitter.ShowColumn();
    EXPECT_EQ(CRect(0, bottom, 100, 300), s.BarRect(H0));
}

TEST(KORSplitterScrollBars, LeftOutBarsKeepTheirPlaceFree)
{
    ScrollBarSplitter s(42);
    s.Size(400, 300);
    const int right = 400 - ::GetSystemMetrics(SM_CXVSCROLL);
    const int bottom = 300 - ::GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(CRect(right, bottom, 400, 300), s.BarRect(BOX));
    // The same rectangle as with all the bars present in mode -1, which shows that the space of a
    // missing bar is not given to the panes.
    EXPECT_EQ(CRect(101, 80, right, bottom), s.RectOf(&s.panes[1][1]));
}

}  // namespace
