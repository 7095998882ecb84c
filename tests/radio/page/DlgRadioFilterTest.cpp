// The title filter dialog: its rows from the filter, adding and deleting
// rows, and what OK and Cancel leave in the filter and "Filter.wrf".
#include "DlgRadioFilter.h"
#include "TitleFilterRule.h"

#include "support/TempFolder.h"

#include <RadioResource.h>
#include <TitleFilter.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DlgRadioFilterTest : public testing::Test
{
protected:
    // The window has to go while its C++ object still exists. A test may end with the window still
    // open or already gone, so both the pointer and the handle are checked.
    ~DlgRadioFilterTest() override
    {
        if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
    }
    // The rows are built from the filter here, so a test sets up m_filter before it calls this.
    void Open()
    {
        m_dialog = std::make_unique<CDlgRadioFilter>(nullptr, m_filter);
        ASSERT_TRUE(m_dialog->Create(IDD_RADIO_FILTER, nullptr));
        m_rows = static_cast<CXListCtrl*>(m_dialog->GetDlgItem(IDC_RADIO_FILTER_LIST));
        ASSERT_NE(nullptr, m_rows);
    }
    // SendMessage returns only after the handler has run, so a test can check the result on the
    // next line. The high word is 0, as for a menu command or a button click.
    void Command(UINT nID) { m_dialog->SendMessage(WM_COMMAND, nID); }
    std::vector<CString> Row(int row)
    {
        return {m_rows->GetItemText(row, 0), m_rows->GetItemText(row, 1), m_rows->GetItemText(row, 2)};
    }
    BOOL Enabled() { return m_dialog->IsDlgButtonChecked(IDC_RADIO_FILTER_ENABLED); }

    // Declared before m_dialog, which is given this filter, so that the dialog is destroyed first.
    CRadioTitleFilter m_filter;
    std::unique_ptr<CDlgRadioFilter> m_dialog;
    CXListCtrl* m_rows = nullptr;
};

}  // namespace

TEST_F(DlgRadioFilterTest, ShowsEachRuleWithItsChoices)
{
    // The first number chooses the field (0 Artist, 1 Title) and the second the condition (0
    // Contains, 1 Does Not Contain). The combo selections checked below are the same numbers.
    m_filter.m_Rules = {Rule(0, 0, "x"), Rule(1, 1, "y")};
    m_filter.m_bEnabled = FALSE;
    Open();
    ASSERT_EQ(2, m_rows->GetItemCount());
    EXPECT_EQ((std::vector<CString>{"Artist", "Contains", "x"}), Row(0));
    EXPECT_EQ((std::vector<CString>{"Title", "Does Not Contain", "y"}), Row(1));
    EXPECT_EQ(1, m_rows->GetComboSelection(1, 0));
    EXPECT_EQ(1, m_rows->GetComboSelection(1, 1));
    EXPECT_NE(nullptr, m_rows->EditCell(1, 2));
    EXPECT_FALSE(Enabled());
    // Three columns of a third each.
    CRect client;
    m_rows->GetClientRect(client);
    // The division drops the remainder: a client width of 400 would give three columns of 133 and
    // leave one pixel over.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(client.Width() / 3, m_rows->GetColumnWidth(column));
}

TEST_F(DlgRadioFilterTest, OkStoresTheRowsAsRulesAndTheFileKeepsThem)
{
    Open();
    m_dialog->CheckDlgButton(IDC_RADIO_FILTER_ENABLED, BST_CHECKED);
    Command(ID_RADIO_ADD_ENTRY);
    Command(ID_RADIO_ADD_ENTRY);
    Command(ID_RADIO_ADD_ENTRY);
    ASSERT_EQ(3, m_rows->GetItemCount());
    EXPECT_EQ((std::vector<CString>{"Artist", "Contains", ""}), Row(2));
    // The cells are changed as text, so OK has to turn the words back into the numbers of a rule.
    m_rows->SetItemText(0, 2, "x");
    m_rows->SetItemText(1, 0, "Title");
    m_rows->SetItemText(1, 1, "Does Not Contain");
    m_rows->SetItemText(1, 2, "y");
    // A field name that matches no field is an artist rule; an empty text stays.
    m_rows->SetItemText(2, 0, "Album");
    Command(IDOK);
    ASSERT_EQ(3u, m_filter.m_Rules.size());
    EXPECT_TRUE(m_filter.m_bEnabled);
    EXPECT_STREQ("Artist Contains 'x' ; Title Does Not Contain 'y' ; Artist Contains ''", m_filter.FilterDescription());

    testsupport::TempFolder folder;
    ASSERT_EQ(S_OK, m_filter.Save(folder / "Filter.wrf"));
    // A second filter object reads the file, so the values compared below come from the disk and
    // not from m_filter.
    CRadioTitleFilter again;
    again.Load(folder / "Filter.wrf");
    EXPECT_TRUE(again.m_bEnabled);
    EXPECT_EQ(m_filter.FilterDescription(), again.FilterDescription());
}

TEST_F(DlgRadioFilterTest, DeletingThreeAdjacentSelectedRowsDeletesAllThree)
{
    m_filter.m_Rules = {Rule(0, 0, "a"), Rule(0, 0, "b"), Rule(0, 0, "c"), Rule(0, 0, "d")};
    Open();
    // Adjacent rows show whether deletion copes with moving indexes: once row 1 is gone, "c" is
    // row 1 and "d" is row 2, so going on to the old index 2 would skip "c".
    for (int row : {1, 2, 3})
        m_rows->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    Command(ID_RADIO_DELETE_ENTRIES);
    ASSERT_EQ(1, m_rows->GetItemCount());
    Command(IDOK);
    ASSERT_EQ(1u, m_filter.m_Rules.size());
    EXPECT_EQ(CString("a"), m_filter.m_Rules[0].strText);
}

TEST_F(DlgRadioFilterTest, CancelLeavesTheFilterAlone)
{
    m_filter.m_Rules = {Rule(1, 0, "keep")};
    Open();
    // The filter is enabled unless told otherwise, so clearing the box is a real change for Cancel
    // to discard.
    m_dialog->CheckDlgButton(IDC_RADIO_FILTER_ENABLED, BST_UNCHECKED);
    Command(ID_RADIO_ADD_ENTRY);
    Command(IDCANCEL);
    ASSERT_EQ(1u, m_filter.m_Rules.size());
    EXPECT_TRUE(m_filter.m_bEnabled);
    EXPECT_STREQ("Title Contains 'keep'", m_filter.FilterDescription());
}

TEST_F(DlgRadioFilterTest, EnterInTheTextEditStaysInTheDialog)
{
    m_filter.m_Rules = {Rule(0, 0, "old")};
    Open();
    CEdit* pEdit = m_rows->EditCell(0, 2);
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("new");
    // The key is passed to PreTranslateMessage by hand, because a message sent straight to the
    // window never goes through it. TRUE means the key is used up and cannot press the default
    // button.
    MSG enter = {pEdit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(m_dialog->PreTranslateMessage(&enter));
    EXPECT_EQ(CString("new"), m_rows->GetItemText(0, 2));
    // The rule still holds the old text, which shows that the edit ended without OK being run.
    EXPECT_EQ(CString("old"), m_filter.m_Rules[0].strText);
}
