// The list control with in-cell editors in a window without a screen: its
// cells, their freeing, and what clicks and keys do to them.
#include "HeaderClick.h"
#include "XListCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One registered message as the parent got it; the list sends the row in wParam and the column in
// lParam.
struct Heard
{
    UINT message;
    WPARAM row;
    LPARAM column;
};

// The parent: hears the list's registered messages.
class CListParent : public CWnd
{
public:
    CListParent()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr);
    }
    ~CListParent() override { DestroyWindow(); }

    // Notes each message before CWnd handles it, so the count of living rows is taken while a data
    // change is only announced and not yet made.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_XLISTCTRL_CHECKBOX_CLICKED || message == WM_XLISTCTRL_COMBO_SELECTION ||
            message == WM_XLISTCTRL_END_LABEL_EDIT)
            heard.push_back({message, wParam, lParam});
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_DELETEITEM)
            deletedData.push_back(reinterpret_cast<NMLISTVIEW*>(lParam)->lParam);
        // A parent may read the rows while an item's data changes.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGING &&
            (reinterpret_cast<NMLISTVIEW*>(lParam)->uChanged & LVIF_PARAM) != 0)
            rowsAliveWhileChanging.push_back(XListRow::AliveCount());
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) {
            const auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            // Only the stage for a single cell counts. The stages for the whole list and for a
            // whole row carry other values and have no column to note.
            if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM))
                paintedCells.emplace_back(static_cast<int>(draw->nmcd.dwItemSpec), draw->iSubItem);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<Heard> heard;
    // The item data the list view still held for each item at the moment it was deleted; 0 means
    // the item had already let go of its row.
    std::vector<LPARAM> deletedData;
    // XListRow::AliveCount() at each announced change of an item's data, in order.
    std::vector<int> rowsAliveWhileChanging;
    // Row and column of each cell the list painted.
    std::vector<std::pair<int, int>> paintedCells;
};

// The list, counting the paint requests that reach it.
class CPaintCountingList : public CXListCtrl
{
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        return CXListCtrl::WindowProc(message, wParam, lParam);
    }
};

// Serves queued messages as the program's loop does, until the condition
// holds or a generous bound has passed.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD bound = 10000)
{
    // The condition is tested before any message is served, so one that already holds returns at
    // once. One that never holds turns the call into a wait of the given length that keeps serving
    // messages. The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 gives 32.
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > bound)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Lets the target window and its parents see the message in PreTranslateMessage first,
            // as MFC's own loop does. Without it, keys and tool tips that are handled there would
            // not work in the tests.
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Sleep(5);
    }
    return true;
}

