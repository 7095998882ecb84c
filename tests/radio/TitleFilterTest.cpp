/*
 * Checks how CRadioTitleFilter stores its rules in a binary file and passes them to a stream
 * driver. The archives are put together byte by byte with Long and RuleBytes, so the tests fix the
 * layout itself and not just a round trip: version, enabled flag and rule count, followed by the
 * rules. RecordingDriver takes the driver's place and notes the calls in order. Failures are
 * expected to show as E_FAIL or an empty rule list, not as exceptions.
 */
#include "TitleFilter.h"
#include "TitleFilterRule.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// A stream driver that records the filter rules it is given.
struct RecordingDriver
{
    using Call = std::tuple<char, std::string, LONG>;

    // ApplyFilterToDriver accepts any type with this method, which is how the recorder gets in.
    // The text is copied into a std::string, so a record does not depend on the caller's buffer.
    HRESULT SetStreamFilterRule(char field, LPCSTR text, LONG negate)
    {
        calls.emplace_back(field, text, negate);
        return S_OK;
    }

    std::vector<Call> calls;
};

std::string Long(LONG value)
{
    // Copies the value as it lies in memory. LONG has four bytes and Windows is little-endian, so
    // Long(1) gives 01 00 00 00.
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A rule as the archive holds it: negate, field, then the text with its length prefix.
std::string RuleBytes(LONG negate, LONG field, const std::string& lengthPrefix, const std::string& text)
{
    // The archive puts negate before field, while the Rule() helper takes field first. Rule(1, 0,
    // ...) therefore matches RuleBytes(0, 1, ...).
    return Long(negate) + Long(field) + lengthPrefix + text;
}

class TitleFilterTest : public testing::Test
{
protected:
    CString Path() const { return m_folder / "Filter.wrf"; }
    TempFolder m_folder;
};

}  // namespace

TEST_F(TitleFilterTest, LoadsTheArchive)
{
    WriteFileBytes(Path(), Long(1) + Long(1) + Long(2) + RuleBytes(0, 0, "\x01", "x") + RuleBytes(1, 1, "\x03", "abc"));
    CRadioTitleFilter filter;
    filter.Load(Path());
    EXPECT_TRUE(filter.m_bEnabled);
    ASSERT_EQ(2u, filter.m_Rules.size());
    EXPECT_EQ(RadioFilterRule::FieldArtist, filter.m_Rules[0].nField);
    EXPECT_EQ(0, filter.m_Rules[0].bNegate);
    EXPECT_STREQ("x", filter.m_Rules[0].strText);
    EXPECT_EQ(RadioFilterRule::FieldTitle, filter.m_Rules[1].nField);
    EXPECT_EQ(1, filter.m_Rules[1].bNegate);
    EXPECT_STREQ("abc", filter.m_Rules[1].strText);
    EXPECT_STREQ("Artist Contains 'x' ; Title Does Not Contain 'abc'", filter.FilterDescription());
}

TEST_F(TitleFilterTest, SavesTheArchiveByteForByte)
{
    CRadioTitleFilter filter;
    filter.m_bEnabled = FALSE;
    // The text lengths 0, 254, 255 and 0xFFFE lie at the limits where the length prefix changes
    // its form.
    filter.m_Rules = {Rule(1, 0, ""), Rule(0, 1, std::string(254, 'a').c_str()),
                      Rule(0, 0, std::string(255, 'b').c_str()), Rule(1, 1, std::string(0xFFFE, 'c').c_str())};
    ASSERT_EQ(S_OK, filter.Save(Path()));
    // Up to 254 the prefix is one byte. 255 takes FF and a 16-bit length, FF 00. 0xFFFE takes FF,
    // then FF FF, then a 32-bit length, FE FF 00 00. Prefixes with zero bytes need an explicit
    // size, or the string would end at the first zero.
    const std::string expected = Long(1) + Long(0) + Long(4) + RuleBytes(0, 1, std::string("\x00", 1), "") +
                                 RuleBytes(1, 0, "\xFE", std::string(254, 'a')) +
                                 RuleBytes(0, 0, std::string("\xFF\xFF\x00", 3), std::string(255, 'b')) +
                                 RuleBytes(1, 1, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7),
                                           std::string(0xFFFE, 'c'));
    EXPECT_TRUE(expected == ReadFileBytes(Path()));
    EXPECT_FALSE(testsupport::FileExistsAt(Path() + ".tmp"));

    CRadioTitleFilter again;
    again.Load(Path());
    EXPECT_FALSE(again.m_bEnabled);
    ASSERT_EQ(4u, again.m_Rules.size());
    EXPECT_EQ(std::string(0xFFFE, 'c'), again.m_Rules[3].strText.str());
}

