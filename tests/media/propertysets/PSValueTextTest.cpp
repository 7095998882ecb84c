/*
 * Pins down the text form of the persisted values, mostly as pairs of a value and its exact text,
 * in both directions. Numbers are read leniently: reading stops at the first character that
 * doesn't fit, and what is too large ends at the limit of the type. Lists and byte buffers have
 * formats of their own, with rules for cut or inconsistent text. A read replaces the old value
 * even if the text holds nothing usable, which is why several tests start from a filled variable.
 */
#include "PSValueText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

TEST(PSValueText, ThirtyTwoBitNumbersReadLikeTheirText)
{
    // Blanks and tabs in front are skipped, then a sign and digits are read up to the first other
    // character. Numbers out of range stop at the limit: 4278190335 is above 2147483647 and reads
    // as LONG_MAX.
    const struct
    {
        const char* text;
        long value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  \t-17xyz", -17},
        {"+8", 8},
        {"12 34", 12},
        {"4278190335", LONG_MAX},
        {"-99999999999", LONG_MIN},
        {"2147483647", LONG_MAX},
        {"-2147483648", LONG_MIN},
    };
    for (const auto& c : cases) {
        // The start value 99 shows that text without a number writes 0 instead of leaving the
        // variable alone.
        long value = 99;
        PSValueFromText(c.text, value);
        EXPECT_EQ(c.value, value) << '"' << c.text << '"';
    }
}

TEST(PSValueText, UnsignedNumbersTravelAsTheSignedNumberOfTheSameBits)
{
    // 0xFF0000FF is 4278190335, and less 4294967296 that is -16776961.
    EXPECT_EQ("-16776961", PSValueToText(0xFF0000FFul));
    unsigned long value = 0;
    PSValueFromText("-16776961", value);
    EXPECT_EQ(0xFF0000FFul, value);
    // The unsigned spelling of the same number is read as a signed one and stops at 2147483647, so
    // the signed text is the one that survives a round trip.
    PSValueFromText("4278190335", value);
    EXPECT_EQ(2147483647ul, value);
}

TEST(PSValueText, SixtyFourBitNumbers)
{
    EXPECT_EQ("-9223372036854775808", PSValueToText(static_cast<__int64>(LLONG_MIN)));
    __int64 value = 0;
    PSValueFromText("123456789012345", value);
    EXPECT_EQ(123456789012345LL, value);
    // Twenty nines exceed the 64-bit range and stop at its upper limit.
    PSValueFromText("99999999999999999999", value);
    EXPECT_EQ(LLONG_MAX, value);
}

TEST(PSValueText, DoublesKeepFourteenSignificantDigits)
{
    EXPECT_EQ("0.1", PSValueToText(0.1));
    // The fourteenth digit is rounded: 3.1415926535897|93 becomes 3.1415926535898. Trailing zeros
    // are not written, as "0.1" shows.
    EXPECT_EQ("3.1415926535898", PSValueToText(3.14159265358979323));
    EXPECT_EQ("29.97", PSValueToText(29.97));
    double value = 0;
    PSValueFromText(PSValueToText(1.0e300), value);
    EXPECT_DOUBLE_EQ(1.0e300, value);
    PSValueFromText(PSValueToText(-2.5e-300), value);
    EXPECT_DOUBLE_EQ(-2.5e-300, value);

    // An exponent without digits is ignored, so "2e" is 2. Hexadecimal and "inf" are not
    // understood: "0x10" ends at the x and gives 0, where the C library's strtod would give 16.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"", 0}, {" 12.5fps", 12.5}, {"-.5", -0.5}, {"1e3", 1000}, {"2e", 2}, {"0x10", 0}, {"inf", 0}};
    for (const auto& c : cases) {
        PSValueFromText(c.text, value);
        EXPECT_DOUBLE_EQ(c.value, value) << '"' << c.text << '"';
    }
}

