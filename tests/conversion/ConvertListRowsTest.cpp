// The rows that the conversion page's list shows for its entries.
#include "ConvertListRows.h"

#include <gtest/gtest.h>

namespace {

// Times count units of 100 nanoseconds, so one second is 10,000,000 of them.
const LONGLONG kSecond = 10000000;

ConvertTitle Title(LONGLONG seconds)
{
    ConvertTitle title;
    title.start = 0;
    title.end = seconds * kSecond;
    title.duration = seconds * kSecond;
    return title;
}

CConvertInfo* FileEntry(LPCSTR path, bool enabled, ConvertTitle title)
{
    auto* entry = new CConvertInfo(path, ConvertKindFile);
    entry->enabled = enabled;
    entry->titles.push_back(std::move(title));
    return entry;
}

}  // namespace

TEST(ConvertListRows, AFileRowShowsNameDurationAndTheStreamChoicesWithTheFirstChosen)
{
    CConvertInfoList entries;
    // Has an audio id but no audio names, so the row must fall back to the default name list. Both
    // indexes start at 1 to let the checks below see that the build sets them back to 0.
    ConvertTitle withSound = Title(2);
    withSound.audioIds = {0};
    withSound.audioIndex = 1;
    withSound.subtitleIndex = 1;
    entries.entries.AddTail(FileEntry("C:\\Videos\\holiday.avi", true, withSound));
    ConvertTitle named = Title(75);
    named.audioIds = {0, 1};
    named.audioNames.Add("English");
    named.audioNames.Add("German");
    // The id -1 pairs with "no subtitle", which makes it the first choice, and 2 pairs with
    // "French".
    named.subtitleIds = {-1, 2};
    named.subtitleNames.Add("no subtitle");
    named.subtitleNames.Add("French");
    entries.entries.AddTail(FileEntry("D:\\clips\\talk.mp4", false, named));
    entries.entries.AddTail(FileEntry("silent.avi", true, Title(3600)));

    const ConvertDefaultChoices defaults;
    ConvertListContent content;
    // Set beforehand so that the build has to clear it; a list of files alone must end with false.
    content.holdsDisc = true;
    ASSERT_EQ(S_OK, BuildConvertListRows(entries, defaults, content));
    EXPECT_FALSE(content.holdsDisc);
    ASSERT_EQ(3u, content.rows.size());

    const struct
    {
        int check;
        LPCSTR name;
        LPCSTR folder;
        LPCSTR duration;
        // Null means that the cell must point at the entry's own audioNames instead of a default
        // list.
        const CStringArray* audio;
        LPCSTR audioText;
        LPCSTR subtitleText;
        bool subtitleChoices;
    } expected[] = {
        {1, "holiday.avi", "C:\\Videos", "00:00:02", &defaults.audioNames, "First audio stream", "no subtitle", false},
        {0, "talk.mp4", "D:\\clips", "00:01:15", nullptr, "English", "no subtitle", true},
        {1, "silent.avi", "", "01:00:00", &defaults.noAudioNames, "no audio steam", "no subtitle", false},
    };
    // Rows follow the list's order, so the list is walked in step with them. GetNext returns the
    // current entry and moves pos on, which is why it is called once per row.
    POSITION pos = entries.entries.GetHeadPosition();
    for (size_t i = 0; i < content.rows.size(); ++i) {
        const ConvertListRow& row = content.rows[i];
        CConvertInfo* entry = entries.entries.GetNext(pos);
        EXPECT_EQ(entry, row.entry) << i;
        EXPECT_EQ(expected[i].check, row.cells[0].check) << i;
        EXPECT_EQ(CString(expected[i].name), row.cells[1].text) << i;
        EXPECT_TRUE(row.cells[1].compactPath && row.cells[1].bold) << i;
        EXPECT_EQ(CString(expected[i].folder), row.cells[1].toolTip) << i;
        EXPECT_EQ(CString(expected[i].duration), row.cells[2].text) << i;
        // Addresses are compared here, not contents: a cell refers to the name array in place. The
        // entries, their titles and the defaults must therefore outlive the rows built from them.
        const CStringArray* audio = expected[i].audio != nullptr ? expected[i].audio : &entry->titles[0].audioNames;
        EXPECT_EQ(audio, row.cells[3].choices) << i;
        EXPECT_EQ(0, row.cells[3].choice) << i;
        EXPECT_EQ(CString(expected[i].audioText), row.cells[3].text) << i;
        EXPECT_EQ(CString(expected[i].subtitleText), row.cells[4].text) << i;
        EXPECT_EQ(expected[i].subtitleChoices, row.cells[4].choices != nullptr) << i;
        EXPECT_TRUE(row.enabled) << i;
        EXPECT_FALSE(row.hasCellData) << i;
        EXPECT_EQ(0, entry->titles[0].audioIndex) << i;
        EXPECT_EQ(0, entry->titles[0].subtitleIndex) << i;
    }
}

