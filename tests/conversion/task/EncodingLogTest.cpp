// The encoding log's file name and rows.
#include "EncodingLog.h"

#include <gtest/gtest.h>

// Each part is padded with zeros to a fixed width: month 3 becomes 03 and second 4 becomes 04.
TEST(EncodingLog, TheFileIsNamedAfterTheLocalTime)
{
    SYSTEMTIME time = {};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 4;
    EXPECT_STREQ("Results_20260307_090504.csv", CEncodingLog::FileNameFor(time));
}

// The duration is in units of 100 ns: 37230120000 is 3723.012 s, or 1 h 2 min 3 s and 12 ms. The
// size of 3221225472 exceeds a signed 32-bit number.
TEST(EncodingLog, ARowQuotesTheNameTheTimeAndTheSize)
{
    struct Case
    {
        const char* file;
        LONGLONG duration;
        ULONGLONG size;
        const char* row;
    };
    const Case cases[] = {
        {"C:\\out\\a.avi", 0, 0, "\"C:\\out\\a.avi\",\"00:00:00.000\",\"0\""},
        {"b.mp4", 37230120000LL, 3221225472ULL, "\"b.mp4\",\"01:02:03.012\",\"3221225472\""},
    };
    for (const Case& test : cases)
        EXPECT_STREQ(test.row, CEncodingLog::Row(test.file, test.duration, test.size));
}
