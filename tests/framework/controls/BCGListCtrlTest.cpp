// The component pack's list control: a header click sorts by that column,
// a second click on it reverses the order, and the header shows the arrow.
#include "HeaderClick.h"
#include "TestParent.h"

#include <BCGListCtrl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows hold a number as item data; column 0 sorts by it, column 1 by its negation.
class CNumberList : public CBCGListCtrl
{
public:
    int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn) override
    {
        // The item data are small numbers, so the narrowing to int keeps the sign, which decides
        // the order.
        const int difference = static_cast<int>(lParam1 - lParam2);
        return iColumn == 0 ? difference : -difference;
    }
};

class BCGList : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 100));
        list.InsertColumn(0, "Up", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Down", LVCFMT_LEFT, 100);
        // Rows are appended in this order, so the list begins as 2, 3, 1, which is sorted in
        // neither direction. The text is the same in all rows, and the item data tells them apart.
        for (int value : {2, 3, 1}) {
            const int row = list.InsertItem(list.GetItemCount(), "row");
            list.SetItemData(row, static_cast<DWORD_PTR>(value));
        }
    }
    std::vector<int> Rows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(static_cast<int>(list.GetItemData(i)));
        return rows;
    }
    // Returns HDF_SORTUP, HDF_SORTDOWN or 0 for no arrow, with the other format bits masked out.
    int ArrowOf(int iColumn)
    {
        HDITEM item = {};
        item.mask = HDI_FORMAT;
        list.GetHeaderCtrl().GetItem(iColumn, &item);
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    }

    CTestParent parent;
    CNumberList list;
};

TEST_F(BCGList, HeaderClicksSortAndToggleTheOrder)
{
    struct Step
    {
        int column;
        std::vector<int> rows;
        BOOL ascending;
    };
    // A change of column begins ascending again, whatever the order was before. Column 1 compares
    // negated values, so its ascending order is 3, 2, 1. The last step returns to column 0 and
    // shows that its earlier descending order is not remembered.
    const Step steps[] = {
        {0, {1, 2, 3}, TRUE}, {0, {3, 2, 1}, FALSE}, {1, {3, 2, 1}, TRUE}, {1, {1, 2, 3}, FALSE}, {0, {1, 2, 3}, TRUE},
    };
    for (const Step& step : steps) {
        ClickHeaderItem(list.GetHeaderCtrl(), step.column);
        EXPECT_EQ(step.rows, Rows()) << "column " << step.column;
        EXPECT_EQ(step.column, list.GetSortColumn());
        EXPECT_EQ(step.ascending, list.IsAscending());
        EXPECT_EQ(step.ascending ? HDF_SORTUP : HDF_SORTDOWN, ArrowOf(step.column));
        // With two columns, 1 - column is the other one, which must have lost its arrow.
        EXPECT_EQ(0, ArrowOf(1 - step.column));
    }
}

TEST_F(BCGList, TheArrowKeepsTheHeaderItemsImage)
{
    HDITEM item = {};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt = HDF_STRING | HDF_IMAGE;
    item.iImage = 1;
    list.GetHeaderCtrl().SetItem(1, &item);
    // The arrow is part of the same format value as HDF_STRING and HDF_IMAGE. Sorting must add its
    // bit to the bits already there, or the item would lose its text or image.
    list.Sort(1, FALSE);
    HDITEM after = {};
    after.mask = HDI_FORMAT | HDI_IMAGE;
    list.GetHeaderCtrl().GetItem(1, &after);
    EXPECT_EQ(HDF_STRING | HDF_IMAGE | HDF_SORTDOWN, after.fmt & (HDF_STRING | HDF_IMAGE | HDF_SORTUP | HDF_SORTDOWN));
    EXPECT_EQ(1, after.iImage);
    // With -1 no column is the sort column, and the arrow goes.
    list.SetSortColumn(-1);
    list.GetHeaderCtrl().GetItem(1, &after);
    EXPECT_EQ(0, after.fmt & (HDF_SORTUP | HDF_SORTDOWN));
}

}  // namespace
