// Titles of discs, DVD folders and images.
#include "KorDiscTitle.h"
#include "MovieDisc.h"
#include "support/MappedDrive.h"

#include <gtest/gtest.h>

namespace {

// Checks two ways of naming a source from its path. KorDiscTitleFromPath gives an upper-case title
// from the last component, skipping a closing VIDEO_TS in either case, or the volume label when
// only a drive is left; a second path that isn't empty takes precedence. KorSourceTitleOfPath
// keeps the case and names the parent folder.
TEST(KorDiscTitleFromPath, TheLastFolderBeforeVideoTsOrTheVolumeLabelOfADrive)
{
    MovieDisc disc;
    // Declared after the disc, so the mapping object goes away before the folder object it refers
    // to.
    testsupport::MappedDrive drive(disc.Root());
    ASSERT_TRUE(drive.IsMapped());
    const CString letter = drive.Letter();
    CString lowerLetter = letter;
    lowerLetter.MakeLower();
    const struct
    {
        CString path;
        CString second;
        CString title;
    } cases[] = {
        {"C:\\Movies\\Film\\VIDEO_TS", "", "FILM"},
        {"C:\\Movies\\Film\\video_ts\\", "", "FILM"},
        {"C:\\Movies\\Film\\", "", "FILM"},
        {"C:\\Movies\\Film.iso", "", "FILM.ISO"},
        {"C:\\ignored", "D:\\Other\\Show\\VIDEO_TS", "SHOW"},
        {"VIDEO_TS", "", "VIDEO_TS"},
        {"Film", "", "FILM"},
        {"\\Film", "", "\\FILM"},
        {"", "", ""},
        {letter + ":\\", "", "MOVIEDISC"},
        {letter + ":\\VIDEO_TS", "", "MOVIEDISC"},
        {"C:\\ignored", lowerLetter + ":", "MOVIEDISC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.title, KorDiscTitleFromPath(c.path, c.second))
            << static_cast<LPCSTR>(c.path) << " | " << static_cast<LPCSTR>(c.second);
}

TEST(KorSourceTitleOfPath, TheFolderHoldingTheLastComponentElseHddSelected)
{
    // A component directly under the drive root, or a bare name, has no folder to take a title
    // from and gets the fixed text.
    const struct
    {
        const char* path;
        const char* title;
    } cases[] = {
        {"D:\\Movies\\Film\\VIDEO_TS", "Film"},
        {"D:\\Images\\film.iso", "Images"},
        {"D:\\VIDEO_TS", "HDD Selected"},
        {"film.iso", "HDD Selected"},
        {"", "HDD Selected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.title), KorSourceTitleOfPath(c.path)) << c.path;
}

}  // namespace
