// The control classes over their Windows controls.
#include <afxcmn.h>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh pop-up window that is never shown, because the controls are child
// windows and need a parent.
class ControlHost : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the window classes of the common controls; sliders, progress bars and tooltips
        // can't be created without them.
        InitCommonControls();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    }

    // As a fixture member it outlives the control objects, which are local to the test bodies.
    CWnd host;
};

TEST_F(ControlHost, ComboAndListBoxesHoldTextsAndData)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &host, 1));
    combo.AddString("one");
    // The returned index is the handle for the item's data, so it is kept instead of assuming
    // where the text landed.
    int two = combo.AddString("two");
    combo.SetItemData(two, 42);
    EXPECT_EQ(2, combo.GetCount());
    EXPECT_EQ(42u, combo.GetItemData(two));
    // A start index of -1 searches the list from its beginning.
    EXPECT_EQ(1, combo.FindStringExact(-1, "two"));
    combo.SetCurSel(1);
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ("two", text);

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 100, 100), &host, 2));
    list.AddString("alpha");
    // Inserting at index 0 moves "alpha" to index 1.
    list.InsertString(0, "first");
    list.GetText(0, text);
    EXPECT_EQ("first", text);
    EXPECT_EQ(2, list.GetCount());
    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(ControlHost, EditsSlidersAndProgressBarsKeepTheirValues)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host, 3));
    edit.SetWindowText("hello world");
    edit.SetSel(0, 5);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(5, end);
    // Replaces only the selected characters 0 to 4, "hello", and leaves " world" in place.
    edit.ReplaceSel("goodbye");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ("goodbye world", text);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD, CRect(0, 30, 100, 50), &host, 4));
    slider.SetRange(10, 90);
    // 120 lies above the range of 10 to 90, so the slider stops at 90.
    slider.SetPos(120);
    EXPECT_EQ(90, slider.GetPos());
    EXPECT_EQ(10, slider.GetRangeMin());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 60, 100, 80), &host, 5));
    progress.SetRange32(0, 10000);
    progress.SetPos(2500);
    EXPECT_EQ(2500, progress.GetPos());
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(10000, upper);
}

TEST_F(ControlHost, ToolTipsKnowTheirTools)
{
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD, CRect(0, 0, 50, 20), &host, 6));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host));
    EXPECT_TRUE(tips.AddTool(&button, "Starts it"));
    // This tool is a rectangle of the host with its own id, while the button is a tool as a whole
    // window. Deleting the button's tool therefore leaves this one.
    EXPECT_TRUE(tips.AddTool(&host, "An area", CRect(0, 100, 50, 150), 7));
    EXPECT_EQ(2, tips.GetToolCount());
    tips.DelTool(&button);
    EXPECT_EQ(1, tips.GetToolCount());
}

}  // namespace