// Gives each test a visible report list with the rows alpha, beta and gamma and three columns 120
// pixels wide. No cell is editable and none has a check box or a drop-down until the test sets
// one.
class XList : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 460, 250), &parent, 100));
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        // The columns must come before the rows: a row gets cells only for the columns that exist
        // when it is inserted.
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Value", LVCFMT_LEFT, 120);
        list.InsertColumn(2, "Check", LVCFMT_LEFT, 120);
        for (const char* name : {"alpha", "beta", "gamma"})
            list.InsertItem(list.GetItemCount(), name);
    }
    // The middle of the cell in the list's client coordinates, moved dx pixels to the right. In a
    // column of 120 pixels, a dx of 30 lands at 90, still inside the cell.
    CPoint CellPoint(int row, int column, int dx = 0)
    {
        CRect cell;
        EXPECT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, cell));
        return CPoint(cell.CenterPoint().x + dx, cell.CenterPoint().y);
    }
    // The button goes down on the list and comes up on the window that
    // then holds the mouse or lies under it (an edit that opened there).
    void Click(CPoint point)
    {
        // The message is sent, not posted, so the list has dealt with the press, and may have
        // opened an edit or taken the capture, before the next line asks who gets the release.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        HWND hUp = ::GetCapture();
        CPoint at = point;
        if (hUp == nullptr) {
            // With no visible child at the point this returns the list itself, so the release then
            // goes where the press went. The point is mapped because the receiver expects its own
            // client coordinates.
            hUp = ::ChildWindowFromPointEx(list.m_hWnd, point, CWP_SKIPINVISIBLE);
            ::MapWindowPoints(list.m_hWnd, hUp, &at, 1);
        } else {
            ::MapWindowPoints(list.m_hWnd, hUp, &at, 1);
        }
        ::SendMessageA(hUp, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    // The parent is declared first, so the list is destroyed before the window it stands in.
    CListParent parent;
    CPaintCountingList list;
};

// With three rows alive, deleting one must announce its change at a count of 3. DeleteAllItems
// then has to clear the other two one at a time, at counts of 2 and 1, and leave 0. A row freed
// before its item let go of it would show as a lower number.
TEST_F(XList, ARowIsFreedOnlyAfterItsItemForgotIt)
{
    // Each item's data change is announced first; its row must still live then.
    const int nAlive = XListRow::AliveCount();
    // Drops what the inserts in SetUp may have noted, so that only the deletion counts.
    parent.rowsAliveWhileChanging.clear();
    ASSERT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(std::vector<int>{nAlive}, parent.rowsAliveWhileChanging);

    parent.rowsAliveWhileChanging.clear();
    ASSERT_TRUE(list.DeleteAllItems());
    EXPECT_EQ((std::vector<int>{nAlive - 1, nAlive - 2}), parent.rowsAliveWhileChanging);
    EXPECT_EQ(nAlive - 3, XListRow::AliveCount());
}

TEST_F(XList, ATextSetWithRedrawOffIsStoredAndPaintedOnlyWhenRedrawReturns)
{
    // Carries out the painting still due from SetUp, which would otherwise be counted below.
    list.UpdateWindow();
    parent.paintedCells.clear();
    list.paints = 0;
    list.SetRedraw(FALSE);
    ASSERT_TRUE(list.SetItemText(1, 1, "new"));
    // Would force a paint at once if the new text had left the list with an area to repaint, so
    // zero paints here means that none was pending.
    list.UpdateWindow();
    EXPECT_EQ("new", list.GetItemText(1, 1));
    EXPECT_EQ(0, list.paints);
    EXPECT_TRUE(parent.paintedCells.empty());

    list.SetRedraw(TRUE);
    list.UpdateWindow();
    EXPECT_NE(parent.paintedCells.end(),
              std::find(parent.paintedCells.begin(), parent.paintedCells.end(), std::make_pair(1, 1)));
}

// The first click on the cell only remembers it and the second opens the edit, which starts 2
// pixels right of the cell's left edge and otherwise fills the cell.
TEST_F(XList, ClickingAnEditableCellTwiceOpensTheEditOverTheCell)
{
    list.SetItemText(1, 1, "7");
    list.SetEdit(1, 1);
    Click(CellPoint(1, 1));
    EXPECT_EQ(nullptr, list.GetEditControl());
    Click(CellPoint(1, 1));
    CEdit* pEdit = list.GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    CRect cell, edit;
    list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
    pEdit->GetWindowRect(&edit);
    list.ScreenToClient(&edit);
    EXPECT_EQ(CRect(cell.left + 2, cell.top, cell.right, cell.bottom), edit);
    CString text;
    pEdit->GetWindowText(text);
    EXPECT_EQ(CString("7"), text);
    // Widening the column does not move the edit off the cell.
    list.SetColumnWidth(0, 150);
    pEdit->SetWindowText("a much longer text that the list view would widen the edit for");
    pEdit->GetWindowRect(&edit);
    list.ScreenToClient(&edit);
    EXPECT_EQ(CRect(cell.left + 2, cell.top, cell.right, cell.bottom), edit);
    // Ends the edit without storing the long text.
    pEdit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(XList, EnterStoresAnAcceptedTextAndTellsTheParent)
{
    // A numeric cell takes "12.5" but refuses a minus sign, letters, a comma and an empty text.
    // The last case shows that the refusal depends on the flag: the same "abc" is stored once
    // numeric is FALSE.
    const struct
    {
        const char* text;
        BOOL numeric;
        bool accepted;
    } cases[] = {
        {"12.5", TRUE, true}, {"-3", TRUE, false}, {"abc", TRUE, false},
        {"1,5", TRUE, false}, {"", TRUE, false},   {"abc", FALSE, true},
    };
    for (const auto& c : cases) {
        // Puts the old text back for each case, so that a refused entry can be told from one
        // stored by the case before.
        list.SetItemText(1, 1, "7");
        list.SetEdit(1, 1, c.numeric);
        parent.heard.clear();
        Click(CellPoint(1, 1));
        Click(CellPoint(1, 1));
        CEdit* pEdit = list.GetEditControl();
        ASSERT_NE(nullptr, pEdit) << c.text;
        pEdit->SetWindowText(c.text);
        // Enter closes the edit whether or not the text is accepted. A refused text leaves the "7"
        // in place and sends the parent nothing.
        pEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(nullptr, list.GetEditControl());
        EXPECT_EQ(CString(c.accepted ? c.text : "7"), list.GetItemText(1, 1)) << c.text;
        ASSERT_EQ(c.accepted ? 1u : 0u, parent.heard.size()) << c.text;
        if (c.accepted) {
            EXPECT_EQ(WM_XLISTCTRL_END_LABEL_EDIT, parent.heard[0].message);
            EXPECT_EQ(1u, parent.heard[0].row);
            EXPECT_EQ(1, parent.heard[0].column);
        }
        // The list view never stores the text in the first column itself.
        EXPECT_EQ(CString("beta"), list.GetItemText(1, 0));
    }
}

// Escape closes the edit, drops what was typed and sends no WM_XLISTCTRL_END_LABEL_EDIT, so a
// parent hears only of texts that were stored.
TEST_F(XList, EscapeKeepsTheOldText)
{
    list.SetItemText(2, 1, "old");
    list.SetEdit(2, 1);
    Click(CellPoint(2, 1));
    Click(CellPoint(2, 1));
    CEdit* pEdit = list.GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("new");
    pEdit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(CString("old"), list.GetItemText(2, 1));
    EXPECT_TRUE(parent.heard.empty());
}

// EditCell opens the edit without any click but keeps to the same rules: it returns null for a
// cell not made editable and for row 5, which is past the three rows. Enter then stores the text
// and tells the parent as it does after clicks.
TEST_F(XList, EditCellOpensTheEditOnAnEditableCellOnly)
{
    list.SetItemText(2, 1, "old");
    EXPECT_EQ(nullptr, list.EditCell(2, 1));
    EXPECT_EQ(nullptr, list.EditCell(5, 0));
    list.SetEdit(2, 1);
    CEdit* pEdit = list.EditCell(2, 1);
    ASSERT_NE(nullptr, pEdit);
    // Compares window handles, since MFC may wrap one window in different CEdit objects.
    EXPECT_EQ(pEdit->m_hWnd, list.GetEditControl()->m_hWnd);
    pEdit->SetWindowText("new");
    pEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(CString("new"), list.GetItemText(2, 1));
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ(2u, parent.heard[0].row);
    EXPECT_EQ(1, parent.heard[0].column);
}

TEST_F(XList, OnlyTheSecondClickOnTheCellEdits)
{
    list.SetEdit(1, 0);
    list.SetEdit(1, 1);
    // The clicks go to (1, 1), (2, 1) and (1, 0). Two of these cells are editable, but none is
    // clicked twice running, so no edit may open.
    Click(CellPoint(1, 1));
    // Another row, then the first cell of this one: each click only remembers.
    Click(CellPoint(2, 1));
    Click(CellPoint(1, 0));
    EXPECT_EQ(nullptr, list.GetEditControl());
    // A click on a cell that is not editable, on the selected row, edits nothing
    // (not even when the list view would start its own edit later).
    Click(CellPoint(1, 2));
    // The condition never holds, so this only serves messages for 1.5 seconds. The list view
    // starts its own label edit from a timer after a click, and a check made at once would miss
    // it.
    PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(nullptr, list.GetEditControl());
}

// Clicks swap 0 and 1 only. State 2 and -1, the value of a cell without a check box, stay as they
// are, and so does a box in a disabled row; in those cases the parent must hear nothing.
TEST_F(XList, AClickTogglesACheckBoxAndTellsTheParent)
{
    const struct
    {
        int state;
        BOOL enabled;
        int after;
    } cases[] = {{0, TRUE, 1}, {1, TRUE, 0}, {2, TRUE, 2}, {-1, TRUE, -1}, {0, FALSE, 0}};
    for (const auto& c : cases) {
        list.SetCheckbox(0, 2, c.state);
        list.SetEnabled(0, c.enabled);
        parent.heard.clear();
        // Clicks 30 pixels right of the middle, so the box toggles without being hit itself.
        Click(CellPoint(0, 2, 30));
        EXPECT_EQ(c.after, list.GetCheckbox(0, 2)) << c.state << " enabled " << c.enabled;
        const bool toggled = c.after != c.state;
        ASSERT_EQ(toggled ? 1u : 0u, parent.heard.size()) << c.state;
        if (toggled) {
            EXPECT_EQ(WM_XLISTCTRL_CHECKBOX_CLICKED, parent.heard[0].message);
            EXPECT_EQ(0u, parent.heard[0].row);
            EXPECT_EQ(2, parent.heard[0].column);
        }
    }
}

// Adds access to the header's images, through which the list shows the state of a check column: 0
// for a column that takes no part, 1 while some box is unchecked, 2 once all are checked.
class XListHeader : public XList
{
protected:
    int HeaderImage(int column)
    {
        HDITEM item = {};
        item.mask = HDI_IMAGE;
        list.GetHeaderCtrl().GetItem(column, &item);
        return item.iImage;
    }
    void SetHeaderImage(int column, int image)
    {
        HDITEM item = {};
        item.mask = HDI_IMAGE;
        item.iImage = image;
        list.GetHeaderCtrl().SetItem(column, &item);
    }
    void ClickHeader(int column) { ClickHeaderItem(list.GetHeaderCtrl(), column); }
};

// The image has to follow each single change: it turns to 2 when the third row is checked and
// falls back to 1 when a click clears row 1, which leaves two checked.
TEST_F(XListHeader, TheHeaderShowsWhetherEveryRowIsChecked)
{
    EXPECT_EQ(0, HeaderImage(2));
    // The list updates only a column that already has a check image, so the test has to give it
    // one first.
    SetHeaderImage(2, 1);
    for (int row = 0; row < 3; ++row)
        list.SetCheckbox(row, 2, 1);
    EXPECT_EQ(2, HeaderImage(2));
    EXPECT_EQ(3, list.CountCheckedItems(2));
    Click(CellPoint(1, 2, 30));
    EXPECT_EQ(1, HeaderImage(2));
    EXPECT_EQ(2, list.CountCheckedItems(2));
    // A column without a check image keeps none.
    list.SetCheckbox(0, 1, 1);
    EXPECT_EQ(0, HeaderImage(1));
}

// The rows start with state 0, no box and state 2. The first click must set both boxes to 1, even
// the 2 that a click on the cell leaves alone, and the second must set both to 0. The row without
// a box stays at -1 and does not keep the header from showing 2.
TEST_F(XListHeader, AHeaderClickChecksEveryBoxOfTheColumn)
{
    SetHeaderImage(2, 1);
    list.SetCheckbox(0, 2, 0);
    list.SetCheckbox(2, 2, 2);
    ClickHeader(2);
    EXPECT_EQ(2, HeaderImage(2));
    EXPECT_EQ(1, list.GetCheckbox(0, 2));
    EXPECT_EQ(-1, list.GetCheckbox(1, 2));
    EXPECT_EQ(1, list.GetCheckbox(2, 2));
    ClickHeader(2);
    EXPECT_EQ(1, HeaderImage(2));
    EXPECT_EQ(0, list.GetCheckbox(0, 2));
    EXPECT_EQ(-1, list.GetCheckbox(1, 2));
    EXPECT_EQ(0, list.GetCheckbox(2, 2));
}

TEST_F(XListHeader, AColumnClickSortsTheRowsWithTheirCells)
{
    // The rows of SetUp have no values of their own and would mix into the order.
    list.DeleteAllItems();
    const struct
    {
        const char* name;
        const char* value;
    } rows[] = {{"same", "5"}, {"x", "abc"}, {"same", "20"}, {"y", "#"}, {"z", "ABC"}};
    for (const auto& row : rows) {
        const int index = list.InsertItem(list.GetItemCount(), row.name);
        list.SetItemText(index, 1, row.value);
        // Each cell carries the index of its row before sorting, so the last loop can look up
        // which text belongs to it.
        list.SetCellData(index, 1, static_cast<DWORD>(index));
    }
    // Neither a row's tool tip nor a twin name changes where it sorts.
    list.SetItemToolTipText(3, 0, "changed");
    auto values = [&] {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, 1));
        return texts;
    };
    // Column 1 has no check image, so a click on its header sorts instead of checking boxes:
    // ascending first, descending the next time.
    ClickHeader(1);
    // The order is that of text, not of numbers: "20" comes before "5" because '2' is less than
    // '5'. "abc" and "ABC" count as equal, so either may come first, and the checks on them
    // compare in lower case.
    const std::vector<CString> ascending = {"#", "20", "5", "abc", "ABC"};
    const std::vector<CString> descending = {"abc", "ABC", "5", "20", "#"};
    std::vector<CString> sorted = values();
    EXPECT_EQ(ascending[0], sorted[0]);
    EXPECT_EQ(ascending[1], sorted[1]);
    EXPECT_EQ(ascending[2], sorted[2]);
    EXPECT_EQ(CString("abc"), CString(sorted[3]).MakeLower());
    ClickHeader(1);
    sorted = values();
    EXPECT_EQ(CString("abc"), CString(sorted[0]).MakeLower());
    EXPECT_EQ(descending[2], sorted[2]);
    EXPECT_EQ(descending[3], sorted[3]);
    EXPECT_EQ(descending[4], sorted[4]);
    // The cells went with their rows.
    for (int i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(CString(rows[list.GetCellData(i, 1)].value), list.GetItemText(i, 1));
}

// Counts the texts read from the list view and the rows looked up in it.
class CCountingList : public CXListCtrl
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both messages are counted because a sort could be slow either way: by fetching texts
        // again for each comparison, or by searching for the row that belongs to an item.
        if (message == LVM_GETITEMTEXTA || message == LVM_FINDITEMA)
            ++reads;
        return CXListCtrl::WindowProc(message, wParam, lParam);
    }
    int reads = 0;
};

