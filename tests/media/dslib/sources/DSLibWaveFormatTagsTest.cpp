/*
 * Checks the table of wave format tags and the search that returns a row index into it. A tag that
 * is not found gives row 0, named "UNKNOWN", so callers can index the table with the answer
 * directly.
 */
#include "DSLibWaveFormatTags.h"

#include <gtest/gtest.h>

#include <string>

TEST(DSLibWaveFormatTags, NamesATagByItsFirstRow)
{
    struct Case
    {
        // The number of rows to search. With 2 the row of 0x0055 is not reached; 1000 is more than
        // the table has, and the answer must still lie inside it.
        int count;
        DWORD tag;
        const char* name;
    };
    const Case cases[] = {
        {152, 0x0055, "MPEGLAYER3"}, {152, 0x0001, "PCM"},          {152, 0x0011, "DVI_ADPCM"},  {152, 0x0161, "WMA"},
        {152, 0x0162, "WMA Pro"},    {152, 0x1609, "MPEG RAW AAC"}, {152, 0x6771, "OGG Vorbis"}, {152, 0xA106, "AAC"},
        {152, 0x1234, "UNKNOWN"},    {152, 0xFFFFFFFF, "UNKNOWN"},  {2, 0x0055, "UNKNOWN"},      {1000, 0x2000, "DVM"},
    };
    for (const Case& c : cases) {
        const int row = DSLibFindWaveFormatTag(c.count, c.tag);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, DSLIB_WAVE_FORMAT_TAG_COUNT);
        EXPECT_STREQ(c.name, DSLibWaveFormatTags[row].name) << std::hex << c.tag;
    }
    EXPECT_EQ(0, DSLibFindWaveFormatTag(152, 0x1234));
    EXPECT_EQ(11, DSLibFindWaveFormatTag(152, 0x0011));
    EXPECT_STREQ("IMA_ADPCM", DSLibWaveFormatTags[12].name) << "shares the tag and comes second";
}

TEST(DSLibWaveFormatTags, HasItsRowsInOrder)
{
    ASSERT_EQ(152, DSLIB_WAVE_FORMAT_TAG_COUNT);
    EXPECT_EQ(0u, DSLibWaveFormatTags[0].tag);
    EXPECT_STREQ("UNKNOWN", DSLibWaveFormatTags[0].name);
    EXPECT_EQ(0xFFFFFFFFu, DSLibWaveFormatTags[151].tag);
    EXPECT_STREQ("UNKNOWN", DSLibWaveFormatTags[151].name);
    // Equal neighbours are allowed, because rows 11 and 12 share the tag 0x0011.
    for (int i = 1; i < DSLIB_WAVE_FORMAT_TAG_COUNT; ++i)
        EXPECT_LE(DSLibWaveFormatTags[i - 1].tag, DSLibWaveFormatTags[i].tag) << "row " << i;
}
