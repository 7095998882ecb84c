// COleVariant: texts, numbers and truth values, copies and comparisons.
#include <afxdisp.h>
#include <gtest/gtest.h>

namespace {

// The text has a non-ASCII letter written as one byte, which must become one UTF-16 unit, so the
// BSTR length is 6. For VT_BOOL any nonzero number is stored as VARIANT_TRUE, which is -1, so 7
// does not survive as 7.
TEST(OleVariant, HoldsTextNumbersAndTruthValues)
{
    const COleVariant text("Tr\xe4ume");
    ASSERT_EQ(VT_BSTR, text.vt);
    EXPECT_EQ(6u, SysStringLen(text.bstrVal));
    EXPECT_EQ(CString("Tr\xe4ume"), CString(text.bstrVal));
    EXPECT_EQ(0u, SysStringLen(COleVariant("").bstrVal));

    const COleVariant number(-42L);
    EXPECT_EQ(VT_I4, number.vt);
    EXPECT_EQ(-42, number.lVal);

    EXPECT_EQ(VARIANT_TRUE, COleVariant(7L, VT_BOOL).boolVal);
    EXPECT_EQ(VARIANT_FALSE, COleVariant(0L, VT_BOOL).boolVal);
    EXPECT_EQ(VT_BOOL, COleVariant(1L, VT_BOOL).vt);

    COleVariant cleared("gone");
    cleared.Clear();
    EXPECT_EQ(VT_EMPTY, cleared.vt);
}

TEST(OleVariant, CopiesOwnTheirTextAndCompareByValue)
{
    COleVariant original("2024");
    const COleVariant copy(original);
    // Different pointers mean the copy has a string of its own, so assigning to the original below
    // cannot change it.
    EXPECT_NE(original.bstrVal, copy.bstrVal);
    original = "1999";
    EXPECT_EQ(CString("2024"), CString(copy.bstrVal));
    original = copy;
    EXPECT_TRUE(original == copy);

    struct Case
    {
        COleVariant a;
        COleVariant b;
        bool equal;
    };
    // Equality needs the same type as well as the same value: 5 differs from "5", and a true
    // VT_BOOL differs from the number 1. The truth values made from 1 and 9 are equal because both
    // were stored as VARIANT_TRUE.
    const Case cases[] = {
        {COleVariant("abc"), COleVariant("abc"), true},     {COleVariant("abc"), COleVariant("abd"), false},
        {COleVariant("abc"), COleVariant("ab"), false},     {COleVariant(""), COleVariant(""), true},
        {COleVariant(5L), COleVariant(5L), true},           {COleVariant(5L), COleVariant(6L), false},
        {COleVariant(5L), COleVariant("5"), false},         {COleVariant(1L, VT_BOOL), COleVariant(9L, VT_BOOL), true},
        {COleVariant(1L, VT_BOOL), COleVariant(1L), false}, {COleVariant(), COleVariant(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b) << c.a.vt << " " << c.b.vt;
        EXPECT_EQ(!c.equal, c.a != c.b);
    }
}

}  // namespace
