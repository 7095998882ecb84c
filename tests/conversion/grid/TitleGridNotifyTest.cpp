// The grid's notices as the page gets and answers them: splitting by program
// or by chapter, clicks on the check boxes of chapters and titles, the
// language choice of the title in the player, the select/unselect commands
// of the context menu, and the limit of the tag edits.
#include "TitleGridFixture.h"

#include <ConvertDVD/DvdGridCheckBox.h>

namespace {

using Notice = std::pair<WPARAM, CBCGProp*>;

bool SameReaction(const DvdGridReaction& a, const DvdGridReaction& b)
{
    // A default-made reaction stands for "nothing to do" in the tests, so all four fields are
    // compared even then.
    return a.kind == b.kind && a.title == b.title && a.chapter == b.chapter && a.streamId == b.streamId;
}

// A chapter of -1 means the title as a whole.
DvdGridReaction PreviewOf(LONG title, LONG chapter, DWORD streamId)
{
    return DvdGridReaction{DvdGridReaction::Preview, title, chapter, streamId};
}

TEST_F(TitleGrid, SplittingByProgramMakesTheTitleRowLiveAndTheChaptersDeadAndBack)
{
    // Rows are clicked at their rectangles, so the groups that hold them are opened first.
    Title(0)->Expand(TRUE);
    Description(0)->Expand(TRUE);
    struct Case
    {
        const char* splitting;
        bool byChapter;
    };
    // Titles start split by chapter, so each case is a real change; the third repeats the first to
    // show that coming back from "By Chapter" leaves nothing behind.
    const Case cases[] = {{"By Program", false}, {"By Chapter", true}, {"By Program", false}};
    for (const Case& c : cases) {
        // Cleared in each round so that the comparison below proves exactly one notice per choice.
        page.notices.clear();
        Choose(Row(0, 1), c.splitting);
        EXPECT_EQ(CString(c.splitting), ValueOf(Row(0, 1)));
        // The list tells the page of the change.
        EXPECT_EQ(std::vector<Notice>{Notice(DVDGRID_VALUE_CHANGED, Row(0, 1))}, page.notices) << c.splitting;
        EXPECT_EQ(c.byChapter, Title(0)->IsByChapter() != FALSE) << c.splitting;
        EXPECT_EQ(!c.byChapter, DescriptionRow(0, 0)->IsEnabled() != FALSE) << c.splitting;
        EXPECT_EQ(c.byChapter, Chapters(0)->IsEnabled() != FALSE) << c.splitting;
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(c.byChapter, Chapter(0, k)->IsEnabled() != FALSE) << c.splitting << k;
        // The Title row takes a name only while it is live.
        Click(DescriptionRow(0, 0)->GetValueRect().CenterPoint());
        // A click on a dead row must open no edit, so the same click is expected to give an edit
        // in one mode and none in the other.
        EXPECT_EQ(!c.byChapter, InPlaceWindow("Edit") != nullptr) << c.splitting;
        // Escape closes the edit without taking a value, so the next round starts with no in-place
        // window open.
        if (const HWND hEdit = InPlaceWindow("Edit"))
            Key(hEdit, VK_ESCAPE);
    }
    // Other titles keep their mode.
    EXPECT_TRUE(Chapter(1, 0)->IsEnabled());
}

TEST_F(TitleGrid, AChapterNamedLikeAModeIsOnlyAName)
{
    Title(0)->Expand(TRUE);
    // Title 1 is split by chapter as built, so its chapter names can be edited.
    Click(Chapter(0, 1)->GetValueRect().CenterPoint());
    const HWND hEdit = InPlaceWindow("Edit");
    ASSERT_NE(nullptr, hEdit);
    ::SetWindowTextA(hEdit, "By Program");
    Key(hEdit, VK_RETURN);
    Pump();
    EXPECT_EQ(CString("By Program"), ValueOf(Chapter(0, 1)));
    ASSERT_EQ(1u, page.notices.size());
    // Chapter 1's data is 1, title 2's index: neither title changes its mode.
    for (int t : {0, 1}) {
        EXPECT_TRUE(Title(t)->IsByChapter()) << t;
        EXPECT_TRUE(Chapter(t, 0)->IsEnabled()) << t;
        EXPECT_FALSE(DescriptionRow(t, 0)->IsEnabled()) << t;
    }
}

TEST_F(TitleGrid, ATitleBoxSetsAllChaptersByChapterAndNoneByProgram)
{
    Title(0)->Expand(TRUE);
    // By chapter: the box sets every chapter, both ways.
    for (bool checked : {true, false}) {
        page.reactions.clear();
        // Title 1 starts unchecked because Build checks only the longest title; the first click
        // therefore sets it and the second clears it.
        ClickBox(Title(0));
        EXPECT_EQ(checked, Title(0)->IsChecked() != FALSE);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(checked, Chapter(0, k)->IsChecked() != FALSE) << k;
        ASSERT_EQ(1u, page.reactions.size());
        // 0x80 is the title's first stream, which is its language until another is chosen.
        EXPECT_TRUE(SameReaction(PreviewOf(0, -1, 0x80), page.reactions[0]));
    }
    // By program: the box toggles while the chapters are dead, and they stay.
    Chapter(0, 1)->SetChecked(TRUE);
    // With one chapter checked and the other not, a box that still reached the chapters would show
    // in either direction: setting would change chapter 0, clearing would change chapter 1.
    Choose(Row(0, 1), "By Program");
    for (bool checked : {true, false}) {
        ClickBox(Title(0));
        EXPECT_EQ(checked, Title(0)->IsChecked() != FALSE);
        EXPECT_FALSE(Chapter(0, 0)->IsChecked());
        EXPECT_TRUE(Chapter(0, 1)->IsChecked());
    }
    // A click on the name beside the box only picks the title for the preview.
    page.reactions.clear();
    const CRect name = Title(0)->GetNameRect();
    // 60 pixels from the left edge of the name is past the box, so the click hits the text.
    Click(CPoint(name.left + 60, name.CenterPoint().y));
    EXPECT_FALSE(Title(0)->IsChecked());
    ASSERT_EQ(1u, page.reactions.size());
    EXPECT_TRUE(SameReaction(PreviewOf(0, -1, 0x80), page.reactions[0]));
}

TEST_F(TitleGrid, AChapterBoxChecksTheTitleWhileAnyChapterIsChecked)
{
    Title(0)->Expand(TRUE);
    struct Case
    {
        int chapter;
        bool chapterChecked;
        bool titleChecked;
    };
    // The clicks build on each other: chapter 0 on, chapter 1 on, chapter 0 off while 1 still
    // holds the title's check, then chapter 1 off, which leaves none and clears the title.
    const Case cases[] = {{0, true, true}, {1, true, true}, {0, false, true}, {1, false, false}};
    for (const Case& c : cases) {
        page.notices.clear();
        page.reactions.clear();
        ClickBox(Chapter(0, c.chapter));
        EXPECT_EQ(c.chapterChecked, Chapter(0, c.chapter)->IsChecked() != FALSE) << c.chapter;
        EXPECT_EQ(c.titleChecked, Title(0)->IsChecked() != FALSE) << c.chapter;
        EXPECT_EQ(std::vector<Notice>{Notice(DVDGRID_CHAPTER_CLICKED, Chapter(0, c.chapter))}, page.notices);
        ASSERT_EQ(1u, page.reactions.size());
        EXPECT_TRUE(SameReaction(PreviewOf(0, c.chapter, 0x80), page.reactions[0])) << c.chapter;
    }
    // A double click neither toggles nor edits.
    const CPoint box = DvdGridCheckBoxRect(Chapter(0, 0)->GetNameRect()).CenterPoint();
    // The last case left both chapters unchecked, so a toggle by the double click would show as a
    // check.
    grid.List().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    EXPECT_FALSE(Chapter(0, 0)->IsChecked());
    EXPECT_FALSE(Chapter(0, 0)->IsInPlaceEditing());
}

TEST_F(TitleGrid, ADeadChapterBoxChangesNothingButStillPicksThePreview)
{
    Title(1)->Expand(TRUE);
    Choose(Row(1, 1), "By Program");
    // The title starts checked as the longest one, so two clicks bring it back to checked, this
    // time by the user's hand.
    ClickBox(Title(1));
    ClickBox(Title(1));
    ASSERT_TRUE(Title(1)->IsChecked());
    // A checked title with no checked chapter is the state that tells the modes apart: by chapter,
    // the click below would recompute the title's box and clear it.
    for (int k = 0; k < 3; ++k)
        Chapter(1, k)->SetChecked(FALSE);
    page.notices.clear();
    page.reactions.clear();
    ClickBox(Chapter(1, 0));
    EXPECT_FALSE(Chapter(1, 0)->IsChecked());
    // The title keeps the user's choice.
    EXPECT_TRUE(Title(1)->IsChecked());
    EXPECT_EQ(std::vector<Notice>{Notice(DVDGRID_CHAPTER_CLICKED, Chapter(1, 0))}, page.notices);
    ASSERT_EQ(1u, page.reactions.size());
    // The click is still answered with a preview of that chapter, on the title's first stream.
    EXPECT_TRUE(SameReaction(PreviewOf(1, 0, 0xA0), page.reactions[0]));
}

TEST_F(TitleGrid, TheLanguageOfThePlayersTitleSwitchesItsStream)
{
    Title(0)->Expand(TRUE);
    Title(1)->Expand(TRUE);
    struct Case
    {
        LONG playerTitle;
        int title;
        const char* language;
        DvdGridReaction reaction;
    };
    // A switch is expected only where playerTitle equals the title whose language changes. The
    // third case changes a title that is not playing, and in the fourth -1 means that none is. A
    // name without an id switches to stream 0.
    const Case cases[] = {
        {1, 1, "Francais (ac3 2) (0x82)", {DvdGridReaction::SwitchStream, 1, -1, 0x82}},
        {1, 1, "Commentary (0x0)", {DvdGridReaction::SwitchStream, 1, -1, 0}},
        {1, 0, "Deutsch (ac3 6) (0x81)", {}},
        {-1, 1, "English (lpcm 2) (0xa0)", {}},
    };
    for (const Case& c : cases) {
        page.playerTitle = c.playerTitle;
        page.reactions.clear();
        Choose(Row(c.title, 2), c.language);
        // The choice is kept in the row in every case, whether or not the player has to switch.
        EXPECT_EQ(CString(c.language), ValueOf(Row(c.title, 2)));
        ASSERT_EQ(1u, page.reactions.size()) << c.language;
        EXPECT_TRUE(SameReaction(c.reaction, page.reactions[0])) << c.language;
    }
    // The title's preview then plays the chosen stream.
    page.reactions.clear();
    // The third case set title 1 to Deutsch while title 2 was in the player, so the preview must
    // use 0x81 and not the first stream.
    ClickBox(Chapter(0, 1));
    ASSERT_EQ(1u, page.reactions.size());
    EXPECT_TRUE(SameReaction(PreviewOf(0, 1, 0x81), page.reactions[0]));
}

TEST_F(TitleGrid, TheContextMenuSelectsAndUnselectsEveryTitle)
{
    // Title 3 is split by program: its chapter keeps its state.
    Title(2)->Expand(TRUE);
    Choose(Row(2, 1), "By Program");
    // Title 2 starts with all its chapters checked; clearing one gives a mixed state that "select
    // all" has to repair.
    Chapter(1, 2)->SetChecked(FALSE);
    struct Case
    {
        int item;
        bool checked;
    };
    // Selecting comes twice, first from the mixed state and then after everything was cleared.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{0, true}}) {
        CPoint menuAt;
        CPoint clickedAt;
        PickFromMenu(1, c.item, menuAt, clickedAt);
        // The menu's top left corner must stand at the clicked point, both in screen coordinates.
        EXPECT_EQ(clickedAt, menuAt) << c.item;
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(c.checked, Title(t)->IsChecked() != FALSE) << c.item << " title " << t;
        // Only the two titles split by chapter pass their box on to their chapters.
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < Chapters(t)->GetSubItemsCount(); ++k)
                EXPECT_EQ(c.checked, Chapter(t, k)->IsChecked() != FALSE) << c.item << " title " << t << " " << k;
        }
        EXPECT_FALSE(Chapter(2, 0)->IsChecked()) << c.item;
    }
}

