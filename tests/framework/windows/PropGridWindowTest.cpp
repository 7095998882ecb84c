// The property grid on the screen: an expanded group with a text item, a
// choice (selected, with its drop-down button), a disabled item, a nested
// collapsed group and a test item that draws a checked box in its name cell.
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"
#include "platform/bcg/PropTestItems.h"

#include <BCGGlobals.h>

#include <gtest/gtest.h>

namespace {

bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Pixels of the rectangle whose colour is near the colour.
int CountNear(const testsupport::Canvas& shot, const CRect& rect, COLORREF colour)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            count += Near(shot.Pixel(x, y), colour, 40) ? 1 : 0;
    }
    return count;
}

class CGridDialog : public CDialog
{
public:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // As a page makes its grid: in the place of a placeholder.
        CWnd* placeholder = GetDlgItem(IDC_PROPGRID);
        CRect rect;
        placeholder->GetWindowRect(rect);
        ScreenToClient(rect);
        placeholder->DestroyWindow();
        grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, IDC_PROPGRID);
        grid.EnableHeaderCtrl(FALSE);
        grid.SetVSDotNetLook(FALSE);
        grid.EnableDescriptionArea(FALSE);
        grid.SetLeftColumnWidth(200);

        title = new CTestCheckGroup("Title 1 (00:03:20)", 0);
        title->checked = true;
        artist = new CBCGProp("Artist", COleVariant("Queen"));
        title->AddSubItem(artist);
        naming = new CBCGProp("File Name", COleVariant("Artist\\Album"));
        naming->AddOption("Artist\\Album");
        naming->AddOption("Album");
        naming->AllowEdit(FALSE);
        title->AddSubItem(naming);
        disabled = new CBCGProp("Title", COleVariant("Disc"));
        disabled->Enable(FALSE);
        title->AddSubItem(disabled);
        nested = new CBCGProp("Output File Description", 3);
        nested->AddSubItem(new CBCGProp("Year", COleVariant("2024")));
        nested->Expand(FALSE);
        title->AddSubItem(nested);
        chapter = new CTestCheckItem(" 01.  (00:01:00)", "Intro", 100);
        chapter->checked = true;
        title->AddSubItem(chapter);
        grid.AddProperty(title, FALSE, FALSE);
        grid.AdjustLayout();
        grid.SetCurSel(naming);
        return TRUE;
    }

    CBCGPropList grid;
    CTestCheckGroup* title = nullptr;
    CBCGProp* artist = nullptr;
    CBCGProp* naming = nullptr;
    CBCGProp* disabled = nullptr;
    CBCGProp* nested = nullptr;
    CTestCheckItem* chapter = nullptr;
};

TEST(PropGridWindow, GroupsItemsAndACheckedBoxShowOnTheScreen)
{
    CGridDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_PROPGRID));
    dialog.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpMessagesFor(1500);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(dialog.grid.m_hWnd, "propgrid");

    // The collapsed group's row is followed straight by the check item's.
    ASSERT_EQ(dialog.nested->m_Rect.bottom, dialog.chapter->m_Rect.top);
    // The item's box is sunken and holds the check mark.
    const CRect box = CheckBoxOf(dialog.chapter->GetNameRect());
    EXPECT_TRUE(Near(globalData.clrBtnShadow, shot->Pixel(box.left + 1, box.top + 1)));
    EXPECT_GE(CountNear(*shot, CRect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3), RGB(0, 0, 0)), 15);
    // The group's box is checked too; its name is written.
    const CRect groupBox = CheckBoxOf(dialog.title->GetNameRect());
    EXPECT_GE(CountNear(*shot, CRect(groupBox.left + 3, groupBox.top + 3, groupBox.right - 3, groupBox.bottom - 3),
                        RGB(0, 0, 0)),
              15);
    // The disabled item's name is grey, the text item's is written in the text colour.
    EXPECT_GT(CountNear(*shot, dialog.disabled->GetNameRect(), globalData.clrGrayedText), 5);
    EXPECT_EQ(0, CountNear(*shot, dialog.disabled->GetNameRect(), globalData.clrWindowText));
    EXPECT_GT(CountNear(*shot, dialog.artist->GetNameRect(), globalData.clrWindowText), 5);
    // The collapsed group shows a plus: its box has a vertical stroke.
    const int height = dialog.grid.GetRowHeight();
    const CPoint plus(height + height / 2, dialog.nested->m_Rect.CenterPoint().y);
    EXPECT_TRUE(Near(globalData.clrWindowText, shot->Pixel(plus.x, plus.y - 2)));
    // The selected choice shows its drop-down button at the right.
    const CRect value = dialog.naming->GetValueRect();
    EXPECT_TRUE(Near(globalData.clrBtnFace, shot->Pixel(value.right - 3, value.top + 2)));
    EXPECT_TRUE(Near(globalData.clrWindow, shot->Pixel(value.right - height - 3, value.top + 2)));
    dialog.DestroyWindow();
}

}  // namespace
