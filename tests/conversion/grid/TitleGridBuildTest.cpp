// Building the grid from a title-list entry: a collapsed group per title
// with its rows in their fixed order, names, values, options and data, the
// tags from CDDB or empty with this year, and the longest title (the first
// of equal ones) expanded and chosen with all its chapters.
#include "TitleGridFixture.h"

#include <string>

namespace {

// Uses the local clock, whose year can differ from the UTC year around New Year.
int ThisYear()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    return now.wYear;
}

TEST_F(TitleGrid, EveryTitleIsAGroupOfItsRowsInTheirOrder)
{
    ASSERT_EQ(3, grid.List().GetPropertyCount());
    const char* names[] = {"Title 1 (00:01:40)", "Title 2 (00:10:00)", "Title 3 (00:00:30)"};
    for (int t = 0; t < 3; ++t) {
        // The checked data values tell rows apart: a title holds its own index, its Splitting row
        // 0x10000 plus that index and its Language row 0x20000 plus it, so 0x20001 is the language
        // of the second title.
        CCheckBoxGroupCustom* pTitle = Title(t);
        ASSERT_NE(nullptr, pTitle) << t;
        EXPECT_EQ(CString(names[t]), pTitle->GetName());
        EXPECT_EQ(static_cast<DWORD_PTR>(t), pTitle->GetData());
        EXPECT_TRUE(pTitle->IsByChapter());
        EXPECT_EQ(CString("File Name"), Row(t, 0)->GetName());
        EXPECT_EQ(CString("Splitting"), Row(t, 1)->GetName());
        EXPECT_EQ(static_cast<DWORD_PTR>(0x10000 + t), Row(t, 1)->GetData());
    }
    // Held by value, because the list returned by ThreeTitles is gone after this statement.
    const ConvertTitleInfo second = ThreeTitles()[1];
    EXPECT_EQ(second.start, Title(1)->GetStart());
    EXPECT_EQ(second.end, Title(1)->GetEnd());

    // Language, description and chapters follow on the titles with stream names.
    const char* rows[] = {"File Name", "Splitting", "Language", "Output File Description", "Chapters / Titles"};
    // Stops the test if a row is missing, since the loop below reads rows by index.
    ASSERT_EQ(5, Title(1)->GetSubItemsCount());
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(CString(rows[r]), Row(1, r)->GetName()) << r;
    EXPECT_EQ(static_cast<DWORD_PTR>(0x20001), Row(1, 2)->GetData());
    EXPECT_TRUE(Row(1, 3)->IsGroup());
    EXPECT_FALSE(Row(1, 3)->IsExpanded());
    EXPECT_TRUE(Row(1, 4)->IsGroup());
    EXPECT_TRUE(Row(1, 4)->IsEnabled());

    // A title without stream names has no Language row.
    ASSERT_EQ(4, Title(2)->GetSubItemsCount());
    // Without the Language row the later rows move up by one, so code that looks for the
    // description or chapters cannot rely on a fixed index.
    EXPECT_EQ(CString("Output File Description"), Row(2, 2)->GetName());
    EXPECT_EQ(CString("Chapters / Titles"), Row(2, 3)->GetName());
}

TEST_F(TitleGrid, ChoicesOfferTheirOptionsAndCannotBeTyped)
{
    struct Case
    {
        int row;
        const char* value;
        std::vector<std::string> options;
    };
    // The starting value need not be the first option: the file name starts on the third and the
    // splitting on the second.
    const Case cases[] = {
        {0,
         "Artist-Album\\No.-Title",
         {"Artist\\Album\\No.-Title ", "Artist\\Album-No.-Title", "Artist-Album\\No.-Title",
          "Album\\No.-Title-Artist"}},
        {1, "By Chapter", {"By Program", "By Chapter"}},
        // The third name has no id: 0.
        {2, "English (lpcm 2) (0xa0)", {"English (lpcm 2) (0xa0)", "Francais (ac3 2) (0x82)", "Commentary (0x0)"}},
    };
    // The rows must be showing, as the test clicks into their value rectangles to open the
    // in-place control.
    Title(1)->Expand(TRUE);
    for (const Case& c : cases) {
        CBCGProp* pRow = Row(1, c.row);
        EXPECT_EQ(CString(c.value), ValueOf(pRow)) << c.row;
        Click(pRow->GetValueRect().CenterPoint());
        EXPECT_EQ(nullptr, InPlaceWindow("Edit")) << c.row;
        const HWND hCombo = InPlaceWindow("ComboBox");
        ASSERT_NE(nullptr, hCombo) << c.row;
        // The low two bits hold the combo box type. CBS_DROPDOWNLIST is 3, both bits set, so a
        // mask of 3 tells it from the two types that have an edit field.
        EXPECT_EQ(CBS_DROPDOWNLIST, ::GetWindowLongA(hCombo, GWL_STYLE) & 3) << c.row;
        std::vector<std::string> options;
        const int count = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT is given no buffer size, so each option and its closing null must fit
            // into these 100 characters. A longer option added to the table needs a larger buffer.
            char text[100] = {};
            ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            options.emplace_back(text);
        }
        EXPECT_EQ(c.options, options) << c.row;
        // Closes this combo box before the next row is clicked, so that the next lookup does not
        // find the old one.
        Key(hCombo, VK_ESCAPE);
        Pump();
    }
}

