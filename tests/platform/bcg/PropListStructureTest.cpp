// The property list's tree of items, the search by data, and the rows that
// expanded and collapsed groups show.
#include "PropGridFixture.h"

namespace {

TEST_F(PropGrid, ItemsKeepTheirTreeAndAreFoundByTheirData)
{
    // The count and GetProperty cover the top level alone; title's three sub-items are not
    // counted. An index one past the end, 2 here, gives null.
    EXPECT_EQ(2, grid.GetPropertyCount());
    EXPECT_EQ(title, grid.GetProperty(0));
    EXPECT_EQ(second, grid.GetProperty(1));
    EXPECT_EQ(nullptr, grid.GetProperty(2));
    EXPECT_EQ(3, title->GetSubItemsCount());
    EXPECT_EQ(description, title->GetSubItem(1));
    EXPECT_EQ(nullptr, title->GetSubItem(3));
    EXPECT_EQ(description, year->GetParent());
    EXPECT_EQ(nullptr, title->GetParent());
    EXPECT_TRUE(chapters->IsGroup());
    EXPECT_FALSE(intro->IsGroup());
    EXPECT_FALSE(year->AddSubItem(new CBCGProp("Group", 9)));

    struct Case
    {
        DWORD_PTR data;
        BOOL subItems;
        CBCGProp* found;
    };
    // The same data is asked for with and without sub-items: 0x10000 belongs to naming, which lies
    // under title, so it is found with TRUE and not with FALSE. 777 belongs to no item and gives
    // null.
    const Case cases[] = {
        {0x10000, TRUE, naming}, {0x10000, FALSE, nullptr}, {1, FALSE, second},
        {101, TRUE, song},       {3, TRUE, description},    {777, TRUE, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, grid.FindItemByData(c.data, c.subItems)) << c.data << " " << c.subItems;

    // An item is selected first, so that GetCurSel shows after RemoveAll that no pointer to a
    // removed item is kept.
    grid.SetCurSel(song);
    grid.RemoveAll();
    EXPECT_EQ(0, grid.GetPropertyCount());
    EXPECT_EQ(nullptr, grid.GetCurSel());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PropGrid, RowsFollowTheGroupsExpansionAndSplitIntoNameAndValue)
{
    const std::vector<CBCGProp*> rows = {title, naming, description, chapters, intro, song, second};
    ASSERT_EQ(rows, Rows());
    const int height = grid.GetRowHeight();
    // A zero height would make each expected top zero and let the checks below pass on an empty
    // layout.
    ASSERT_GT(height, 10);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(static_cast<int>(i) * height, rows[i]->m_Rect.top) << i;
    // The collapsed groups' rows are hidden.
    for (CBCGProp* hidden : std::vector<CBCGProp*>{titleRow, artist, year, count})
        EXPECT_TRUE(hidden->m_Rect.IsRectEmpty()) << hidden->GetName();

    // The name column ends at the left column's width; a plain group has no value cell.
    EXPECT_EQ(220, naming->GetNameRect().right);
    EXPECT_EQ(221, naming->GetValueRect().left);
    EXPECT_EQ(naming->m_Rect.right, naming->GetValueRect().right);
    EXPECT_TRUE(chapters->GetValueRect().IsRectEmpty());
    EXPECT_EQ(chapters->m_Rect.right, chapters->GetNameRect().right);
    // Each level moves the names one row height to the right.
    EXPECT_EQ(height, title->GetNameRect().left);
    // naming is one level below title and intro two, so with a height of 17 the three names start
    // at 17, 34 and 51.
    EXPECT_EQ(2 * height, naming->GetNameRect().left);
    EXPECT_EQ(3 * height, intro->GetNameRect().left);

    grid.ExpandAll();
    const std::vector<CBCGProp*> all = {title,    naming, description, titleRow, artist, year,
                                        chapters, intro,  song,        second,   count};
    EXPECT_EQ(all, Rows());
    // song stood at index 5 before; the three rows that description now shows above it move it to
    // index 8.
    EXPECT_EQ(8 * height, song->m_Rect.top);
    grid.ExpandAll(FALSE);
    EXPECT_EQ((std::vector<CBCGProp*>{title, second}), Rows());
    EXPECT_TRUE(song->m_Rect.IsRectEmpty());
}

TEST_F(PropGrid, CollapsingAGroupMovesTheSelectionOffItsHiddenRows)
{
    grid.SetCurSel(song);
    chapters->Expand(FALSE);
    EXPECT_EQ(chapters, grid.GetCurSel());
    grid.ExpandAll();
    grid.SetCurSel(year);
    // year lies in description, which lies in title. Both close, so the selection must climb past
    // description, whose own row is hidden too.
    grid.ExpandAll(FALSE);
    EXPECT_EQ(title, grid.GetCurSel());
}

}  // namespace