TEST_F(TitleFilterTest, BrokenFilesLoadAsAnEmptyListOnOrOff)
{
    const std::string good = Long(1) + Long(1) + Long(1) + RuleBytes(0, 0, "\x02", "ok");
    // Any failed check turns the filter off, whatever the flag in the file says; the well-formed
    // archive without rules keeps its flag. The overlong string announces 0x7FFFFFF0 characters
    // (F0 FF FF 7F) and none follow.
    const struct
    {
        const char* name;
        std::string bytes;
        BOOL enabled;
    } cases[] = {
        {"empty file", "", FALSE},
        {"cut in a rule", good.substr(0, good.size() - 1), FALSE},
        {"count beyond the rules", Long(1) + Long(1) + Long(3) + RuleBytes(0, 0, "\x02", "ok"), FALSE},
        {"string length beyond the file",
         Long(1) + Long(1) + Long(1) + RuleBytes(0, 0, "\xFF\xFF\xFF\xF0\xFF\xFF\x7F", ""), FALSE},
        {"other version", Long(2) + Long(1) + Long(0), FALSE},
        {"enabled flag 2", Long(1) + Long(2) + Long(0), FALSE},
        {"negate flag 2", Long(1) + Long(1) + Long(1) + RuleBytes(2, 0, "\x02", "ok"), FALSE},
        {"field 2", Long(1) + Long(1) + Long(1) + RuleBytes(0, 2, "\x02", "ok"), FALSE},
        {"negative count", Long(1) + Long(1) + Long(-1), FALSE},
        {"bytes after the rules", good + "x", FALSE},
        {"no rules, on", Long(1) + Long(1) + Long(0), TRUE},
    };
    for (const auto& c : cases) {
        WriteFileBytes(Path(), c.bytes);
        CRadioTitleFilter filter;
        // A rule from before shows that Load also clears the list when it fails, so old rules
        // cannot pass for loaded ones.
        filter.m_Rules = {Rule(0, 0, "stale")};
        filter.Load(Path());
        EXPECT_TRUE(filter.m_Rules.empty()) << c.name;
        EXPECT_EQ(c.enabled, filter.m_bEnabled) << c.name;
        // An enabled filter without rules also reads "Off", since there is nothing for it to
        // filter.
        EXPECT_STREQ("Off", filter.FilterDescription()) << c.name;
    }

    CRadioTitleFilter missing;
    // Set to FALSE to show that a missing file turns the filter on. An empty file, by contrast,
    // counts as broken and turns it off.
    missing.m_bEnabled = FALSE;
    missing.Load(m_folder / "none.wrf");
    EXPECT_TRUE(missing.m_Rules.empty());
    EXPECT_TRUE(missing.m_bEnabled);
}

TEST_F(TitleFilterTest, FailedSaveKeepsTheOldFileAndDoesNotThrow)
{
    WriteFileBytes(Path(), "old");
    // The folder takes the name of the temporary file, so Save fails before it can replace the old
    // content.
    ASSERT_TRUE(CreateDirectoryA(Path() + ".tmp", nullptr));
    CRadioTitleFilter filter;
    filter.m_Rules = {Rule(0, 0, "x")};
    EXPECT_EQ(E_FAIL, filter.Save(Path()));
    EXPECT_EQ("old", ReadFileBytes(Path()));
    EXPECT_EQ(E_FAIL, filter.Save(m_folder / "missing\\Filter.wrf"));
}

TEST_F(TitleFilterTest, AFileThatCannotBeCreatedFailsWithoutThrowing)
{
    const CString folderInPlace = m_folder / "folder\\Filter.wrf";
    ASSERT_TRUE(CreateDirectoryA(m_folder / "folder", nullptr));
    ASSERT_TRUE(CreateDirectoryA(folderInPlace, nullptr));
    const CString readOnly = m_folder / "readonly.wrf";
    WriteFileBytes(readOnly, "old");
    ASSERT_TRUE(SetFileAttributesA(readOnly, FILE_ATTRIBUTE_READONLY));
    const CString missing = m_folder / "missing\\deeper\\Filter.wrf";

    CRadioTitleFilter filter;
    filter.m_Rules = {Rule(0, 0, "x")};
    for (const CString& path : {folderInPlace, readOnly, missing}) {
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = filter.Save(path)) << path;
        EXPECT_EQ(E_FAIL, hr) << path;
        // Whatever stage the save fails at, no temporary file may be left beside the target.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path + ".tmp")) << path;
    }
    EXPECT_NE(0u, GetFileAttributesA(folderInPlace) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ("old", ReadFileBytes(readOnly));
    // Windows does not delete a read-only file, so the attribute has to go before the folder is
    // cleaned up.
    SetFileAttributesA(readOnly, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TitleFilterTest, RulesReachTheDriverAfterAReset)
{
    CRadioTitleFilter filter;
    filter.m_Rules = {Rule(0, 0, "x"), Rule(1, 1, "y")};
    RecordingDriver driver;
    filter.ApplyFilterToDriver(&driver);
    // The first call, with field 0 and an empty text, is the reset. Rules follow with their field
    // as a character, '1' for field 0 and '2' for field 1, so none can be mistaken for the reset.
    EXPECT_EQ((std::vector<RecordingDriver::Call>{{0, "", 1}, {'1', "x", 0}, {'2', "y", 1}}), driver.calls);
    EXPECT_STREQ("Artist Contains 'x' ; Title Does Not Contain 'y'", filter.FilterDescription());

    // Applying again, as a recording does on a playing station, leaves the driver with the rules once.
    filter.m_Rules.pop_back();
    driver.calls.clear();
    filter.ApplyFilterToDriver(&driver);
    EXPECT_EQ((std::vector<RecordingDriver::Call>{{0, "", 1}, {'1', "x", 0}}), driver.calls);

    filter.m_bEnabled = FALSE;
    driver.calls.clear();
    filter.ApplyFilterToDriver(&driver);
    // A disabled filter still sends the reset, because the driver would otherwise go on using the
    // rules it was given before.
    EXPECT_EQ((std::vector<RecordingDriver::Call>{{0, "", 1}}), driver.calls);
    EXPECT_STREQ("Off", filter.FilterDescription());

    filter.m_bEnabled = TRUE;
    filter.m_Rules.clear();
    driver.calls.clear();
    filter.ApplyFilterToDriver(&driver);
    EXPECT_EQ((std::vector<RecordingDriver::Call>{{0, "", 1}}), driver.calls);

    // A null driver is accepted and ignored. The cast is needed because a bare nullptr gives the
    // template no driver type to deduce.
    filter.ApplyFilterToDriver(static_cast<RecordingDriver*>(nullptr));
}
