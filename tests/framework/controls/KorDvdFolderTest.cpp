// What the source chooser reads of a DVD: the largest title set, the folder
// size and the DVD folder of a chosen folder.
#include "KorDvdFolder.h"
#include "MovieDisc.h"

#include <gtest/gtest.h>

namespace {

// Builds small DVD layouts on disk and checks what is read from them: the size of the largest
// title set, the total size of a folder, and the folder that holds the DVD files. Sizes are
// 64-bit, and folders without usable content are reported by false, 0 or an empty path.
TEST(KorLargestTitleSet, CountsTheIfosAndVideoButNeitherMenusNorBackupsAndStopsAtTheFirstGap)
{
    MovieDisc disc;
    ULONGLONG largest = 0;
    EXPECT_TRUE(KorLargestTitleSet(disc.Root(), largest));
    EXPECT_EQ(MovieDisc::LARGEST_TITLE_SET, largest);
    EXPECT_TRUE(KorLargestTitleSet(disc.Root() + "\\", largest));
    EXPECT_EQ(MovieDisc::LARGEST_TITLE_SET, largest);
}

TEST(KorLargestTitleSet, AFolderWithoutTitleSetsOrWithOnlyMenusCountsNothing)
{
    testsupport::TempFolder empty;
    // Starts at a value other than 0 to show that a failed search also resets the output.
    ULONGLONG largest = 7;
    EXPECT_FALSE(KorLargestTitleSet(empty.Path(), largest));
    EXPECT_EQ(0u, largest);

    CreateDirectoryA(empty / "VIDEO_TS", nullptr);
    // Part 0 of a set is its menu and the BUP its backup, so 10000 bytes on disk still count as no
    // title set.
    ASSERT_TRUE(MakeSparseFile(empty / "VIDEO_TS\\VTS_01_0.VOB", 5000));
    ASSERT_TRUE(MakeSparseFile(empty / "VIDEO_TS\\VTS_01_0.BUP", 5000));
    EXPECT_FALSE(KorLargestTitleSet(empty.Path(), largest));
    // The lower-case name is matched too, and set 2 is found although set 1 has nothing that
    // counts.
    ASSERT_TRUE(MakeSparseFile(empty / "VIDEO_TS\\vts_02_1.vob", 300));
    EXPECT_TRUE(KorLargestTitleSet(empty.Path(), largest));
    EXPECT_EQ(300u, largest);
}

TEST(KorFolderSize, AddsTheFilesOfTheFolderButNotThoseOfItsFolders)
{
    testsupport::TempFolder folder;
    // The sum of 5000000000 is beyond the 4294967295 that 32 bits can hold, so a narrower total
    // would wrap.
    ASSERT_TRUE(MakeSparseFile(folder / "a.vob", 3000000000ULL));
    ASSERT_TRUE(MakeSparseFile(folder / "b.ifo", 2000000000ULL));
    CreateDirectoryA(folder / "sub", nullptr);
    ASSERT_TRUE(MakeSparseFile(folder / "sub\\c.vob", 700));
    EXPECT_EQ(5000000000ULL, KorFolderSize(folder.Path()));
    EXPECT_EQ(0u, KorFolderSize(folder / "missing"));
}

TEST(KorDvdFolderOfChoice, TakesTheFolderOrItsVideoTsWhenItHoldsBothDvdFiles)
{
    MovieDisc disc;
    testsupport::TempFolder other;
    testsupport::WriteFileBytes(other / "VIDEO_TS.IFO", "ifo");  // no backup beside it
    // The subfolder holds both files and is accepted when chosen itself, but choosing its parent
    // gives an empty result: of the subfolders only VIDEO_TS is looked into.
    CreateDirectoryA(other / "flat", nullptr);
    testsupport::WriteFileBytes(other / "flat\\VIDEO_TS.IFO", "ifo");
    testsupport::WriteFileBytes(other / "flat\\VIDEO_TS.BUP", "bup");
    const struct
    {
        CString chosen;
        CString folder;
    } cases[] = {
        {disc.Root(), disc.VideoTs()},
        {disc.Root() + "\\", disc.VideoTs()},
        {disc.VideoTs(), disc.VideoTs()},
        {disc.VideoTs() + "\\\\", disc.VideoTs()},
        {other.Path(), ""},
        {other / "flat", other / "flat"},
        {other / "missing", ""},
    };
    // Trailing backslashes, even two, are gone from the returned folder.
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, KorDvdFolderOfChoice(c.chosen)) << static_cast<LPCSTR>(c.chosen);
}

}  // namespace
