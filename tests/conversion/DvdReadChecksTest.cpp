// Whether the page may read a DVD: the title reader beside the program and
// the protection probe, which answers only for a CD-ROM drive's root.
#include "CutlaneDevices.h"
#include "DvdTitleReader.h"

#include "support/MappedDrive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(DvdReadChecks, TheTitleReaderCountsWhenItLiesBesideTheProgram)
{
    const CString reader = testsupport::ProgramFolder() + "varnock.ax";
    DeleteFileA(reader);
    EXPECT_FALSE(IsDvdTitleReaderPresent());
    ASSERT_TRUE(testsupport::WriteFileBytes(reader, "MZ"));
    EXPECT_TRUE(IsDvdTitleReaderPresent());
    DeleteFileA(reader);
}

// The probe module beside the program answers by the drive's folder; a
// folder without the protection marker is never protected (0, or -1 for a
// CD-ROM drive that the device list does not know).
TEST(DvdReadChecks, NoPathIsProtectedWithoutTheProtectionMarker)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "VIDEO_TS.IFO", "DVDVIDEO-VMG"));
    testsupport::MappedDrive drive(folder.Path());
    ASSERT_TRUE(drive.IsMapped());
    for (const CString& path :
         {folder.Path(), drive.Root(), drive.Letter() + ":", drive.Root() + "VIDEO_TS", CString()})
        EXPECT_NE(1, Cutlane::CheckDvdProtection(path)) << path.GetString();
}
