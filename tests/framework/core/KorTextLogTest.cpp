/*
 * Checks that the text log appends lines only while it is enabled, puts a time stamp and a tab
 * before them on request, and answers a failed write with FALSE.
 */
#include "KorAppHelpers.h"
#include "KorTextLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <regex>

TEST(KorTextLog, LinesAreAppendedBesideTheProgram)
{
    CString name;
    name.Format("textlog-%lu.log", GetCurrentProcessId());
    CString path = GetExeFolder() + name;
    // Lines are appended, so a leftover file would break the exact match below.
    DeleteFileA(path);

    CKorTextLog log;
    log.SetFileName(name);
    EXPECT_STREQ(path, log.m_strPath);
    log.WriteLine("ignored while disabled");
    EXPECT_FALSE(testsupport::FileExistsAt(path));

    log.m_bEnabled = TRUE;
    EXPECT_TRUE(log.WriteLine("first"));
    log.m_bTimeStamp = TRUE;
    log.WriteLine("second");
    std::string text = testsupport::ReadFileBytes(path);
    EXPECT_TRUE(std::regex_match(text, std::regex("first\r\n[^\t\r\n]+\tsecond\r\n"))) << text;
    DeleteFileA(path);
}

TEST(KorTextLog, UnwritableFileIsIgnored)
{
    testsupport::TempFolder folder;
    CKorTextLog log;
    log.m_bEnabled = TRUE;
    // Set directly, because SetFileName would place the file beside the program.
    log.m_strPath = folder / "missing\\sub\\x.log";
    EXPECT_FALSE(log.WriteLine("nothing happens"));
    EXPECT_FALSE(testsupport::FileExistsAt(log.m_strPath));
}
