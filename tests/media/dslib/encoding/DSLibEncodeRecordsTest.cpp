/*
 * Checks the list of encoder entries, looked up by position or by id, and the result and status
 * records of an encoding, including how long texts are cut.
 */
#include "DSLibEncodeRecords.h"
#include "DSLibEncoderEntry.h"

#include <gtest/gtest.h>

#include <string>

TEST(DSLibEncoderEntry, ListsEntriesByIndexAndId)
{
    DSLibEncoderEntryList list;
    DSLibAddEncoderEntry(list, nullptr, 0, "File source", 0);
    // The name field keeps 79 of the 100 characters. The null class id of the entry before reads
    // back as GUID_NULL.
    DSLibAddEncoderEntry(list, &GUID_NULL, 6, std::string(100, 'n').c_str(), 9);

    DSLibEncoderEntry entry;
    ASSERT_EQ(S_OK, DSLibGetEncoderEntry(list, 0, &entry));
    EXPECT_EQ(0, entry.id);
    EXPECT_STREQ("File source", entry.name);
    EXPECT_EQ(GUID_NULL, entry.clsid);
    ASSERT_EQ(S_OK, DSLibGetEncoderEntry(list, 1, &entry));
    EXPECT_EQ(std::string(79, 'n'), entry.name);
    EXPECT_EQ(9, entry.value);
    EXPECT_EQ(E_FAIL, DSLibGetEncoderEntry(list, 2, &entry));
    EXPECT_EQ(E_FAIL, DSLibGetEncoderEntry(list, -1, &entry));
    EXPECT_EQ(E_POINTER, DSLibGetEncoderEntry(list, 0, nullptr));

    EXPECT_EQ(S_OK, DSLibHasEncoderEntry(list, 6));
    EXPECT_EQ(E_FAIL, DSLibHasEncoderEntry(list, 5));
    // An unset entry has the id -1 itself, so this lookup may not be taken for a match.
    EXPECT_EQ(E_FAIL, DSLibHasEncoderEntry(list, -1)) << "a negative id never matches";
    EXPECT_EQ(-1, DSLibEncoderEntry().id);
}

TEST(DSLibEncodeRecords, StartUnsetAndKeepAShortStatusText)
{
    DSLibEncodeResult result;
    EXPECT_EQ(-1, result.completionCode);
    EXPECT_EQ(-1, result.elapsedSeconds);

    DSLibEncodeStatus status;
    EXPECT_EQ(GUID_NULL, status.timeFormat);
    SetStatusText(status, "Writing");
    EXPECT_EQ("Writing", status.statusText);
    // 400 characters are cut to 259, and null below empties the text.
    SetStatusText(status, std::string(400, 's').c_str());
    EXPECT_EQ(259u, status.statusText.size());
    SetStatusText(status, nullptr);
    EXPECT_TRUE(status.statusText.empty());
}
