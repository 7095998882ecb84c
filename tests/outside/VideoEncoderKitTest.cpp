// The encoder kit's readers: the settings texts' XML and H.264 start-code streams.
#include "AvcBitstream.h"
#include "SettingsXml.h"

#include <gtest/gtest.h>

namespace {

// One document covers an XML declaration, both quote styles, a comment, an empty element and
// nesting. In attribute b the named references decode to their characters, &#233; to U+00E9 and
// &#x41; to the letter A.
TEST(SettingsXml, ReadsTheRootsAndItsChildrensAttributes)
{
    CSettingsXml xml;
    ASSERT_TRUE(xml.Parse(L"<?xml version=\"1.0\"?>\r\n<Doc a=\"1\" b='x &amp; &lt;y&gt; &quot;&#233;&#x41;'>"
                          L"<iBitrate value=\"768\" defValue=\"0\"/>"
                          L"<group><iBitrate value=\"5\"/></group>"
                          L"<!-- <iBitrate value=\"6\"/> --><empty></empty></Doc>"));
    EXPECT_EQ(L"Doc", xml.RootName());
    EXPECT_EQ(L"1", xml.RootAttribute(L"a").value_or(L"-"));
    EXPECT_EQ(L"x & <y> \"\u00e9A", xml.RootAttribute(L"b").value_or(L"-"));
    EXPECT_FALSE(xml.RootAttribute(L"c"));
    // Only the root's own children count; a deeper element of the same name does not.
    EXPECT_EQ(768, XmlLong(xml.ChildAttribute(L"iBitrate", L"value")));
    EXPECT_FALSE(xml.ChildAttribute(L"iBitrate", L"maxValue"));
    EXPECT_FALSE(xml.ChildAttribute(L"missing", L"value"));
    // An element that exists but lacks the attribute gives the same empty result as a missing
    // element.
    EXPECT_TRUE(xml.ChildAttribute(L"group", L"none") == std::nullopt);
}

TEST(SettingsXml, RefusesTextsThatAreNoElementTree)
{
    // Each text breaks one rule: no element, an unclosed or crossed tag, a value unquoted or
    // unterminated, an unknown reference, a second root, or a reference to character zero.
    for (const wchar_t* text : {L"", L"plain", L"<a>", L"<a></b>", L"<a x=1/>", L"<a x=\"1/>", L"<a x=\"&bogus;\"/>",
                                L"<a/><b/>", L"<a><b></a></b>", L"<a x=\"&#0;\"/>"})
        EXPECT_FALSE(CSettingsXml().Parse(text)) << text;
}

TEST(SettingsXml, NumbersAreWholeTexts)
{
    EXPECT_EQ(-12, XmlLong(std::wstring(L"-12")));
    EXPECT_FALSE(XmlLong(std::wstring(L"12x")));
    EXPECT_FALSE(XmlLong(std::wstring(L"")));
    EXPECT_FALSE(XmlLong(std::nullopt));
    // The fallback of 0 turns a failed parse into a failed comparison instead of an exception.
    EXPECT_DOUBLE_EQ(0.75, XmlDouble(std::wstring(L"0.75")).value_or(0));
    // A decimal comma is refused, so settings must be written with a point whatever the locale.
    EXPECT_FALSE(XmlDouble(std::wstring(L"0,75")));
}

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    return std::vector<BYTE>(values.begin(), values.end());
}

TEST(AvcBitstream, StartCodesBecomeLengthsWithTheirZerosDropped)
{
    // In the second case the first unit ends before the run 0, 0, 0, 1, so it keeps 2 bytes. The
    // lone zero inside 0x41, 0, 7 is payload and stays, giving length 3.
    const struct
    {
        const char* name;
        std::vector<BYTE> in;
        std::vector<BYTE> out;
    } cases[] = {
        {"four-byte start code", Bytes({0, 0, 0, 1, 0x65, 1, 2}), Bytes({0, 0, 0, 3, 0x65, 1, 2})},
        {"three-byte start codes and trailing zeros", Bytes({0, 0, 1, 0x41, 9, 0, 0, 0, 1, 0x41, 0, 7}),
         Bytes({0, 0, 0, 2, 0x41, 9, 0, 0, 0, 3, 0x41, 0, 7})},
        {"bytes before the first start code", Bytes({7, 7, 0, 0, 1, 0x41}), Bytes({0, 0, 0, 1, 0x41})},
        {"no start code", Bytes({0x41, 1, 2}), Bytes({})},
    };
    for (const auto& c : cases) {
        const std::string out = LengthPrefixedFromStartCodes(c.in.data(), c.in.size());
        EXPECT_EQ(std::string(c.out.begin(), c.out.end()), out) << c.name;
    }
}

TEST(AvcBitstream, TheConfigurationHoldsTheFirstParameterSets)
{
    // The stream holds one sequence set (0x67), two picture sets (0x68) and an IDR slice (0x65).
    // The record repeats the three bytes after 0x67, then holds the 5-byte sequence set and only
    // the first, 4-byte picture set.
    const std::vector<BYTE> stream = Bytes({0,    0,    0,    1, 0x67, 0x42, 0xC0, 0x0D, 0xAA, 0, 0, 0,    1,   0x68,
                                            0xCE, 0x3C, 0x80, 0, 0,    1,    0x68, 0x11, 0,    0, 1, 0x65, 0x88});
    EXPECT_EQ(
        Bytes({1, 0x42, 0xC0, 0x0D, 0xFF, 0xE1, 0, 5, 0x67, 0x42, 0xC0, 0x0D, 0xAA, 1, 0, 4, 0x68, 0xCE, 0x3C, 0x80}),
        AvcConfigFromStartCodes(stream.data(), stream.size()));
    // A record needs both kinds of set, so a stream with only the sequence set gives an empty
    // result.
    const std::vector<BYTE> withoutPps = Bytes({0, 0, 1, 0x67, 0x42, 0xC0, 0x0D, 0, 0, 1, 0x65, 0x88});
    EXPECT_TRUE(AvcConfigFromStartCodes(withoutPps.data(), withoutPps.size()).empty());
}

}  // namespace