// A sort must fetch its texts once beforehand. Sorting 64 rows takes a few hundred comparisons,
// and reading two texts in each would go far beyond the bound of 64.
TEST(XListSort, ASortReadsEachRowsTextOnce)
{
    CListParent parent;
    CCountingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 460, 250), &parent, 100));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    const int kRows = 64;
    for (int i = 0; i < kRows; ++i) {
        CString name;
        // As 37 and 64 have no common factor, each number from 0 to 63 comes up once, out of
        // order: 0, 37, 10, 47. Two digits make the order of the texts that of the numbers.
        name.Format("r%02d", (i * 37) % kRows);
        list.InsertItem(i, name);
    }
    // Leaves out the reads made while inserting. The limit is also checked before the loop below,
    // whose GetItemText calls could add reads of their own.
    list.reads = 0;
    list.Sort(0);
    EXPECT_LE(list.reads, kRows);
    for (int i = 0; i < kRows; ++i) {
        CString name;
        name.Format("r%02d", i);
        EXPECT_EQ(name, list.GetItemText(i, 0));
    }
}

TEST(XListFocus, AResizedListTakesTheFocusOnlyWhileItShows)
{
    CListParent parent;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 260, 200, 280), &parent, 200));
    for (const bool shown : {false, true}) {
        CXListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | (shown ? WS_VISIBLE : 0), CRect(0, 0, 200, 100), &parent, 100));
        edit.SetFocus();
        // A column makes the list lay itself out, as a page made ahead does.
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        // Changes the size from 200 by 100 to 300 by 120, so the list gets a WM_SIZE. A hidden
        // list that took the focus here would steal it from the edit the user is typing in.
        list.SetWindowPos(nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(shown ? list.m_hWnd : edit.m_hWnd, ::GetFocus()) << (shown ? "shown" : "hidden");
        list.DestroyWindow();
    }
}

