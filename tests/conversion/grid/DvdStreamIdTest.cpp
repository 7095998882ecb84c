// Stream ids read from the grid's "Language" texts.
#include <ConvertDVD/DvdStreamId.h>

#include <gtest/gtest.h>

namespace {

TEST(DvdStreamId, TheLastParenthesesHoldTheHexadecimalId)
{
    struct Case
    {
        const char* text;
        DWORD id;
    };
    // The closing parenthesis must follow the last opening one, so "x) (0x81" gives 0. The 0x
    // prefix is optional, blanks around the number are ignored, and text without a readable id
    // also gives 0.
    const Case cases[] = {
        {"English (ac3 2) (0x80)", 0x80},
        {"(0X1f)", 0x1F},
        {"Deutsch ( 0xbd ) ", 0xBD},
        {"(a0)", 0xA0},
        {"(zz)", 0},
        {"(12zz)", 0x12},
        {"English", 0},
        {"English (0x80", 0},
        {"English 0x80)", 0},
        {"English ()", 0},
        {"x) (0x81", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, ParseStreamId(c.text)) << c.text;
}

TEST(DvdStreamId, AHexNumberReadsUpToItsFirstOtherCharacter)
{
    struct Case
    {
        const char* text;
        DWORD value;
    };
    // One prefix is skipped at most: in "0X0X1" the digits after it are just 0, as the second X
    // ends the number.
    const Case cases[] = {{"0X1F", 0x1F}, {"1F", 0x1F},       {"0X", 0},   {"", 0},
                          {"G1", 0},      {"C0DE-1", 0xC0DE}, {"0X0X1", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseHexNumber(c.text)) << c.text;
}

}  // namespace
