/*
 * Checks how a format row and a quality level are turned into encoder settings by
 * ComputeAudioFormat. One test walks a table of accepted pairs and compares the fields of the
 * result, the other passes pairs outside that table and requires a format filled earlier to stay
 * as it was. Neither needs a disc, a converter or a page.
 */
#include <gtest/gtest.h>

#include "DSLibDvdAudioEncoder.h"
#include "ConvertDVD/DvdAudioFormat.h"

namespace {

// One accepted pair of row and level with the format it must give.
struct FormatCase
{
    LONG row;
    int level;
    GUID id;
    LONG channels;
    LONG sampleRate;
    LONG bitrate;
    bool vbr;
    LONG vbrQuality;
};

const GUID kMp3 = DSLIB_DVD_AUDIO_MP3;
const GUID kOgg = DSLIB_DVD_AUDIO_OGG_VORBIS;
const GUID kWma = DSLIB_DVD_AUDIO_WMA;
const GUID kWav = DSLIB_DVD_AUDIO_WAV;

// Rows 0 to 5 take levels 0 to 4 and row 6 only 0 and 1, so there are 32 cases. An odd row has the
// codec of the even row before it plus a VBR quality of (level + 1) * 200, so level 3 gives 800.
// Level 0 of the odd rows has quality 200 but VBR off.
const FormatCase kFormats[] = {
    {0, 0, kMp3, 1, 8000, 8, false, 0},     {0, 1, kMp3, 2, 32000, 96, false, 0},
    {0, 2, kMp3, 2, 44100, 128, false, 0},  {0, 3, kMp3, 2, 44100, 192, false, 0},
    {0, 4, kMp3, 2, 48000, 256, false, 0},  {1, 0, kMp3, 1, 8000, 8, false, 200},
    {1, 1, kMp3, 2, 32000, 96, true, 400},  {1, 2, kMp3, 2, 44100, 128, true, 600},
    {1, 3, kMp3, 2, 44100, 192, true, 800}, {1, 4, kMp3, 2, 48000, 256, true, 1000},
    {2, 0, kOgg, 1, 8000, 8, false, 0},     {2, 1, kOgg, 2, 32000, 64, false, 0},
    {2, 2, kOgg, 2, 44100, 96, false, 0},   {2, 3, kOgg, 2, 44100, 160, false, 0},
    {2, 4, kOgg, 2, 48000, 224, false, 0},  {3, 0, kOgg, 1, 8000, 8, false, 200},
    {3, 1, kOgg, 2, 32000, 64, true, 400},  {3, 2, kOgg, 2, 44100, 96, true, 600},
    {3, 3, kOgg, 2, 44100, 160, true, 800}, {3, 4, kOgg, 2, 48000, 224, true, 1000},
    {4, 0, kWma, 1, 8000, 8, false, 0},     {4, 1, kWma, 2, 32000, 32, false, 0},
    {4, 2, kWma, 2, 44100, 64, false, 0},   {4, 3, kWma, 2, 44100, 96, false, 0},
    {4, 4, kWma, 2, 48000, 192, false, 0},  {5, 0, kWma, 1, 8000, 8, false, 200},
    {5, 1, kWma, 2, 44100, 32, true, 400},  {5, 2, kWma, 2, 44100, 64, true, 600},
    {5, 3, kWma, 2, 44100, 96, true, 800},  {5, 4, kWma, 2, 48000, 192, true, 1000},
    {6, 0, kWav, 2, 44100, 0, false, 0},    {6, 1, kWav, 2, 48000, 0, false, 0},
};

}  // namespace

TEST(DvdAudioFormat, EveryRowAndLevel)
{
    for (const FormatCase& test : kFormats) {
        SCOPED_TRACE(testing::Message() << "row " << test.row << " level " << test.level);
        DvdAudioFormat format;
        format.vbr = !test.vbr;  // stale values must be overwritten
        format.vbrQuality = 12345;
        ASSERT_TRUE(ComputeAudioFormat(test.row, test.level, format));
        EXPECT_TRUE(IsEqualGUID(test.id, format.formatId));
        EXPECT_EQ(test.channels, format.channels);
        EXPECT_EQ(test.sampleRate, format.sampleRate);
        EXPECT_EQ(test.bitrate, format.bitrate);
        EXPECT_EQ(test.vbr, format.vbr);
        EXPECT_EQ(test.vbrQuality, format.vbrQuality);
    }
}

TEST(DvdAudioFormat, RowsAndLevelsOutsideTheTableLeaveTheFormat)
{
    // Row 6 has two levels, so level 2 fails there though other rows accept it. 0x10000 would pass
    // as row 0 if the row were cut to 16 bits.
    const std::pair<LONG, int> outside[] = {{-1, 2}, {7, 2}, {0x10000, 0}, {6, 2}, {0, 5}, {3, -1}};
    for (const auto& [row, level] : outside) {
        SCOPED_TRACE(testing::Message() << "row " << row << " level " << level);
        DvdAudioFormat format;
        // Fills the format with row 3, level 4, so a write by the failing call below would show.
        ASSERT_TRUE(ComputeAudioFormat(3, 4, format));
        EXPECT_FALSE(ComputeAudioFormat(row, level, format));
        EXPECT_TRUE(IsEqualGUID(kOgg, format.formatId));
        EXPECT_EQ(48000, format.sampleRate);
        EXPECT_EQ(224, format.bitrate);
        EXPECT_TRUE(format.vbr);
        EXPECT_EQ(1000, format.vbrQuality);
    }
}