// Rows can go one by one, all at once, with the window, or with the object while its window still
// exists. Each way must bring the count back to where it began: a higher count means a leaked row,
// a lower one a row freed twice.
TEST(XListRows, CellsAreFreedExactlyOnceWhicheverWayTheRowsGo)
{
    enum Way { EACH_ROW, ALL_ROWS, WINDOW, OBJECT };
    for (Way way : {EACH_ROW, ALL_ROWS, WINDOW, OBJECT}) {
        const int before = XListRow::AliveCount();
        CListParent parent;
        auto pList = std::make_unique<CXListCtrl>();
        ASSERT_TRUE(pList->Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &parent, 100));
        pList->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        for (int i = 0; i < 3; ++i)
            pList->InsertItem(i, "row");
        EXPECT_EQ(before + 3, XListRow::AliveCount());
        switch (way) {
        case EACH_ROW:
            while (pList->GetItemCount() > 0)
                EXPECT_TRUE(pList->DeleteItem(0));
            // On an empty list DeleteItem must fail and not touch a row.
            EXPECT_FALSE(pList->DeleteItem(0));
            break;
        case ALL_ROWS:
            pList->DeleteAllItems();
            break;
        case WINDOW:
            // Only the window goes here; the object lives on until the reset below, which must not
            // free the rows a second time.
            pList->DestroyWindow();
            break;
        case OBJECT:
            pList.reset();
            break;
        }
        EXPECT_EQ(before, XListRow::AliveCount()) << way;
        pList.reset();
        EXPECT_EQ(before, XListRow::AliveCount()) << way;
        // The list view never held a freed record.
        for (LPARAM data : parent.deletedData)
            EXPECT_EQ(0, data) << way;
    }
}