TEST_F(TitleGrid, ATagLongerThanTheLimitCannotBeTyped)
{
    struct Case
    {
        int limit;
        const char* typed;
        const char* value;
    };
    // With a limit of 5, "Rolling Stones" stops at "Rolli"; a limit of 0 means none, so the longer
    // text gets through whole.
    const Case cases[] = {
        {5, "Rolling Stones", "Rolli"},
        {0, "Rolling Stones and their many friends on tour", "Rolling Stones and their many friends on tour"},
    };
    for (const Case& c : cases) {
        // Building again replaces the rows of the last case, so the title and its description have
        // to be opened anew.
        grid.Build(ThreeTitles(), nullptr, "holiday", 0, c.limit);
        Title(0)->Expand(TRUE);
        Description(0)->Expand(TRUE);
        // Row 0 is dead while the title is split by chapter, and row 3 holds the year, so both are
        // left out.
        for (int row : {1, 2, 4}) {
            Click(DescriptionRow(0, row)->GetValueRect().CenterPoint());
            const HWND hEdit = InPlaceWindow("Edit");
            ASSERT_NE(nullptr, hEdit) << row;
            // Sent as single characters because an edit control's limit holds for typing but not
            // for SetWindowText.
            Type(hEdit, c.typed);
            Key(hEdit, VK_RETURN);
            Pump();
            EXPECT_EQ(CString(c.value), ValueOf(DescriptionRow(0, row))) << c.limit << " row " << row;
        }
    }
}

TEST_F(TitleGrid, AResizeDropsTheOpenEdit)
{
    Title(0)->Expand(TRUE);
    Description(0)->Expand(TRUE);
    Click(DescriptionRow(0, 1)->GetValueRect().CenterPoint());
    const HWND hEdit = InPlaceWindow("Edit");
    ASSERT_NE(nullptr, hEdit);
    Type(hEdit, "Queen");
    // Drops the notices from opening the edit, so any left at the end come from the resize.
    page.notices.clear();
    // The list was created 580 by 540, so this is a real change of size.
    grid.List().SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(nullptr, InPlaceWindow("Edit"));
    // The typed "Queen" is thrown away, not stored: without disc tags the row was empty and stays
    // so.
    EXPECT_EQ(CString(""), ValueOf(DescriptionRow(0, 1)));
    EXPECT_TRUE(page.notices.empty());
}

}  // namespace
