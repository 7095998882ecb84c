// The portable player's names: numbers in names, the next free number, and
// the renaming of videos, their split parts and thumbnails.
#include "support/TempFolder.h"

#include "PortablePlayerRenaming.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

using testsupport::TempFolder;

namespace {

// Name -> contents of every file in the folder.
std::map<std::string, std::string> Files(const TempFolder& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(folder / "*", &found);
    // A folder that cannot be listed gives an empty map.
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Subfolders are left out. Names keep the case found on disk, so a comparison of maps also
        // checks the case of names and extensions.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files[found.cFileName] = testsupport::ReadFileBytes(folder / found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return files;
}

void Write(const TempFolder& folder, const std::map<std::string, std::string>& files)
{
    // A failed assertion leaves only this helper; the calling test goes on with the files written
    // so far.
    for (const auto& file : files)
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / file.first.c_str(), file.second)) << file.first;
}

}  // namespace

TEST(PortablePlayerRenaming, LargestNumberInName)
{
    // Only the file name without folder and extension counts: 2024 in the folder, the 4 of ".MP4"
    // and the 1234 of ".b1234" are ignored. The largest number wins, not the last, and one too big
    // for a long is held at LONG_MAX.
    const struct
    {
        LPCSTR path;
        long expected;
    } cases[] = {
        {"C:\\videos 2024\\clip 12 of 345.mp4", 345},
        {"no digits.mp4", 0},
        {"M4V10007.MP4", 10007},
        {"a99.b1234", 99},
        {"007", 7},
        {"x99999999999999999999y3.mp4", LONG_MAX},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.expected, LargestNumberInName(test.path)) << test.path;
}

TEST(PortablePlayerRenaming, NextNumberFollowsTheFolder)
{
    TempFolder folder;
    // Numbering starts at 10001 when the folder holds no larger number.
    EXPECT_EQ(10001, NextPortableFileNumber(folder.Path()));
    Write(folder, {{"clip 3.mp4", ""}, {"M4V10005.MP4", ""}});
    // The largest number, 10005, decides; the 3 in the other name changes nothing.
    EXPECT_EQ(10006, NextPortableFileNumber(folder.Path()));
    ASSERT_TRUE(CreateDirectoryA(folder / "folder 20000", nullptr));
    EXPECT_EQ(10006, NextPortableFileNumber(folder.Path())) << "folders do not count";
    // A thumbnail's number counts like a video's, so 12345 leads to 12346.
    Write(folder, {{"holiday 12345.THM", ""}});
    EXPECT_EQ(12346, NextPortableFileNumber(folder.Path()));
}

TEST(PortablePlayerRenaming, VideoPartsAndThumbnailsTakeThePlayersNames)
{
    TempFolder folder;
    // The first file already has a player's name and keeps it, so the numbering goes on at 10002.
    Write(folder, {{"M4V10001.MP4", "named"},
                   {"movie.MP4", "movie"},
                   {"movie.THM", "movie picture"},
                   {"movie [0001].MP4", "part 1"},
                   {"movie [0002].MP4", "part 2"},
                   {"movie [0002].THM", "part 2 picture"},
                   {"movie [0004].MP4", "part 4"},
                   {"notes.txt", "notes"}});
    ASSERT_EQ(S_OK, RenameForPortablePlayer(folder.Path()));
    // The whole video comes first and its parts follow in order: 10002, then 10003 and 10004. Part
    // 1 has no picture and gets a copy of the whole video's, while part 2 keeps its own. The text
    // file is left alone.
    const std::map<std::string, std::string> expected = {
        {"M4V10001.MP4", "named"},
        {"M4V10002.MP4", "movie"},
        {"M4V10002.THM", "movie picture"},
        {"M4V10003.MP4", "part 1"},
        {"M4V10003.THM", "movie picture"},
        {"M4V10004.MP4", "part 2"},
        {"M4V10004.THM", "part 2 picture"},
        // The walk over the parts ends at the first gap: the rest is a file of its own.
        {"M4V10005.MP4", "part 4"},
        {"notes.txt", "notes"},
    };
    EXPECT_EQ(expected, Files(folder));
}

TEST(PortablePlayerRenaming, APartWithoutItsWholeFileIsRenamedAlone)
{
    TempFolder folder;
    // There is no "lone.MP4" to lead to this part, so it is treated as a video in its own right,
    // and its picture moves along with it.
    Write(folder, {{"lone [0003].MP4", "part 3"}, {"lone [0003].THM", "part 3 picture"}});
    ASSERT_EQ(S_OK, RenameForPortablePlayer(folder.Path()));
    const std::map<std::string, std::string> expected = {{"M4V10001.MP4", "part 3"},
                                                         {"M4V10001.THM", "part 3 picture"}};
    EXPECT_EQ(expected, Files(folder));
}

TEST(PortablePlayerRenaming, PlayerFolderBelongsToThePlayersProfile)
{
    CDSLibBEProfile profile;
    // The profile's name decides whether there is a player folder. Another name, or no profile at
    // all, gives an empty path.
    profile.sName = "Sony PSP";
    EXPECT_EQ(CString("C:\\out\\MP_ROOT\\100MNV01"), PortablePlayerFolder(&profile, "C:\\out"));
    profile.sName = "Apple iPod";
    EXPECT_EQ(CString(), PortablePlayerFolder(&profile, "C:\\out"));
    EXPECT_EQ(CString(), PortablePlayerFolder(nullptr, "C:\\out"));
}
