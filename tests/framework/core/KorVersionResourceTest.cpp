/*
 * Reads version blocks through CKORVersionResource from the test program itself, from a file
 * without one and from the common controls, and checks the object names built from the product ID.
 * The expected texts and numbers must match the version resource linked into the test program.
 */
#include "KORVersionResource.h"
#include "KorInstanceName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(KorVersionResource, OwnModuleGivesItsVersionBlock)
{
    CKORVersionResource version;
    ASSERT_TRUE(version.LoadOwnModule());
    EXPECT_STREQ("BravikFrameworkTests", version.GetProductID());
    EXPECT_STREQ("2.7.9.1", version.GetProductVersion());
    EXPECT_STREQ("FrameworkTests", version.GetInternalName());
    EXPECT_STREQ("Pellworth Media GmbH", version.GetCompanyName());
    EXPECT_STREQ("2026-12-14 12:00", version.GetBuildTime());
    EXPECT_EQ(0x409, version.GetLanguage());
    EXPECT_EQ(1200, version.GetCodePage());

    // PRODUCTVERSION 2,7,1,9: HIWORD and LOWORD of the high DWORD, then LOWORD and HIWORD of the low one.
    const WORD* parts = version.GetProductVersionParts();
    EXPECT_EQ(2, parts[0]);
    EXPECT_EQ(7, parts[1]);
    EXPECT_EQ(9, parts[2]);
    EXPECT_EQ(1, parts[3]);
    // The 64-bit form keeps the resource's order 2, 7, 1, 9, whereas the parts above swap the last
    // two.
    EXPECT_EQ(0x0002000700010009ULL, version.GetProductVersion64());
    EXPECT_EQ(0x0003000400050006ULL, version.GetFileVersion64());
    EXPECT_STREQ("BravikFrameworkTests", KorGetProductID());
    EXPECT_STREQ("2.7.9.1", KorGetProductVersion());
}

TEST(KorVersionResource, FileWithoutVersionBlockLoadsNothing)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "plain.dat", "no version here"));
    CKORVersionResource version;
    EXPECT_FALSE(version.Load(folder / "plain.dat"));
    EXPECT_STREQ("", version.GetProductID());
    EXPECT_STREQ("", version.GetCompanyName());
    // After a failed load the texts are empty, but the code page falls back to 1252 rather than 0.
    EXPECT_EQ(1252, version.GetCodePage());
    EXPECT_FALSE(version.Load(folder / "missing.dll"));
}

TEST(KorVersionResource, CommonControlsHaveAVersion)
{
    // Makes sure the library is in the process before its version is asked for.
    LoadLibraryA("comctl32.dll");
    CKORVersionResource version;
    EXPECT_TRUE(version.LoadCommonControls());
    EXPECT_NE(0u, version.GetFileVersion64());
}

TEST(KorInstanceName, NamesUseTheProductIdInUpperCase)
{
    EXPECT_STREQ("Global\\", KorGetGlobalPrefix());
    // Neither the program path nor the argument shows up in the name; only the product ID is put
    // in upper case.
    EXPECT_STREQ("Global\\BRAVIKFRAMEWORKTESTS is running",
                 KorBuildInstanceObjectName(" is running", "C:\\x\\Prog.EXE", "/f3"));
}
