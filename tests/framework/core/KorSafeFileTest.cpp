/*
 * Checks a CFile class that does not let file errors out as exceptions: a failing call returns a
 * neutral result and keeps the exception for GetLastException. A kept exception stays through
 * later successful calls, so a non-null result does not mean that the latest call failed. A later
 * failure puts a new one in its place.
 */
#include "KorSafeFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// Gives -1 for null and for exceptions of another kind, since dynamic_cast yields null for both.
int FileCause(const CException* e)
{
    const CFileException* fe = dynamic_cast<const CFileException*>(e);
    return fe != nullptr ? fe->m_cause : -1;
}

}  // namespace

TEST(KorSafeFile, IsADynamicFileClass)
{
    CKORSafeFile file;
    EXPECT_STREQ(file.GetRuntimeClass()->m_lpszClassName, "CKORSafeFile");
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_EQ(file.GetLastException(), nullptr);
}

TEST(KorSafeFile, OpeningAMissingFileKeepsTheExceptionThroughLaterSuccess)
{
    TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "present.txt", "abc"));

    CKORSafeFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(folder / "missing.txt", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    CException* kept = file.GetLastException();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(FileCause(kept), CFileException::fileNotFound);

    ASSERT_TRUE(file.Open(folder / "present.txt", CFile::modeRead));
    char buf[8] = {};
    // Asks for 8 bytes of a 3-byte file; the zeroed buffer ends the text for the comparison.
    EXPECT_EQ(file.Read(buf, sizeof(buf)), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(file.GetPosition(), 3u);
    file.Close();
    EXPECT_EQ(file.GetLastException(), kept);
}

TEST(KorSafeFile, OpenWithoutErrorRecordStillKeepsTheCause)
{
    TempFolder folder;
    CKORSafeFile file;
    // A missing folder gives badPath, where a missing file in an existing folder gives
    // fileNotFound.
    EXPECT_FALSE(file.Open(folder / "no-such-folder\\file.txt", CFile::modeRead));
    EXPECT_EQ(FileCause(file.GetLastException()), CFileException::badPath);
}

TEST(KorSafeFile, OperationsOnAClosedFileReturnNeutralResults)
{
    CKORSafeFile file;
    char buf[4] = {};

    file.Write("data", 4);
    CException* afterWrite = file.GetLastException();
    ASSERT_NE(afterWrite, nullptr);
    EXPECT_TRUE(afterWrite->IsKindOf(RUNTIME_CLASS(CFileException)));

    EXPECT_EQ(file.Read(buf, sizeof(buf)), 0u);
    CException* afterRead = file.GetLastException();
    ASSERT_NE(afterRead, nullptr);
    EXPECT_NE(afterRead, afterWrite);

    // Seek returns a position, so failure needs a value that no real position has; 0 would look
    // like the start of the file.
    EXPECT_EQ(file.Seek(10, CFile::begin), static_cast<ULONGLONG>(-1));
    EXPECT_NE(file.GetLastException(), afterRead);

    // Here 0 is also a valid position, so the value alone does not reveal the failure.
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_NE(file.GetLastException(), nullptr);

    file.Flush();
    file.Abort();
    file.Close();
}

TEST(KorSafeFile, ReadingAWriteOnlyFileKeepsTheAccessError)
{
    TempFolder folder;
    CKORSafeFile file;
    ASSERT_TRUE(file.Open(folder / "out.bin", CFile::modeCreate | CFile::modeWrite));
    file.Write("12345", 5);
    EXPECT_EQ(file.GetLastException(), nullptr);
    // The seek works on this file, so the failure of the read below comes from the write-only
    // mode.
    EXPECT_EQ(file.Seek(1, CFile::begin), 1u);

    char buf[4];
    EXPECT_EQ(file.Read(buf, sizeof(buf)), 0u);
    EXPECT_EQ(FileCause(file.GetLastException()), CFileException::accessDenied);
    file.Close();
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "out.bin"), "12345");
}
