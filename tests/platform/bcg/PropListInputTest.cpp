// Clicks on names and +/- boxes, double and right clicks, the keys that move
// the selection, expand and edit, and the vertical scroll bar.
#include "PropGridFixture.h"

namespace {

TEST_F(PropGrid, TheBoxAndADoubleClickOnTheNameExpandAndCollapseAGroup)
{
    const int height = grid.GetRowHeight();
    // The group lies one level down, so its box is the second square of the row. With a row height
    // of 16 the point is 32 - 8 = 24 pixels from the left, the middle of the square from 16 to 32.
    const CPoint box(description->m_Rect.left + 2 * height - height / 2, description->m_Rect.CenterPoint().y);
    Click(box);
    EXPECT_TRUE(description->IsExpanded());
    EXPECT_EQ(description->m_Rect.top + height, titleRow->m_Rect.top);
    // The group's own row and its three children push the next group down by four rows.
    EXPECT_EQ(description->m_Rect.top + 4 * height, chapters->m_Rect.top);
    Click(box);
    EXPECT_FALSE(description->IsExpanded());
    // Hidden rows keep no rectangle, so they cannot be hit by a click.
    EXPECT_TRUE(year->m_Rect.IsRectEmpty());
    EXPECT_EQ(description->m_Rect.top + height, chapters->m_Rect.top);

    DoubleClick(description->GetNameRect().CenterPoint());
    EXPECT_TRUE(description->IsExpanded());
    EXPECT_EQ(description, grid.GetCurSel());
    DoubleClick(description->GetNameRect().CenterPoint());
    EXPECT_FALSE(description->IsExpanded());
}

TEST_F(PropGrid, ANameClickSelectsTheItemAndReachesItWithThePoint)
{
    struct Case
    {
        CTestCheckItem* item;
        BOOL enabled;
        bool inBox;
        bool checked;
    };
    // The rows build on each other: a click beside the box leaves intro unchecked, the next one on
    // the box checks it and the third unchecks it. The disabled song still gets the click but does
    // not toggle.
    const Case cases[] = {
        {intro, TRUE, false, false},
        {intro, TRUE, true, true},
        {intro, TRUE, true, false},
        {song, FALSE, true, false},
    };
    for (const Case& c : cases) {
        c.item->Enable(c.enabled);
        c.item->clicks.clear();
        const CRect name = c.item->GetNameRect();
        const CPoint point = c.inBox ? CheckBoxOf(name).CenterPoint() : name.CenterPoint();
        Click(point);
        EXPECT_EQ(c.item, grid.GetCurSel());
        EXPECT_EQ(std::vector<CPoint>{point}, c.item->clicks);
        EXPECT_EQ(c.checked, c.item->checked) << c.item->GetName() << " " << c.inBox;
        EXPECT_FALSE(c.item->IsInPlaceEditing());
    }

    // The group's box toggles like the item's; a click on the value does not reach the name.
    Click(CheckBoxOf(title->GetNameRect()).CenterPoint());
    EXPECT_TRUE(title->checked);
    intro->clicks.clear();
    Click(intro->GetValueRect().CenterPoint());
    EXPECT_TRUE(intro->clicks.empty());
    EXPECT_TRUE(intro->IsInPlaceEditing());
}

TEST_F(PropGrid, AnItemThatTakesTheDoubleClickIsNotClickedTwice)
{
    DoubleClick(CheckBoxOf(intro->GetNameRect()).CenterPoint());
    EXPECT_TRUE(intro->checked);
    // The double click message must not count as a second click, which would also have unchecked
    // the box again.
    EXPECT_EQ(1u, intro->clicks.size());
}

TEST_F(PropGrid, ARightClickOnANameReachesTheItem)
{
    const CPoint point = title->GetNameRect().CenterPoint();
    RightClick(point);
    CPoint screen = point;
    // The item is given the right click in screen coordinates, unlike the left click, which comes
    // in client coordinates.
    grid.ClientToScreen(&screen);
    EXPECT_EQ(std::vector<CPoint>{screen}, title->rightClicksOnScreen);
    EXPECT_EQ(title, grid.GetCurSel());
}

TEST_F(PropGrid, KeysMoveTheSelectionExpandAndEdit)
{
    struct Step
    {
        UINT key;
        CBCGProp* selected;
        bool descriptionExpanded;
    };
    // Each step starts where the last one ended, and at first nothing is selected, so Down takes
    // the first row. Chapters is collapsed by Subtract, which is why Down goes straight to second;
    // another Down on that last row stays there. After Add, Down enters the group at intro.
    const Step steps[] = {
        {VK_DOWN, title, false},       {VK_DOWN, naming, false},    {VK_DOWN, description, false},
        {VK_RIGHT, description, true}, {VK_DOWN, titleRow, true},   {VK_UP, description, true},
        {VK_LEFT, description, false}, {VK_DOWN, chapters, false},  {VK_SUBTRACT, chapters, false},
        {VK_DOWN, second, false},      {VK_DOWN, second, false},    {VK_UP, chapters, false},
        {VK_ADD, chapters, false},     {VK_DOWN, intro, false},     {VK_UP, chapters, false},
        {VK_UP, description, false},   {VK_ADD, description, true},
    };
    for (const Step& step : steps) {
        Key(grid.m_hWnd, step.key);
        EXPECT_EQ(step.selected, grid.GetCurSel()) << step.key;
        EXPECT_EQ(step.descriptionExpanded, !!description->IsExpanded()) << step.key;
    }

    // The last step left the description group expanded, so year has a visible row.
    grid.SetCurSel(year);
    Key(grid.m_hWnd, VK_RETURN);
    EXPECT_TRUE(year->IsInPlaceEditing());
    // Ends the first edit before the selection moves on to an item with a list.
    Key(InPlaceWindow("Edit"), VK_ESCAPE);
    grid.SetCurSel(naming);
    Key(grid.m_hWnd, VK_F4);
    EXPECT_TRUE(naming->IsInPlaceEditing());
    EXPECT_NE(nullptr, InPlaceWindow("ComboBox"));
}

TEST_F(PropGrid, AScrollBarShowsWhileTheRowsDoNotFit)
{
    EXPECT_FALSE(ScrollBarShown());
    const int height = grid.GetRowHeight();
    // Three rows fit (the border takes two pixels).
    grid.SetWindowPos(nullptr, 0, 0, 400, 3 * height + 2, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(ScrollBarShown());
    CRect client;
    grid.GetClientRect(client);
    // The rows end short of the client's right edge to leave room for the scroll bar.
    EXPECT_LT(naming->m_Rect.right, client.right);
    EXPECT_EQ(0, title->m_Rect.top);

    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(grid.GetScrollBar().m_hWnd));
    EXPECT_EQ(-height, title->m_Rect.top);
    EXPECT_EQ(0, naming->m_Rect.top);
    // The scroll position counts rows, not pixels.
    EXPECT_EQ(1, grid.GetScrollBar().GetScrollPos());
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(grid.GetScrollBar().m_hWnd));
    // Seven rows are visible in the tree and three fit, so the end is reached after four rows,
    // with the last row flush with the bottom.
    EXPECT_EQ(client.bottom, second->m_Rect.bottom);

    // The selection moved past the top brings its row back into view.
    grid.SetCurSel(intro);
    // The three keys go from intro over chapters and description to naming. Scrolled to the end,
    // intro is the top row, so every step must scroll.
    Key(grid.m_hWnd, VK_UP);
    Key(grid.m_hWnd, VK_UP);
    Key(grid.m_hWnd, VK_UP);
    EXPECT_EQ(naming, grid.GetCurSel());
    EXPECT_EQ(0, naming->m_Rect.top);

    grid.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(ScrollBarShown());
    // With room for all rows again, the old scroll offset must be gone too, or the first rows
    // would stay out of reach.
    EXPECT_EQ(0, title->m_Rect.top);
}

}  // namespace
