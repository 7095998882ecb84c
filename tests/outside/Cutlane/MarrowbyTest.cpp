// The DVD protection check answers for the recorder at an address.
#include "LibraryFixture.h"

using CheckFn = CutlaneLib::CheckForDvdProtectionFn;

TEST_F(LibraryFixture, TheProtectionCheckFollowsTheMarkerInTheRecordersFolder)
{
    HMODULE marrowby = LoadLibraryA(testsupport::ProgramFolder() + "Marrowby.dll");
    ASSERT_NE(nullptr, marrowby);
    const auto check = reinterpret_cast<CheckFn>(GetProcAddress(marrowby, "CheckForDVDProtection"));
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(0, check(1, 0, 0, 0));
    ASSERT_TRUE(testsupport::WriteFileBytes(RecorderFolder(0) + "\\PROTECTED.MARK", ""));
    EXPECT_EQ(1, check(1, 0, 0, 0));
    EXPECT_EQ(0, check(1, 0, 1, 0));  // another recorder
    EXPECT_EQ(0, check(1, 0, 9, 0));  // no recorder
    FreeLibrary(marrowby);
}
