// The check boxes as the grid draws them (through WM_PRINTCLIENT into a
// picture): a title's box always, with the check mark while it is chosen; a
// chapter's box only while the chapter is live; the name beside the box.
#include "TitleGridFixture.h"

#include <BCGGlobals.h>
#include <ConvertDVD/DvdGridCheckBox.h>

#include "support/Canvas.h"

namespace {

TEST_F(TitleGrid, TitlesAlwaysAndLiveChaptersShowTheirBoxes)
{
    Title(0)->Expand(TRUE);
    Choose(Row(0, 1), "By Program");
    Chapter(0, 0)->SetChecked(TRUE);
    grid.List().SetCurSel(nullptr);
    CRect client;
    grid.List().GetClientRect(client);
    testsupport::Canvas picture(client.Width(), client.Height());
    grid.List().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Dc()), PRF_CLIENT);
    auto count = [&](COLORREF colour, const CRect& rect) {
        return picture.Count(colour, rect.left, rect.top, rect.right, rect.bottom);
    };
    const COLORREF black = RGB(0, 0, 0);

    const CRect checkedTitle = DvdGridCheckBoxRect(Title(1)->GetNameRect());
    const CRect emptyTitle = DvdGridCheckBoxRect(Title(0)->GetNameRect());
    const CRect checkedChapter = DvdGridCheckBoxRect(Chapter(1, 0)->GetNameRect());
    const CRect deadChapter = DvdGridCheckBoxRect(Chapter(0, 0)->GetNameRect());
    ASSERT_EQ(checkedTitle.Width(), checkedTitle.Height());
    // A sunken box: shadow at the top left, light at the bottom right.
    for (const CRect& box : {checkedTitle, emptyTitle, checkedChapter}) {
        EXPECT_EQ(globalData.clrBtnShadow, picture.Pixel(box.left + 1, box.top + 3));
        EXPECT_EQ(globalData.clrBtnHilite, picture.Pixel(box.right - 2, box.bottom - 4));
        EXPECT_EQ(globalData.clrBtnDkShadow, picture.Pixel(box.left + 2, box.top + 3));
    }
    // The check mark.
    EXPECT_GE(count(black, checkedTitle), count(black, emptyTitle) + 10);
    EXPECT_GE(count(black, checkedChapter), 10);
    // The dead chapter shows no box though it is checked.
    EXPECT_EQ(0, count(globalData.clrBtnShadow, deadChapter));
    EXPECT_EQ(0, count(black, deadChapter));
}

}  // namespace
