/*
 * Checks the string class by comparing results with literal texts: formatting, substrings,
 * searching, editing, direct buffer access, wide text and resource strings. Out-of-range arguments
 * and the changes made in place get particular attention.
 */
#include <afx.h>
#include <gtest/gtest.h>

TEST(CString, FormatHandlesMicrosoftWidthsAndLongTexts)
{
    CString s;
    s.Format("%I64u|%s|%5.2f|%c", 123456789012ULL, "abc", 3.14159, 'x');
    EXPECT_STREQ("123456789012|abc| 3.14|x", s);

    CString longText(static_cast<char>('a'), 5000);
    // The result is longer than the 5000-character argument, so formatting cannot rely on a small
    // fixed buffer.
    s.Format("<%s>", static_cast<LPCSTR>(longText));
    EXPECT_EQ(5002, s.GetLength());
}

TEST(CString, SubstringsClampToTheText)
{
    struct Case
    {
        const char* op;
        CString got;
        const char* want;
    };
    CString t("Hello World");
    // A negative start counts as 0 and leaves the count alone, so Mid(-3,2) gives the first two
    // characters.
    const Case cases[] = {
        {"Mid(6)", t.Mid(6), "World"},
        {"Mid(6,100)", t.Mid(6, 100), "World"},
        {"Mid(20)", t.Mid(20), ""},
        {"Mid(-3,2)", t.Mid(-3, 2), "He"},
        {"Left(5)", t.Left(5), "Hello"},
        {"Left(99)", t.Left(99), "Hello World"},
        {"Right(5)", t.Right(5), "World"},
        {"Right(-1)", t.Right(-1), ""},
        {"SpanIncluding", t.SpanIncluding("HeloW"), "Hello"},
        {"SpanExcluding", t.SpanExcluding(" "), "Hello"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, c.got) << c.op;
}

TEST(CString, SearchTrimAndCase)
{
    CString s("  a.b.c  ");
    EXPECT_EQ(3, s.Find('.'));
    EXPECT_EQ(5, s.Find('.', 4));
    EXPECT_EQ(-1, s.Find('.', 100));
    EXPECT_EQ(5, s.ReverseFind('.'));
    EXPECT_EQ(4, s.Find("b."));
    // Trim changes s itself and returns it; the positions above count the two leading spaces.
    EXPECT_STREQ("a.b.c", s.Trim());
    EXPECT_STREQ("b.c", CString("xxb.cyy").Trim("xy"));
    EXPECT_STREQ("A.B.C", CString("a.B.c").MakeUpper());
    EXPECT_STREQ("a.b.c", CString("A.b.C").MakeLower());
    EXPECT_EQ(0, CString("ClOsE").CompareNoCase("close"));
    EXPECT_LT(CString("abc").Compare("abd"), 0);
}

TEST(CString, EditingOperations)
{
    CString s("one two two");
    EXPECT_EQ(2, s.Replace("two", "three"));
    EXPECT_STREQ("one three three", s);
    // Remove returns how many characters it took out; the text has a single o.
    EXPECT_EQ(1, s.Remove('o'));
    EXPECT_STREQ("ne three three", s);
    s.Insert(0, 'o');
    // Takes out six characters from index 3, the first " three" with its space.
    s.Delete(3, 6);
    EXPECT_STREQ("one three", s);

    CString tokens("a;;b;c");
    // Tokenize keeps its place in pos, skips the empty token between the two semicolons, and sets
    // pos to -1 once nothing is left.
    int pos = 0;
    EXPECT_STREQ("a", tokens.Tokenize(";", pos));
    EXPECT_STREQ("b", tokens.Tokenize(";", pos));
    EXPECT_STREQ("c", tokens.Tokenize(";", pos));
    EXPECT_STREQ("", tokens.Tokenize(";", pos));
    EXPECT_EQ(-1, pos);
}

TEST(CString, BufferAccessTakesTheLengthUpToTheFirstNul)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    strcpy(p, "abcdefgh");
    // Without an argument the length is measured up to the first zero, so this must follow the
    // direct write before s is used again.
    s.ReleaseBuffer();
    EXPECT_EQ(8, s.GetLength());
    p = s.GetBuffer(0);
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_STREQ("ab", s);
    s.GetBufferSetLength(4);
    // An explicit length replaces the measuring and cuts the text to one character.
    s.ReleaseBuffer(1);
    EXPECT_STREQ("a", s);
}

TEST(CString, WideTextsAreConverted)
{
    CString s(L"wide text");
    EXPECT_STREQ("wide text", s);
    BSTR b = s.AllocSysString();
    EXPECT_EQ(0, wcscmp(L"wide text", b));
    // The BSTR is a separate copy that the caller has to free.
    SysFreeString(b);
}

TEST(CString, MissingResourceStringLoadsEmpty)
{
    CString s("keep");
    EXPECT_FALSE(s.LoadString(59999));
    // A failed load also clears the earlier text, so "keep" is gone.
    EXPECT_TRUE(s.IsEmpty());
}
