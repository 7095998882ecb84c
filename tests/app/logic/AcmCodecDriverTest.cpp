// Registering the MP3 ACM codec as a driver of the process, with the
// stand-in codec and a variant that refuses to be opened.
#include "AcmCodecDriver.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The instance value carries the address of the caller's counter; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CountDriver(HACMDRIVERID, DWORD_PTR dwInstance, DWORD)
{
    ++*reinterpret_cast<int*>(dwInstance);
    return TRUE;
}

// The flag adds disabled drivers to the enabled ones, so a codec that is registered but disabled
// is counted too.
int DriverCount()
{
    int count = 0;
    acmDriverEnum(CountDriver, reinterpret_cast<DWORD_PTR>(&count), ACM_DRIVERENUMF_DISABLED);
    return count;
}

// The system may have drivers of its own, so the count is compared with the one taken before: one
// more after Register, the same again after Release.
TEST(AcmCodecDriver, TheCodecIsAddedAndOpenedUntilItIsReleased)
{
    int before = DriverCount();
    AcmCodecDriver driver;
    ASSERT_TRUE(driver.Register("l3Codecp.acm"));
    EXPECT_NE(nullptr, driver.hModule);
    EXPECT_NE(nullptr, driver.hDriverId);
    EXPECT_NE(nullptr, driver.hDriver);
    EXPECT_EQ(before + 1, DriverCount());

    driver.Release();
    EXPECT_EQ(before, DriverCount());
    EXPECT_EQ(nullptr, driver.hModule);
    EXPECT_EQ(nullptr, driver.hDriverId);
    EXPECT_EQ(nullptr, driver.hDriver);
}

// The unchanged count shows that the added driver was removed again, and the null module handle
// that the library was unloaded. Freeing the library first would leave ACM with a driver whose
// code is gone.
TEST(AcmCodecDriver, ADriverThatCannotBeOpenedIsRemovedBeforeItsModuleIsFreed)
{
    int before = DriverCount();
    AcmCodecDriver driver;
    // It is added, then refuses to be opened.
    EXPECT_FALSE(driver.Register("l3CodecpRefusesOpen.acm"));
    EXPECT_EQ(before, DriverCount());
    EXPECT_EQ(nullptr, driver.hModule);
    EXPECT_EQ(nullptr, driver.hDriverId);
    EXPECT_EQ(nullptr, GetModuleHandleA("l3CodecpRefusesOpen.acm"));
}

// Asks Windows for the path of the loaded module and compares it without regard to case, as file
// names on Windows ignore it.
TEST(AcmCodecDriver, TheCodecIsLoadedFromTheProgramsFolder)
{
    AcmCodecDriver driver;
    ASSERT_TRUE(driver.Register("l3Codecp.acm"));
    char path[MAX_PATH] = {};
    GetModuleFileNameA(driver.hModule, path, MAX_PATH);
    EXPECT_EQ(0, (testsupport::ProgramFolder() + "l3Codecp.acm").CompareNoCase(path)) << path;
}

TEST(AcmCodecDriver, ACodecElsewhereOnTheSearchPathIsNotTaken)
{
    testsupport::TempFolder folder;
    const CString elsewhere = folder / "l3CodecpElsewhere.acm";
    // The copy gets a name of its own, so that a module loaded under it can only come from this
    // folder.
    ASSERT_TRUE(CopyFileA(testsupport::ProgramFolder() + "l3Codecp.acm", elsewhere, TRUE));
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    // The folder is the current one and the DLL folder: a bare name finds it.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path()));
    ASSERT_TRUE(SetDllDirectoryA(folder.Path()));
    AcmCodecDriver driver;
    const bool registered = driver.Register("l3CodecpElsewhere.acm");
    // Both settings hold for the whole process, so they are put back before the results are
    // checked; null restores the default DLL search order.
    SetDllDirectoryA(nullptr);
    SetCurrentDirectoryA(current);

    EXPECT_FALSE(registered);
    EXPECT_EQ(nullptr, driver.hModule);
    EXPECT_EQ(nullptr, GetModuleHandleA("l3CodecpElsewhere.acm"));
}

// Register fails at loading, before a driver could be added, and must leave no handle behind.
TEST(AcmCodecDriver, AMissingCodecLeavesEverythingCleared)
{
    AcmCodecDriver driver;
    EXPECT_FALSE(driver.Register("no-such-codec.acm"));
    EXPECT_EQ(nullptr, driver.hModule);
    EXPECT_EQ(nullptr, driver.hDriverId);
}

}  // namespace