TEST(PSValueText, BooleansAndGuids)
{
    EXPECT_EQ("1", PSValueToText(true));
    EXPECT_EQ("0", PSValueToText(false));
    bool flag = false;
    // A number other than 0 means true, and empty text reads as 0 and so as false.
    PSValueFromText("7", flag);
    EXPECT_TRUE(flag);
    PSValueFromText("", flag);
    EXPECT_FALSE(flag);

    // The last eight bytes are written in order, split into two and six. Reading accepts small
    // letters as well.
    const GUID guid = {0x88D969C0, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
    EXPECT_EQ("{88D969C0-F192-11D4-A65F-0040963251E5}", PSValueToText(guid));
    GUID read = GUID();
    PSValueFromText("{88d969c0-f192-11d4-a65f-0040963251e5}", read);
    EXPECT_TRUE(IsEqualGUID(guid, read));
    // Unreadable text resets the GUID to zeros, so the one read before doesn't linger.
    PSValueFromText("xyz", read);
    EXPECT_TRUE(IsEqualGUID(GUID(), read));
}

TEST(PSValueText, NumberListsEndAtTheFirstEmptyPiece)
{
    EXPECT_EQ("8;16;24;", PSValueToText(std::vector<long>{8, 16, 24}));
    EXPECT_EQ("", PSValueToText(std::vector<long>{}));
    EXPECT_EQ("-1;5000000000;", PSValueToText(std::vector<__int64>{-1, 5000000000LL}));

    // The old numbers are replaced, not extended. The empty piece between the two semicolons ends
    // the list, so 24 is lost.
    std::vector<long> numbers{1, 2, 3};
    PSValueFromText("8;16;;24;", numbers);
    EXPECT_EQ((std::vector<long>{8, 16}), numbers);
    PSValueFromText("", numbers);
    EXPECT_TRUE(numbers.empty());
    std::vector<__int64> big;
    PSValueFromText("5000000000;-3;", big);
    EXPECT_EQ((std::vector<__int64>{5000000000LL, -3}), big);
}

TEST(PSValueText, StringListsDropAPieceWithoutSeparator)
{
    CPSVectorOfStrings list;
    list.m_vStrings = {"a", "", "b c"};
    // The separator is the whole string ";A_Z" and follows each element, the last one too. An
    // empty string is therefore two separators in a row and, unlike in a number list, doesn't end
    // the reading.
    EXPECT_EQ("a;A_Z;A_Zb c;A_Z", PSValueToText(list));

    CPSVectorOfStrings read;
    PSValueFromText("a;A_Z;A_Zb c;A_Z", read);
    EXPECT_EQ(list.m_vStrings, read.m_vStrings);
    // "b" has no separator behind it and is dropped, while "a" stays.
    PSValueFromText("a;A_Zb", read);
    EXPECT_EQ(std::vector<std::string>{"a"}, read.m_vStrings);
    PSValueFromText("no separator", read);
    EXPECT_TRUE(read.m_vStrings.empty());
}

TEST(PSValueText, ByteBuffersUseTheirOwnRadix64)
{
    // The text starts with the byte count as eight decimal digits, then has four characters for
    // each three bytes, filled up with zero bytes. The lowest six bits come first: 1, 2, 3 is
    // 0x010203, which splits into 3, 8, 16, 0 and is written "38G0".
    const struct
    {
        std::vector<BYTE> bytes;
        const char* text;
    } cases[] = {
        {{}, "00000000"},
        {{0x01, 0x02, 0x03}, "0000000338G0"},
        {{0xFF}, "0000000100m|"},
        {{0xFF, 0xFF, 0xFF, 0x00}, "00000004||||0000"},
    };
    for (const auto& c : cases) {
        CPSByteBuffer buffer;
        buffer.Assign(c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        EXPECT_EQ(c.text, PSValueToText(buffer));
        CPSByteBuffer read;
        PSValueFromText(c.text, read);
        EXPECT_EQ(c.bytes, read.GetBytes()) << c.text;
    }

    std::vector<BYTE> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<BYTE>(i);
    CPSByteBuffer buffer;
    buffer.Assign(all.data(), static_cast<DWORD>(all.size()));
    const std::string text = buffer.ToText();
    // 256 bytes need 86 groups of three, the last one partly filled, which makes 8 + 344 = 352
    // characters.
    EXPECT_EQ(8u + 4 * 86, text.size());
    CPSByteBuffer read;
    read.FromText(text);
    EXPECT_EQ(all, read.GetBytes());
}

TEST(PSValueText, ByteBufferTextsThatAreShortOrBroken)
{
    CPSByteBuffer buffer;
    // The buffer starts with two bytes, so the next check shows that a text shorter than the eight
    // count digits empties it.
    const BYTE old[] = {9, 9};
    buffer.Assign(old, sizeof(old));
    buffer.FromText("0000003");
    EXPECT_EQ(0u, buffer.GetCount());

    // Missing digits count as 0: the fourth byte of one group is 0.
    buffer.FromText("0000000438G0");
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3, 0}), buffer.GetBytes());
    // Digits beyond the count are ignored.
    buffer.FromText("0000000138G0ZZZZ");
    EXPECT_EQ(std::vector<BYTE>{1}, buffer.GetBytes());
    // A character outside the alphabet counts as 64.
    buffer.FromText("00000003#000");
    // 64 doesn't fit into the six bits of a digit. In the first place, which holds the lowest
    // bits, it ends up in the last byte of the group.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 64}), buffer.GetBytes());
    buffer.FromText("00000000ZZZZ");
    EXPECT_EQ(0u, buffer.GetCount());
}

TEST(PSValueText, AByteBufferCountIsBoundByItsDigits)
{
    // A count may run one group of three bytes beyond the digits, no further.
    const struct
    {
        const char* text;
        size_t count;
    } cases[] = {
        {"00000003", 3},    {"00000004", 0}, {"0000000638G0", 6}, {"0000000738G0", 0},
        {"0000000638G", 6}, {"99999999", 0}, {"9999999938G0", 0},
    };
    // Four digits make three bytes, so a count of 6 is accepted and 7 empties the buffer. Three
    // digits count as a full group, which lets 6 pass there too.
    for (const auto& c : cases) {
        CPSByteBuffer buffer;
        buffer.FromText(c.text);
        EXPECT_EQ(c.count, buffer.GetCount()) << c.text;
    }

    // Above the cap nothing is taken, however many digits follow.
    const auto zeros = [](long count) {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%08ld", count);
        // The count is rounded up to whole groups, so there are enough digits for it and the cap
        // alone can cause a refusal.
        return digits + std::string((count + 2) / 3 * 4, '0');
    };
    CPSByteBuffer buffer;
    buffer.FromText(zeros(CPSByteBuffer::kMaxReadBytes));
    EXPECT_EQ(DWORD(CPSByteBuffer::kMaxReadBytes), buffer.GetCount());
    buffer.FromText(zeros(CPSByteBuffer::kMaxReadBytes + 1));
    EXPECT_EQ(0u, buffer.GetCount());
}

TEST(PSValueText, WideStringsCrossThroughTheAnsiCodePage)
{
    // The byte 0xE9 stands for this letter in code page 1252 but not in every other one, so
    // elsewhere the comparison would prove nothing.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the test's text needs code page 1252";
    EXPECT_EQ("Caf\xE9", PSValueToText(std::wstring(L"Caf\u00E9")));
    std::wstring wide;
    PSValueFromText("Caf\xE9", wide);
    EXPECT_EQ(L"Caf\u00E9", wide);
}
