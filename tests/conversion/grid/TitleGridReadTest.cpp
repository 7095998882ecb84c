// The titles read back for the extraction run: what Build made, and what the
// user changed since.
#include "TitleGridFixture.h"

namespace {

TEST_F(TitleGrid, ReadGivesEveryTitleAsBuilt)
{
    const std::vector<DvdGridTitle> titles = grid.Read();
    ASSERT_EQ(3u, titles.size());
    const std::vector<ConvertTitleInfo> built = ThreeTitles();
    // Each label is the first stream's name with its id in hex; title 3 has no streams and reads
    // back as an empty language.
    const char* languages[] = {"English (ac3 2) (0x80)", "English (lpcm 2) (0xa0)", ""};
    for (size_t t = 0; t < 3; ++t) {
        const DvdGridTitle& title = titles[t];
        EXPECT_EQ(static_cast<LONG>(t), title.titleNumber);
        // Only the title at index 1, the longest with 600 seconds, starts checked, and its
        // chapters with it.
        EXPECT_EQ(t == 1, title.checked) << t;
        EXPECT_EQ(built[t].start, title.start);
        EXPECT_EQ(built[t].end, title.end);
        EXPECT_EQ(CString("Artist-Album\\No.-Title"), title.naming);
        EXPECT_EQ(CString("By Chapter"), title.splitting);
        EXPECT_EQ(CString(languages[t]), title.language) << t;
        EXPECT_EQ(CString("holiday"), title.title);
        // No tags were given, so no fixed year can be expected; the test asks only for the row's
        // own text, four characters long.
        EXPECT_EQ(ValueOf(DescriptionRow(static_cast<int>(t), 3)), title.year);
        EXPECT_EQ(4, title.year.GetLength());
        ASSERT_EQ(built[t].chapters.size(), title.chapters.size()) << t;
        for (size_t k = 0; k < title.chapters.size(); ++k) {
            EXPECT_EQ(t == 1, title.chapters[k].checked) << t << " " << k;
            EXPECT_EQ(built[t].chapters[k].start, title.chapters[k].start);
            EXPECT_EQ(built[t].chapters[k].end, title.chapters[k].end);
        }
    }
    EXPECT_EQ(CString("Intro"), titles[1].chapters[0].name);
    // A chapter without a name of its own takes the name passed to Build.
    EXPECT_EQ(CString("holiday"), titles[1].chapters[1].name);
}

TEST_F(TitleGrid, ReadFollowsTheUsersChanges)
{
    // The third tag, "Rock", comes back as the title's comment.
    const DvdGridTags cddb{"The Band", "Live", "Rock", 1987};
    grid.Build(ThreeTitles(), &cddb, "concert", 0, 0);
    Title(0)->Expand(TRUE);
    Description(0)->Expand(TRUE);
    Choose(Row(0, 0), "Album\\No.-Title-Artist");
    Choose(Row(0, 1), "By Program");
    Choose(Row(0, 2), "Deutsch (ac3 6) (0x81)");
    // The title row is live only by program, so this edit has to come after the splitting was
    // chosen above.
    Click(DescriptionRow(0, 0)->GetValueRect().CenterPoint());
    HWND hEdit = InPlaceWindow("Edit");
    ASSERT_NE(nullptr, hEdit);
    ::SetWindowTextA(hEdit, "Encore");
    Key(hEdit, VK_RETURN);
    Click(DescriptionRow(0, 3)->GetValueRect().CenterPoint());
    hEdit = InPlaceWindow("Edit");
    ASSERT_NE(nullptr, hEdit);
    // Typing replaces the 1987 from the tags instead of adding to it.
    Type(hEdit, "1990");
    Key(hEdit, VK_RETURN);
    Pump();
    // The first click checks title 1, the second unchecks title 2, which started checked as the
    // longest.
    ClickBox(Title(0));
    ClickBox(Title(1));

    const std::vector<DvdGridTitle> titles = grid.Read();
    ASSERT_EQ(3u, titles.size());
    const DvdGridTitle& first = titles[0];
    EXPECT_TRUE(first.checked);
    EXPECT_EQ(CString("Album\\No.-Title-Artist"), first.naming);
    EXPECT_EQ(CString("By Program"), first.splitting);
    EXPECT_EQ(CString("Deutsch (ac3 6) (0x81)"), first.language);
    EXPECT_EQ(CString("Encore"), first.title);
    EXPECT_EQ(CString("The Band"), first.artist);
    EXPECT_EQ(CString("Live"), first.album);
    EXPECT_EQ(CString("1990"), first.year);
    EXPECT_EQ(CString("Rock"), first.comment);
    // Title 1 is split by program, so checking its box left the chapters as they were built,
    // unchecked.
    for (const DvdGridChapter& chapter : first.chapters)
        EXPECT_FALSE(chapter.checked);

    // The longest title is unchosen with its chapters.
    EXPECT_FALSE(titles[1].checked);
    for (const DvdGridChapter& chapter : titles[1].chapters)
        EXPECT_FALSE(chapter.checked);
    // Title 2 keeps the year from the tags: the edit in title 1 reaches no other title.
    EXPECT_EQ(CString("1987"), titles[1].year);
    // An untouched title keeps the naming picked by the 0 given to Build, and the blank at its end
    // is part of the value.
    EXPECT_EQ(CString("Artist\\Album\\No.-Title "), titles[2].naming);
}

}  // namespace