// The rows from SetUp have cells 0 to 2 only, so column 3 exists in the list but not in them.
// Setters must return FALSE, and getters their value for nothing: -1 for a check box or an image,
// 0 for cell data. Not even a rectangle is given.
TEST_F(XList, ACellOfAColumnAddedAfterItsRowIsOutOfRange)
{
    list.InsertColumn(3, "Late", LVCFMT_LEFT, 60);
    CStringArray strings;
    strings.Add("one");
    CRect rect;
    EXPECT_FALSE(list.SetItemText(0, 3, "text"));
    EXPECT_FALSE(list.SetCheckbox(0, 3, 1));
    EXPECT_EQ(-1, list.GetCheckbox(0, 3));
    EXPECT_FALSE(list.SetCellData(0, 3, 5));
    EXPECT_EQ(0u, list.GetCellData(0, 3));
    EXPECT_EQ(-1, list.GetItemImage(0, 3));
    EXPECT_FALSE(list.SetBold(0, 3));
    EXPECT_FALSE(list.SetEdit(0, 3));
    EXPECT_FALSE(list.SetComboBox(0, 3, &strings, 0, 0));
    EXPECT_FALSE(list.GetSubItemRect(0, 3, LVIR_BOUNDS, rect));
    // Rows inserted now have the column; rows and columns outside the list have nothing.
    const int row = list.InsertItem(3, "delta");
    EXPECT_TRUE(list.SetItemText(row, 3, "text"));
    EXPECT_EQ(-1, list.InsertItem(-1, "negative"));
    EXPECT_FALSE(list.SetItemText(4, 0, "text"));
    EXPECT_FALSE(list.SetItemText(0, -1, "text"));
    EXPECT_FALSE(list.SetItemText(0, 4, "text"));
}

