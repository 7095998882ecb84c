/*
 * Checks which folders and files the framework picks for an application's data, and what its write
 * probe of the machine key leaves behind. The folder names are built from the company, product and
 * display name in the global theApp, and its restricted flag decides between the program folder
 * and a copy for the user. The fixture saves those four values, replaces the names and puts
 * everything back afterwards. The tests therefore share state through theApp and the disk, and
 * must not run at the same time within one process.
 */
#include "FrameworkTestApp.h"
#include "FrameworkTestEnvironment.h"
#include "KORFileTool.h"
#include "KorAppData.h"
#include "KorAppHelpers.h"
#include "KorRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

namespace {

CString SpecialFolder(int csidl)
{
    // The buffer starts as an empty string, so a lookup that writes nothing yields an empty path.
    // The return copies the text out of the local buffer.
    char path[MAX_PATH] = "";
    CKORFileTool::GetSpecialFolderPath(csidl, path);
    return path;
}

// Gives the application names of its own and a data file in the program folder.
class AppDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved[0] = theApp.m_strRegCompany;
        m_saved[1] = theApp.m_strRegProduct;
        m_saved[2] = theApp.m_strDisplayName;
        m_savedRestricted = theApp.m_bRestrictedUser;
        // The process id keeps parallel test runs out of each other's folders, and makes the
        // company folder one that TearDown may delete as a whole.
        theApp.m_strRegCompany.Format("Pellworth Test %lu", GetCurrentProcessId());
        theApp.m_strRegProduct = "BravikProduct";
        theApp.m_strDisplayName = "Bravik";
        m_dataName.Format("AppDataTest-%lu.pls", GetCurrentProcessId());
        testsupport::WriteFileBytes(GetExeFolder() + m_dataName, "program copy");
    }
    void TearDown() override
    {
        // This has to come before the names are restored. The path is built from the test company,
        // and afterwards it would point at the folder of the saved company name.
        testsupport::RemoveTree(SpecialFolder(CSIDL_APPDATA) + "\\" + theApp.m_strRegCompany);
        DeleteFileA(GetExeFolder() + m_dataName);
        theApp.m_strRegCompany = m_saved[0];
        theApp.m_strRegProduct = m_saved[1];
        theApp.m_strDisplayName = m_saved[2];
        theApp.m_bRestrictedUser = m_savedRestricted;
    }

    CString m_saved[3];
    BOOL m_savedRestricted = TRUE;
    CString m_dataName;
};

}  // namespace

TEST_F(AppDataTest, FoldersUseCompanyAndDisplayName)
{
    EXPECT_STREQ(SpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Bravik\\", KorGetLocalAppDataFolder());
    EXPECT_STREQ(SpecialFolder(CSIDL_LOCAL_APPDATA) + "\\Bravik\\Trace\\", KorGetTraceFolder());
    // With an empty display name the product name takes its place in the path.
    theApp.m_strDisplayName.Empty();
    EXPECT_STREQ("BravikProduct", theApp.GetAppDataName());
    CString folder = KorGetAppDataFolder(CSIDL_APPDATA, TRUE, TRUE);
    EXPECT_STREQ(SpecialFolder(CSIDL_APPDATA) + "\\" + theApp.m_strRegCompany + "\\BravikProduct\\", folder);
    EXPECT_TRUE(testsupport::FolderExistsAt(folder));
}

TEST_F(AppDataTest, UnrestrictedUsersUseTheProgramFolder)
{
    theApp.m_bRestrictedUser = FALSE;
    EXPECT_STREQ(GetExeFolder() + m_dataName, KorGetDataFilePath(m_dataName, TRUE));
    // Although the caller passed TRUE, no company folder appears for an unrestricted user.
    EXPECT_FALSE(testsupport::FolderExistsAt(SpecialFolder(CSIDL_APPDATA) + "\\" + theApp.m_strRegCompany));
}

TEST_F(AppDataTest, RestrictedUsersGetACopyThatIsNeverOverwritten)
{
    theApp.m_bRestrictedUser = TRUE;
    CString expected = SpecialFolder(CSIDL_APPDATA) + "\\" + theApp.m_strRegCompany + "\\Bravik\\" + m_dataName;
    // With FALSE the path is worked out but no file is copied; the same call with TRUE makes the
    // copy.
    EXPECT_STREQ(expected, KorGetDataFilePath(m_dataName, FALSE));
    EXPECT_FALSE(testsupport::FileExistsAt(expected));

    EXPECT_STREQ(expected, KorGetDataFilePath(m_dataName, TRUE));
    EXPECT_EQ("program copy", testsupport::ReadFileBytes(expected));

    // The text now differs from the program's copy, so a second copying would show.
    testsupport::WriteFileBytes(expected, "user's own");
    KorGetDataFilePath(m_dataName, TRUE);
    EXPECT_EQ("user's own", testsupport::ReadFileBytes(expected));
}

TEST_F(AppDataTest, MachineKeyProbeMarksTheUser)
{
    // The flag starts as FALSE, so a TRUE afterwards must come from the probe.
    theApp.m_bRestrictedUser = FALSE;
    theApp.m_bMachineKeyWritable = FALSE;
    EXPECT_EQ(S_OK, KorProbeHklmWrite());
    EXPECT_TRUE(theApp.m_bMachineKeyWritable);
    EXPECT_FALSE(theApp.m_bRestrictedUser);
    // Starts at 0, so the 1 expected below can only have been read from the registry.
    DWORD init = 0;
    EXPECT_EQ(S_OK, CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, frameworktests::ProductRoot() + "init", "init", &init));
    EXPECT_EQ(1u, init);
}