TEST_F(TitleGrid, TheDescriptionHoldsTheDiscNameAndEmptyTagsOfThisYear)
{
    const char* names[] = {"Title", "Artist", "Album", "Year", "Comment"};
    CString year;
    year.Format("%d", ThisYear());
    // The values stand in the order of the names above. Without CDDB tags just the title and the
    // year are filled.
    const CString values[] = {"holiday", "", "", year, ""};
    ASSERT_EQ(5, Description(0)->GetSubItemsCount());
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(CString(names[r]), DescriptionRow(0, r)->GetName()) << r;
        EXPECT_EQ(values[r], ValueOf(DescriptionRow(0, r))) << r;
        // Only the Title row is off while the title is split by chapters.
        EXPECT_EQ(r != 0, DescriptionRow(0, r)->IsEnabled() != FALSE) << r;
    }
}

TEST_F(TitleGrid, CddbTagsFillTheDescriptionAndNoDiscNameGivesDvdAudio)
{
    // The order here is not that of the rows: "Rock" stands before the year but ends up in the
    // Comment row, which comes last.
    const DvdGridTags cddb{"The Band", "Live", "Rock", 1987};
    struct Case
    {
        const char* discName;
        const DvdGridTags* cddb;
        std::vector<std::string> values;
    };
    const std::string year = std::to_string(ThisYear());
    const Case cases[] = {
        {"", &cddb, {"DVDAudio", "The Band", "Live", "1987", "Rock"}},
        {"", nullptr, {"DVDAudio", "", "", year, ""}},
        {"concert", &cddb, {"concert", "The Band", "Live", "1987", "Rock"}},
    };
    for (const Case& c : cases) {
        grid.Build(ThreeTitles(), c.cddb, c.discName, 0, 0);
        // Neither of these is the longest title, so the tags are shown to reach titles that are
        // not chosen as well.
        for (int t : {0, 2}) {
            std::vector<std::string> values;
            for (int r = 0; r < 5; ++r)
                values.emplace_back(ValueOf(DescriptionRow(t, r)));
            EXPECT_EQ(c.values, values) << c.discName << " title " << t;
        }
        // Unnamed chapters take the base name, named ones their own.
        EXPECT_EQ(CString("Intro"), ValueOf(Chapter(1, 0)));
        // The base name is the value of the Title row, so the unnamed second chapter follows the
        // disc name or its DVDAudio fallback.
        EXPECT_EQ(CString(c.values[0].c_str()), ValueOf(Chapter(1, 1)));
    }
}

TEST_F(TitleGrid, ChaptersAreNumberedWithTheirLengthsAndSpans)
{
    // The times are lengths, not starting points: 65, 235 and 300 seconds add up to the 10 minutes
    // of the title. The shown numbers begin at 1, while the row data checked below begins at 0.
    const char* names[] = {" 01.  (00:01:05)", " 02.  (00:03:55)", " 03.  (00:05:00)"};
    const ConvertTitleInfo second = ThreeTitles()[1];
    ASSERT_EQ(3, Chapters(1)->GetSubItemsCount());
    for (int k = 0; k < 3; ++k) {
        CCheckBoxPropCustom* pChapter = Chapter(1, k);
        ASSERT_NE(nullptr, pChapter) << k;
        EXPECT_EQ(CString(names[k]), pChapter->GetName());
        EXPECT_EQ(static_cast<DWORD_PTR>(k), pChapter->GetData());
        EXPECT_EQ(second.chapters[k].start, pChapter->GetStart());
        EXPECT_EQ(second.chapters[k].end, pChapter->GetEnd());
        EXPECT_TRUE(pChapter->IsEnabled());
    }
}

TEST_F(TitleGrid, TheLongestTitleIsExpandedAndChosenTheFirstOfEqualOnes)
{
    struct Case
    {
        const char* what;
        std::vector<LONGLONG> lengths;
        LONG longest;
    };
    const Case cases[] = {
        {"one longest", {100, 600, 30}, 1},
        {"tie", {100, 600, 600}, 1},
        {"first is longest", {700, 600, 30}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ConvertTitleInfo> titles = ThreeTitles();
        // Only the end of each title moves and its chapters stay as they were, so the choice has
        // to follow from the title's own span.
        for (size_t t = 0; t < titles.size(); ++t)
            titles[t].end = titles[t].start + Sec(c.lengths[t]);
        // Build returns the index of the chosen title. In the tie, titles 1 and 2 both last 600
        // seconds and the lower index wins. Each call replaces the former grid, so no check marks
        // may carry over from the case before.
        EXPECT_EQ(c.longest, grid.Build(titles, nullptr, "x", 0, 0)) << c.what;
        for (int t = 0; t < 3; ++t) {
            const bool chosen = t == c.longest;
            EXPECT_EQ(chosen, Title(t)->IsExpanded() != FALSE) << c.what << " title " << t;
            EXPECT_EQ(chosen, Title(t)->IsChecked() != FALSE) << c.what << " title " << t;
            for (int k = 0; k < Chapters(t)->GetSubItemsCount(); ++k)
                EXPECT_EQ(chosen, Chapter(t, k)->IsChecked() != FALSE) << c.what << " title " << t << " chapter " << k;
        }
    }
    // No titles means no choice, reported as -1, and the groups of the previous build must be
    // gone.
    EXPECT_EQ(-1, grid.Build({}, nullptr, "x", 0, 0));
    EXPECT_EQ(0, grid.List().GetPropertyCount());
}

}  // namespace