TEST_F(XList, ADropDownShowsItsChoiceAndFindsTheTextAmongItsStrings)
{
    CStringArray strings;
    for (const char* text : {"one", "two", "three"})
        strings.Add(text);
    EXPECT_FALSE(list.SetComboBox(0, 1, nullptr, 0, 0));
    // The last argument is the entry to select. As 7 is past the three strings, the first one is
    // taken; in the next cell, 2 selects "three".
    ASSERT_TRUE(list.SetComboBox(0, 1, &strings, 0, 7));
    EXPECT_EQ(CString("one"), list.GetItemText(0, 1));
    EXPECT_EQ(0, list.GetComboSelection(0, 1));
    ASSERT_TRUE(list.SetComboBox(1, 1, &strings, 2, 2));
    EXPECT_EQ(CString("three"), list.GetItemText(1, 1));
    // Setting the text also moves the selection to the string that equals it, here index 1. The
    // comparison respects case, so "Two" matches nothing and gives -1, the same as a cell without
    // a drop-down.
    list.SetItemText(1, 1, "two");
    EXPECT_EQ(1, list.GetComboSelection(1, 1));
    list.SetItemText(1, 1, "Two");
    EXPECT_EQ(-1, list.GetComboSelection(1, 1));
    EXPECT_EQ(-1, list.GetComboSelection(2, 1));
}

// The id is row * 1000 + column + 1, so row 1, column 1 gives 1002, and even the first cell has an
// id other than 0. The text is asked for later by callback, and the tool's rectangle is the whole
// client area.
TEST_F(XList, ACellLabelIsAToolWhoseIdNamesTheCell)
{
    const struct
    {
        int row;
        int column;
        INT_PTR id;
    } cells[] = {{0, 0, 1}, {1, 1, 1002}, {2, 2, 2003}};
    CRect client;
    list.GetClientRect(&client);
    for (const auto& c : cells) {
        TOOLINFO tool = {};
        tool.cbSize = sizeof(tool);
        EXPECT_EQ(c.id, list.OnToolHitTest(CellPoint(c.row, c.column), &tool)) << c.row << "," << c.column;
        EXPECT_EQ(list.m_hWnd, tool.hwnd);
        EXPECT_EQ(static_cast<UINT_PTR>(c.id), tool.uId);
        EXPECT_EQ(LPSTR_TEXTCALLBACKA, tool.lpszText);
        EXPECT_EQ(client, CRect(tool.rect));
    }
    TOOLINFO tool = {};
    tool.cbSize = sizeof(tool);
    // A point below the last row belongs to no cell.
    EXPECT_EQ(-1, list.OnToolHitTest(CPoint(10, client.bottom - 5), &tool));
}