TEST(ConvertListRows, ADvdGivesTitleRowsWithTheChaptersOfExpandedTitlesAndShortTitlesDisabled)
{
    CConvertInfoList entries;
    auto* dvd = new CConvertInfo("R:\\", ConvertKindDvd);
    ConvertTitle first = Title(600);
    first.checked = true;
    first.expanded = true;
    first.audioIds = {128};
    first.audioNames.Add("English (AC3 2 Channels)");
    first.audioIndex = 0;
    for (int i = 0; i < 2; ++i) {
        ConvertChapter chapter;
        // Only the second chapter is enabled while the title itself is checked, so the expected 0
        // and 1 show that a chapter's box follows its own flag.
        chapter.enabled = i == 1;
        chapter.duration = 300 * kSecond;
        first.chapters.push_back(chapter);
    }
    ConvertTitle brief = Title(2);
    brief.isShort = true;
    ConvertTitle closed = Title(90);
    // The title has three chapters but is not expanded, so they give no rows. The total is five:
    // three titles and the two chapters of the first.
    closed.chapters.resize(3);
    dvd->titles = {first, brief, closed};
    entries.entries.AddTail(dvd);

    ConvertListContent content;
    ASSERT_EQ(S_OK, BuildConvertListRows(entries, ConvertDefaultChoices(), content));
    EXPECT_TRUE(content.holdsDisc);
    const struct
    {
        LPCSTR name;
        int check;
        // Chapter rows expect -1, the expanded title 1 and the two others 0.
        int image;
        // The high word is the title index and the low word the chapter index, with 0xFFFF for a
        // title row. So 0x00000001 is title 0, chapter 1, and 0x0001FFFF is title 1 with chapter
        // -1.
        DWORD cellData;
        bool enabled;
        LPCSTR duration;
        LPCSTR audio;
        int title;
        int chapter;
    } expected[] = {
        {"01. Title", 1, 1, 0x0000FFFF, true, "00:10:00", "English (AC3 2 Channels)", 0, -1},
        {"   01. Chapter", 0, -1, 0x00000000, true, "00:05:00", "", 0, 0},
        {"   02. Chapter", 1, -1, 0x00000001, true, "00:05:00", "", 0, 1},
        {"02. Title", 0, 0, 0x0001FFFF, false, "00:00:02", "No audio stream detected", 1, -1},
        {"03. Title", 0, 0, 0x0002FFFF, true, "00:01:30", "No audio stream detected", 2, -1},
    };
    ASSERT_EQ(std::size(expected), content.rows.size());
    for (size_t i = 0; i < content.rows.size(); ++i) {
        const ConvertListRow& row = content.rows[i];
        EXPECT_EQ(dvd, row.entry) << i;
        EXPECT_EQ(CString(expected[i].name), row.cells[1].text) << i;
        EXPECT_EQ(expected[i].check, row.cells[0].check) << i;
        EXPECT_EQ(expected[i].image, row.cells[1].image) << i;
        EXPECT_TRUE(row.hasCellData) << i;
        EXPECT_EQ(expected[i].cellData, row.cellData) << i;
        EXPECT_EQ(expected[i].enabled, row.enabled) << i;
        EXPECT_EQ(CString(expected[i].duration), row.cells[2].text) << i;
        EXPECT_EQ(CString(expected[i].audio), row.cells[3].text) << i;
        int title = -1;
        int chapter = -1;
        SplitConvertCellData(row.cellData, title, chapter);
        EXPECT_EQ(expected[i].title, title) << i;
        EXPECT_EQ(expected[i].chapter, chapter) << i;
    }
}

TEST(ConvertListRows, ProgramListsGiveNoRowsAndAnUnknownKindFails)
{
    CConvertInfoList entries;
    entries.entries.AddTail(new CConvertInfo("R:\\", ConvertKindPrograms));
    ConvertListContent content;
    ASSERT_EQ(S_OK, BuildConvertListRows(entries, ConvertDefaultChoices(), content));
    // A program list counts as a disc although it adds no row.
    EXPECT_TRUE(content.holdsDisc);
    EXPECT_TRUE(content.rows.empty());

    entries.entries.AddHead(FileEntry("clip.avi", true, Title(1)));
    entries.entries.AddTail(new CConvertInfo("odd", 7));
    // The order is now file, programs, unknown kind. The file's row is already in place when kind
    // 7 stops the build, and it stays there: after a failure content may hold part of the rows, so
    // the result has to be checked first.
    EXPECT_EQ(E_FAIL, BuildConvertListRows(entries, ConvertDefaultChoices(), content));
    EXPECT_EQ(1u, content.rows.size());
}
