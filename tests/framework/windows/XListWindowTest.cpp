// The list control with in-cell editors on the screen: cell colours, bold
// text, check boxes, the selected row with its drop-down button and the
// sorted column's colour.
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"
#include "XListCtrl.h"

#include <gtest/gtest.h>

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

const COLORREF PINK = RGB(255, 200, 200);
const COLORREF YELLOW = RGB(255, 255, 160);

class CListDialog : public CDialog
{
public:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        list.SubclassDlgItem(IDC_XLIST, this);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 110);
        list.InsertColumn(1, "Choice", LVCFMT_LEFT, 120);
        list.InsertColumn(2, "Size", LVCFMT_RIGHT, 80);
        list.InsertColumn(3, "Check", LVCFMT_LEFT, 60);
        for (const char* text : {"Small", "Medium", "Large"})
            choices.Add(text);
        const char* sizes[] = {"10", "300", "2", "1"};
        for (int row = 0; row < 4; ++row) {
            list.InsertItem(row, "Word", RGB(0, 0, 0), PINK);
            list.SetItemText(row, 2, sizes[row]);
            list.SetComboBox(row, 1, &choices, 0, 1);
        }
        list.SetBold(2, 0);
        list.SetItemTextDefaultColors(0, 2);
        list.SetCheckbox(0, 3, 1);
        list.SetCheckbox(2, 3, 0);
        list.EnableMarkSortedColumn();
        return TRUE;
    }

    CXListCtrl list;
    CStringArray choices;
};

// Pixels of the cell whose colour is near the colour.
int CountInCell(const testsupport::Canvas& shot, const CRect& cell, COLORREF colour)
{
    int count = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x)
            count += Near(shot.Pixel(x, y), colour, 40) ? 1 : 0;
    }
    return count;
}

TEST(XListWindow, CellsShowTheirColoursTheSelectedRowItsDropDownAndTheSortedColumnItsColour)
{
    CListDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_XLIST));
    dialog.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    CXListCtrl& list = dialog.list;
    // A click on the Size header sorts by it, the largest number first:
    // 300, 10 (checked, white), 2 (bold, unchecked), 1.
    CRect header;
    ASSERT_TRUE(list.GetHeaderCtrl().GetItemRect(2, &header));
    const LPARAM at = MAKELPARAM(header.CenterPoint().x, header.CenterPoint().y);
    list.GetHeaderCtrl().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.GetHeaderCtrl().SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_EQ(2, list.GetSortColumn());
    EXPECT_EQ(CString("300"), list.GetItemText(0, 2));
    EXPECT_EQ(CString("1"), list.GetItemText(3, 2));
    list.SetCurSel(3);
    list.SetFocus();
    PumpMessagesFor(1500);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(list.m_hWnd, "xlist");

    auto cell = [&](int row, int column) {
        CRect rect;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        return rect;
    };
    // An unselected row's cell shows its own colour.
    const CRect pink = cell(0, 0);
    EXPECT_TRUE(Near(PINK, shot->Pixel(pink.right - 4, pink.top + 3)))
        << std::hex << shot->Pixel(pink.right - 4, pink.top + 3);
    // The sorted column takes the sorted colour over the cell's (also the white one).
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF sorted = RGB(GetRValue(window) * 97 / 100, GetGValue(window) * 97 / 100,
                                GetBValue(window) * 97 / 100);
    for (int row : {0, 1, 2}) {
        const CRect size = cell(row, 2);
        EXPECT_TRUE(Near(sorted, shot->Pixel(size.left + 4, size.top + 3), 1))
            << row << " " << std::hex << shot->Pixel(size.left + 4, size.top + 3);
    }
    // The selected row, with the focus, is highlighted; its drop-down shows a button.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const CRect selected = cell(3, 0);
    EXPECT_TRUE(Near(highlight, shot->Pixel(selected.right - 4, selected.top + 3)))
        << std::hex << shot->Pixel(selected.right - 4, selected.top + 3);
    const CRect combo = cell(3, 1);
    EXPECT_TRUE(Near(highlight, shot->Pixel(combo.left + 4, combo.top + 4)));
    EXPECT_TRUE(Near(GetSysColor(COLOR_BTNFACE), shot->Pixel(combo.right - 4, combo.top + 3)));
    EXPECT_TRUE(Near(GetSysColor(COLOR_BTNSHADOW), shot->Pixel(combo.left, combo.CenterPoint().y)));
    // Another row's drop-down cell shows its text without a button.
    const CRect plain = cell(0, 1);
    EXPECT_TRUE(Near(RGB(255, 255, 255), shot->Pixel(plain.right - 4, plain.top + 3)));
    // The bold word has more ink than the same word in plain weight.
    EXPECT_GT(CountInCell(*shot, cell(2, 0), RGB(0, 0, 0)), CountInCell(*shot, cell(0, 0), RGB(0, 0, 0)) + 5);
    // The checked box has its mark; the unchecked one has none.
    EXPECT_GT(CountInCell(*shot, cell(1, 3), RGB(0, 0, 0)), CountInCell(*shot, cell(2, 3), RGB(0, 0, 0)) + 5);
    dialog.DestroyWindow();
}

}  // namespace