TEST_F(XList, HoveringACellShowsItsToolTip)
{
    list.EnableToolTips();
    list.SetItemToolTipText(1, 1, "The value of beta");
    const CPoint point = CellPoint(1, 1);
    CPoint screen = point;
    list.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // Posted so that it passes through PumpUntil and its PreTranslateMessage walk, where MFC
    // watches the mouse for tool tips. The cursor is really moved as well, because a tool tip
    // depends on where it stands.
    list.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    HWND hTip = nullptr;
    const bool shown = PumpUntil([&] {
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM found) {
                char name[32] = {};
                ::GetClassNameA(hWnd, name, sizeof(name));
                if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || !::IsWindowVisible(hWnd))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = hWnd;
                // Stops the search at the first visible tool tip window of this thread.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&hTip));
        return hTip != nullptr;
    });
    ASSERT_TRUE(shown);
    char text[100] = {};
    ::GetWindowTextA(hTip, text, sizeof(text));
    EXPECT_STREQ("The value of beta", text);
    ::SetCursorPos(0, 0);
}

// Gives the cell (1, 1) a drop-down of seven entries that shows three lines and starts at index 2,
// "Blueberry". The tests then work it through the messages a user would cause.
class XListDropDown : public XList
{
protected:
    void SetUp() override
    {
        XList::SetUp();
        for (const char* text : {"Apple", "Banana", "Blueberry", "Cherry", "Date", "Elder", "Fig"})
            strings.Add(text);
        list.SetComboBox(1, 1, &strings, 3, 2);
        list.SetCurSel(1);
        list.SetFocus();
        ::SetCursorPos(0, 0);
    }
    // The drop-down's list box once it has the focus; null when none opens.
    HWND OpenDropDown()
    {
        CRect cell;
        list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
        // Hits the cell 2 pixels inside its right edge, where the drop-down opens.
        Click(CPoint(cell.right - 2, cell.CenterPoint().y));
        HWND hListBox = nullptr;
        // The list box gets the focus only while messages are served, so the class of the focused
        // window is polled.
        PumpUntil([&] {
            hListBox = ::GetFocus();
            char name[32] = {};
            ::GetClassNameA(hListBox, name, sizeof(name));
            return lstrcmpiA(name, "ListBox") == 0;
        });
        return hListBox;
    }
    // Posted, not sent, so that the key takes the whole way through the message loop, translation
    // to a character included.
    void Key(HWND hWnd, UINT key) { ::PostMessageA(hWnd, WM_KEYDOWN, key, 1); }
    bool Closed(HWND hListBox)
    {
        return PumpUntil([&] { return !::IsWindow(hListBox); });
    }

    CStringArray strings;
};

// Down moves from index 2 to 3 and already shows "Cherry" in the cell, but the parent may hear of
// it only once, after Enter.
TEST_F(XListDropDown, ArrowKeysPreviewAndEnterAccepts)
{
    const HWND hListBox = OpenDropDown();
    ASSERT_TRUE(::IsWindow(hListBox));
    EXPECT_EQ(2, ::SendMessageA(hListBox, LB_GETCURSEL, 0, 0));
    Key(hListBox, VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemText(1, 1) == "Cherry"; }));
    Key(hListBox, VK_RETURN);
    ASSERT_TRUE(Closed(hListBox));
    // The parent's message may come after the list box is gone, so it is waited for too.
    EXPECT_TRUE(PumpUntil([&] { return !parent.heard.empty(); }));
    EXPECT_EQ(CString("Cherry"), list.GetItemText(1, 1));
    EXPECT_EQ(3, list.GetComboSelection(1, 1));
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ(WM_XLISTCTRL_COMBO_SELECTION, parent.heard[0].message);
    EXPECT_EQ(1u, parent.heard[0].row);
    EXPECT_EQ(1, parent.heard[0].column);
    // Opened again, the accepted entry is the current one.
    const HWND hAgain = OpenDropDown();
    ASSERT_TRUE(::IsWindow(hAgain));
    EXPECT_EQ(3, ::SendMessageA(hAgain, LB_GETCURSEL, 0, 0));
    Key(hAgain, VK_ESCAPE);
    EXPECT_TRUE(Closed(hAgain));
}

