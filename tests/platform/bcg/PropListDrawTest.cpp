// What the property list draws (through WM_PRINTCLIENT into a picture):
// greyed disabled items, +/- boxes, the selected name cell, the drop-down
// button of the selected choice, and the check boxes the test items draw.
#include "PropGridFixture.h"

#include <BCGGlobals.h>

#include "support/Canvas.h"

#include <memory>

namespace {

class PropGridDraw : public PropGrid
{
protected:
    std::unique_ptr<testsupport::Canvas> Picture()
    {
        CRect client;
        grid.GetClientRect(client);
        auto canvas = std::make_unique<testsupport::Canvas>(client.Width(), client.Height());
        grid.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->Dc()), PRF_CLIENT);
        return canvas;
    }
    static int Count(const testsupport::Canvas& canvas, COLORREF colour, const CRect& rect)
    {
        return canvas.Count(colour, rect.left, rect.top, rect.right, rect.bottom);
    }
};

TEST_F(PropGridDraw, DisabledItemsAreGreyAndCheckBoxesShowTheirState)
{
    description->Expand(TRUE);
    song->Enable(FALSE);
    title->checked = true;
    grid.SetCurSel(naming);
    const auto picture = Picture();

    // The disabled row's name and value are grey; an enabled row's are not.
    EXPECT_GT(Count(*picture, globalData.clrGrayedText, titleRow->GetNameRect()), 5);
    EXPECT_GT(Count(*picture, globalData.clrGrayedText, titleRow->GetValueRect()), 5);
    EXPECT_EQ(0, Count(*picture, globalData.clrWindowText, titleRow->m_Rect));
    EXPECT_EQ(0, Count(*picture, globalData.clrGrayedText, year->m_Rect));
    EXPECT_GT(Count(*picture, globalData.clrWindowText, year->GetValueRect()), 5);

    // The checked group box holds the check mark; the enabled unchecked item
    // shows an empty box; the disabled item shows none.
    const COLORREF black = RGB(0, 0, 0);
    const CRect checkedBox = CheckBoxOf(title->GetNameRect());
    const CRect emptyBox = CheckBoxOf(intro->GetNameRect());
    const CRect noBox = CheckBoxOf(song->GetNameRect());
    EXPECT_GE(Count(*picture, black, checkedBox), Count(*picture, black, emptyBox) + 21);
    EXPECT_GT(Count(*picture, globalData.clrBtnShadow, emptyBox), 0);
    EXPECT_EQ(0, Count(*picture, globalData.clrBtnShadow, noBox));

    // The selected name cell, without the focus, is in the face colour, and
    // its choice shows the drop-down button at the value's right end.
    const CRect name = naming->GetNameRect();
    EXPECT_EQ(globalData.clrBtnFace, picture->Pixel(name.right - 2, name.top + 2));
    const CRect value = naming->GetValueRect();
    const CRect button(value.right - grid.GetRowHeight(), value.top, value.right, value.bottom);
    EXPECT_EQ(globalData.clrBtnFace, picture->Pixel(button.left + 2, button.top + 2));
    EXPECT_GT(Count(*picture, black, button), 10);
    EXPECT_EQ(globalData.clrWindow, picture->Pixel(button.left - 2, button.top + 2));
}

TEST_F(PropGridDraw, ACollapsedGroupShowsAPlusAndAnExpandedOneAMinus)
{
    const int height = grid.GetRowHeight();
    auto boxOf = [&](CBCGProp* group, int depth) {
        return CRect(height * depth, group->m_Rect.top, height * (depth + 1), group->m_Rect.bottom);
    };
    const auto picture = Picture();
    const int minus = Count(*picture, globalData.clrWindowText, boxOf(title, 0));
    const int plus = Count(*picture, globalData.clrWindowText, boxOf(description, 1));
    EXPECT_GT(minus, 3);
    EXPECT_EQ(plus, 2 * minus - 1);
    EXPECT_EQ(plus, Count(*picture, globalData.clrWindowText, boxOf(second, 0)));
}

TEST_F(PropGridDraw, TheLookAndTheHeaderAndDescriptionAreasChangeTheLayout)
{
    grid.SetVSDotNetLook(TRUE);
    grid.EnableHeaderCtrl(TRUE, "Name", "Setting");
    grid.EnableDescriptionArea(TRUE);
    grid.SetCurSel(naming);
    const int height = grid.GetRowHeight();
    EXPECT_EQ(height, title->m_Rect.top);
    const auto picture = Picture();
    // VS.NET look: grey margin and group rows.
    EXPECT_EQ(globalData.clrBtnFace, picture->Pixel(2, naming->m_Rect.top + 2));
    EXPECT_EQ(globalData.clrBtnFace, picture->Pixel(chapters->m_Rect.right - 3, chapters->m_Rect.top + 2));
    // The header and the description pane carry text.
    EXPECT_GT(picture->Count(globalData.clrBtnText, 0, 0, picture->Width(), height), 10);
    EXPECT_GT(
        picture->Count(globalData.clrBtnText, 0, picture->Height() - 3 * height, picture->Width(), picture->Height()),
        10);
}

}  // namespace
