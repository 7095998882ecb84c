// The size texts of the drive and size choosers and the custom size typed
// with a unit: 64-bit sizes, one megabyte of 1,048,576 bytes.
#include "KorSizeTexts.h"

#include <gtest/gtest.h>

namespace {

// Byte counts become size texts, and typed digits plus a unit become byte counts. Each test walks
// a table of inputs and expected results through one function. The functions are independent of
// each other, so no order of calls matters, and a failing row prints its input so that it can be
// found in the table.
TEST(KorFormatCustomSize, TheLargestUnitThatDividesTheSizeExactlyIsShown)
{
    // The unit only grows while the division leaves no remainder: 1572864 is 1.5 MB, so it shows
    // as 1536 kB, and 4500000000 is not even a whole number of kB, so it stays in bytes. Gigabytes
    // are the last step, which is why 5 shifted by 40 shows as 5120 GB. Zero and negative sizes
    // give the bare word.
    const struct
    {
        LONGLONG size;
        const char* text;
    } cases[] = {
        {0, "Custom"},
        {-1048576, "Custom"},
        {1000, "Custom (1000 B)"},
        {1024, "Custom (1 kB)"},
        {1572864, "Custom (1536 kB)"},
        {734003200, "Custom (700 MB)"},
        {2147483648LL, "Custom (2 GB)"},
        {4500000000LL, "Custom (4500000000 B)"},
        {5LL << 40, "Custom (5120 GB)"},
        {(1LL << 42) + 1024, "Custom (4294967297 kB)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), KorFormatCustomSize(c.size)) << c.size;
}

// The division truncates: 1048575 is one byte short of a megabyte and shows 0, and 4500000000 is
// about 4291.5 MB and shows 4291. The rows above 4294967295 would fail if a size passed through 32
// bits.
TEST(KorFormatSizeMB, CountsWholeMegabytesOfAnySize)
{
    const struct
    {
        ULONGLONG size;
        const char* text;
    } cases[] = {
        {0, "0 MB"},
        {1048575, "0 MB"},
        {1048576, "1 MB"},
        {4294967296ULL, "4096 MB"},
        {4500000000ULL, "4291 MB"},
        {8560000000ULL, "8163 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), KorFormatSizeMB(c.size)) << c.size;
}

TEST(KorParseSizeInUnit, MultipliesByTheUnitAndRefusesWhatDoesNotFit)
{
    // A refused text must leave the caller's variable alone, so it starts with a value that no
    // accepted row produces.
    const LONGLONG UNCHANGED = 12345;
    // The limit is tested on both sides: 8589934591 GB is 2^63 minus 2^30 and fits, while
    // 8589934592 GB is exactly 2^63 and is refused. Signs, spaces and letters are refused, and so
    // are units outside the known range.
    const struct
    {
        const char* text;
        int unit;
        bool taken;
        LONGLONG size;
    } cases[] = {
        {"", KorUnitMegabytes, true, 0},
        {"700", KorUnitMegabytes, true, 734003200},
        {"700", KorUnitBytes, true, 700},
        {"3", KorUnitKilobytes, true, 3072},
        {"5", KorUnitGigabytes, true, 5368709120LL},
        {"007", KorUnitBytes, true, 7},
        {"9223372036854775807", KorUnitBytes, true, 9223372036854775807LL},
        {"9223372036854775808", KorUnitBytes, false, UNCHANGED},
        {"8589934591", KorUnitGigabytes, true, 8589934591LL << 30},
        {"8589934592", KorUnitGigabytes, false, UNCHANGED},
        {"9007199254740992", KorUnitKilobytes, false, UNCHANGED},
        {"123456789012345678901234567890", KorUnitBytes, false, UNCHANGED},
        {"12a", KorUnitMegabytes, false, UNCHANGED},
        {"-5", KorUnitMegabytes, false, UNCHANGED},
        {" 5", KorUnitMegabytes, false, UNCHANGED},
        {"5", 4, false, UNCHANGED},
        {"5", -1, false, UNCHANGED},
    };
    for (const auto& c : cases) {
        LONGLONG size = UNCHANGED;
        EXPECT_EQ(c.taken, KorParseSizeInUnit(c.text, c.unit, size)) << c.text << " unit " << c.unit;
        EXPECT_EQ(c.size, size) << c.text << " unit " << c.unit;
    }
}

}  // namespace
