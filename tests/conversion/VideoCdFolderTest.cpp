// The VCD and SVCD files that the DVD button finds in a chosen folder.
#include "VideoCdFolder.h"

#include "support/MappedDrive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// Each name is made below the folder, with its parent created first. CreateDirectoryA makes one
// level and its result is ignored, so a second file in the same folder is fine, but a name may
// hold one folder at most.
void MakeFiles(const TempFolder& folder, const std::vector<CString>& names)
{
    for (const CString& name : names) {
        const int slash = name.ReverseFind('\\');
        // A bare name such as "AVSEQ01.DAT" gives -1 here and goes straight into the folder.
        if (slash > 0)
            CreateDirectoryA(folder / name.Left(slash), nullptr);
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / name, "data"));
    }
}

// Taken by value, so the caller's list keeps its spelling. The order and the number of paths still
// count in the comparison.
std::vector<CString> Upper(std::vector<CString> paths)
{
    for (CString& path : paths)
        path.MakeUpper();
    return paths;
}

}  // namespace

TEST(VideoCdFolder, AVcdIsPreferredAndAFolderNamingItsPartIsSearchedAsGiven)
{
    const struct
    {
        std::vector<CString> files;
        CString chosen;  // below the folder
        std::vector<CString> found;
    } cases[] = {
        {{"MPEGAV\\AVSEQ01.DAT", "MPEGAV\\AVSEQ02.DAT", "MPEGAV\\MUSIC01.DAT"},
         "",
         {"MPEGAV\\AVSEQ01.DAT", "MPEGAV\\AVSEQ02.DAT"}},
        {{"MPEGAV\\AVSEQ01.DAT"}, "\\MPEGAV", {"MPEGAV\\AVSEQ01.DAT"}},
        {{"MPEG2\\AVSEQ01.MPG", "MPEG2\\AVSEQ02.MPG"}, "", {"MPEG2\\AVSEQ01.MPG", "MPEG2\\AVSEQ02.MPG"}},
        {{"MPEG2\\AVSEQ01.MPG"}, "\\MPEG2", {"MPEG2\\AVSEQ01.MPG"}},
        {{"MPEGAV\\AVSEQ01.DAT", "MPEG2\\AVSEQ01.MPG"}, "", {"MPEGAV\\AVSEQ01.DAT"}},
        {{"VIDEO_TS\\VIDEO_TS.IFO", "AVSEQ01.DAT"}, "", {}},
    };
    for (const auto& c : cases) {
        // A folder per case keeps the files of one case out of the search of the next.
        TempFolder folder;
        MakeFiles(folder, c.files);
        std::vector<CString> expected;
        for (const CString& name : c.found)
            expected.push_back(folder.Path() + "\\" + name);
        EXPECT_EQ(Upper(expected), Upper(FindVideoCdFiles(folder.Path() + c.chosen))) << c.files[0].GetString();
    }
}

TEST(VideoCdFolder, AnSvcdAtADrivesRootIsFoundInTheRootsMpeg2Folder)
{
    TempFolder folder;
    MakeFiles(folder, {"MPEG2\\AVSEQ01.MPG", "MPEG2\\AVSEQ02.MPG", "SVCD\\INFO.SVD"});
    testsupport::MappedDrive drive(folder.Path());
    ASSERT_TRUE(drive.IsMapped());
    // The names are joined without a separator, so Root() has to end with a backslash. INFO.SVD is
    // on the disc but not expected in the result.
    const std::vector<CString> expected = {drive.Root() + "MPEG2\\AVSEQ01.MPG", drive.Root() + "MPEG2\\AVSEQ02.MPG"};
    EXPECT_EQ(Upper(expected), Upper(FindVideoCdFiles(drive.Root())));
}