TEST_F(XListDropDown, EscapeRestoresTheEntrySelectedWhenItOpened)
{
    const HWND hListBox = OpenDropDown();
    ASSERT_TRUE(::IsWindow(hListBox));
    Key(hListBox, VK_DOWN);
    Key(hListBox, VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemText(1, 1) == "Date"; }));
    // From "Date" the search for a B runs past the end and starts over, so it finds "Banana" at
    // index 1 before "Blueberry".
    Key(hListBox, 'B');
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemText(1, 1) == "Banana"; }));
    Key(hListBox, VK_ESCAPE);
    ASSERT_TRUE(Closed(hListBox));
    EXPECT_EQ(CString("Blueberry"), list.GetItemText(1, 1));
    // Gives a late selection message time to arrive, since an empty list checked at once would
    // prove little.
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(parent.heard.empty());
}

TEST_F(XListDropDown, AClickOnAnEntryAcceptsIt)
{
    const HWND hListBox = OpenDropDown();
    ASSERT_TRUE(::IsWindow(hListBox));
    ::SendMessageA(hListBox, LB_SETTOPINDEX, 0, 0);
    // The entry is scrolled into view first: with three lines showing and index 2 selected, its
    // rectangle could otherwise lie outside the list box.
    CRect entry;
    ::SendMessageA(hListBox, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&entry));
    const LPARAM at = MAKELPARAM(entry.CenterPoint().x, entry.CenterPoint().y);
    ::PostMessageA(hListBox, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hListBox, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(Closed(hListBox));
    EXPECT_EQ(CString("Apple"), list.GetItemText(1, 1));
    EXPECT_TRUE(PumpUntil([&] { return parent.heard.size() == 1; }));
}

// The close or the accept still due from the last drop-down leaves the one opened right after it alone.
TEST_F(XListDropDown, ADropDownOpenedRightAfterTheLastOneEndedStaysOpen)
{
    for (UINT message : {WM_XCOMBOLIST_VK_ESCAPE, WM_XCOMBOLIST_VK_RETURN}) {
        const HWND hFirst = OpenDropDown();
        ASSERT_TRUE(::IsWindow(hFirst));
        // Ends the drop-down by sending the list the message directly, so what it leaves to do
        // later is still waiting when the next one opens.
        list.SendMessage(message);
        const HWND hSecond = OpenDropDown();
        ASSERT_TRUE(::IsWindow(hSecond));
        // Long enough for a leftover message to arrive and close the wrong drop-down.
        PumpUntil([] { return false; }, 300);
        EXPECT_TRUE(::IsWindow(hSecond)) << (message == WM_XCOMBOLIST_VK_ESCAPE ? "escape" : "return");
        Key(hSecond, VK_ESCAPE);
        EXPECT_TRUE(Closed(hSecond));
    }
}

TEST_F(XListDropDown, TheListIsAsWideAsItsWidestEntryAndScrollsByKeysWithoutAScrollBar)
{
    // Added after SetUp gave the array to the cell, yet expected in the list: the cell has to read
    // the caller's array when it opens, so the array must still exist then.
    strings.Add("An entry much wider than the cell it drops from");
    const HWND hListBox = OpenDropDown();
    ASSERT_TRUE(::IsWindow(hListBox));
    const HWND hPopup = ::GetParent(hListBox);
    CRect cell, popup, scrollBar;
    list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
    ::GetWindowRect(hPopup, &popup);
    HDC hDC = ::GetDC(hListBox);
    // A new device context has the system font, so the list box's own font is selected to measure
    // the text as it is drawn. The old one goes back before the context is released.
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageA(hListBox, WM_GETFONT, 0, 0)));
    SIZE wide = {};
    ::GetTextExtentPoint32A(hDC, strings[7], strings[7].GetLength(), &wide);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hListBox, hDC);
    EXPECT_GT(popup.Width(), cell.Width());
    EXPECT_GE(popup.Width(), wide.cx);
    // Three lines for eight entries, yet no scroll bar: keys reach the last entry.
    const HWND hScrollBar = ::FindWindowExA(hPopup, nullptr, "ScrollBar", nullptr);
    ASSERT_NE(nullptr, hScrollBar);
    ::GetWindowRect(hScrollBar, &scrollBar);
    EXPECT_TRUE(scrollBar.IsRectEmpty());
    // End must reach index 7, far below the three visible lines, and preview it in the cell.
    Key(hListBox, VK_END);
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemText(1, 1) == strings[7]; }));
    Key(hListBox, VK_ESCAPE);
    EXPECT_TRUE(Closed(hListBox));
}

}  // namespace
