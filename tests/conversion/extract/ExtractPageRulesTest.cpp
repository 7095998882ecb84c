/*
 * Checks the extraction page's rules as plain functions, without a window, a disc or an encoder.
 * Most tests run a table of inputs and expected results through one rule and print the input on
 * failure. Where a rule asks about drives, a fake supplies the answers, so the results do not
 * depend on the machine's own drives. The expected numbers and texts are written out in full, so a
 * change of a rule shows up here as a changed row.
 */
#include "ConvertDVD/ConvertInfoOld.h"
#include "ConvertDVD/ExtractPageResource.h"
#include "ConvertDVD/ExtractPageRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drive E is a CD-ROM drive labelled "Abbey_Road".
class FakeDrives : public ExtractDriveFacts
{
public:
    // Both cases of the letter count, which the "e:\anything" row below relies on.
    bool IsCdRomDrive(char letter) const override { return letter == 'E' || letter == 'e'; }
    CString VolumeLabel(char letter) const override { return IsCdRomDrive(letter) ? "Abbey_Road" : ""; }
};

// Trailing backslashes are dropped before VIDEO_TS is added. A path whose last folder is VIDEO_TS
// in any case comes back untouched, even with its closing backslash.
TEST(ExtractPageRules, TheReadingPathEndsWithVideoTsOnce)
{
    const struct
    {
        LPCSTR source;
        LPCSTR reading;
    } cases[] = {
        {"D:\\Movie", "D:\\Movie\\VIDEO_TS"},
        {"D:\\Movie\\\\", "D:\\Movie\\VIDEO_TS"},
        {"D:\\", "D:\\VIDEO_TS"},
        {"D:\\Movie\\VIDEO_TS", "D:\\Movie\\VIDEO_TS"},
        {"D:\\Movie\\video_ts\\", "D:\\Movie\\video_ts\\"},
        {"C:\\x\\Video_Ts", "C:\\x\\Video_Ts"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.reading, ExtractReadingPath(c.source)) << c.source;
}

// The name is the folder above VIDEO_TS or AUDIO_TS, or else the last folder, in lower case. On a
// CD-ROM drive the label wins over any folder. With no folder to name, as in "D:\VIDEO_TS", the
// result is empty.
TEST(ExtractPageRules, TheDiscNameComesFromTheFolderOrTheCdLabel)
{
    const FakeDrives drives;
    const struct
    {
        LPCSTR reading;
        LPCSTR name;
    } cases[] = {
        {"C:\\Movies\\Holiday\\VIDEO_TS", "holiday"},
        {"C:\\Movies\\Holiday\\VIDEO_TS\\", "holiday"},
        {"C:\\Music\\Album\\AUDIO_TS", "album"},
        {"D:\\VIDEO_TS", ""},
        {"C:\\Plain Folder", "plain folder"},
        {"E:\\VIDEO_TS", "abbey_road"},
        {"e:\\anything", "abbey_road"},
        {"", ""},
        {"NoBackslash", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, ExtractDiscName(c.reading, drives)) << c.reading;
}

TEST(ExtractPageRules, OnlyANamedFolderOffACdRomDriveIsWritable)
{
    const FakeDrives drives;
    EXPECT_TRUE(ExtractIsWritableDestination("C:\\Music", drives));
    EXPECT_FALSE(ExtractIsWritableDestination("", drives));
    EXPECT_FALSE(ExtractIsWritableDestination("E:\\Rips", drives));
}

// Writes each row as "textId=data ", so one comparison covers ids, values and order.
std::string RowsText(const std::vector<ExtractFormatRow>& rows)
{
    std::string text;
    for (const ExtractFormatRow& row : rows)
        text += std::to_string(row.textId) + "=" + std::to_string(row.data) + " ";
    return text;
}

// The first flag alone adds only row 0 in front; the second adds rows 0 and 1, and the first then
// changes nothing more.
TEST(ExtractPageRules, TheFormatListOffersMp3OnlyWithAnEncoder)
{
    const std::string always = "2412=2 2413=3 2414=4 2415=5 2416=6 ";
    EXPECT_EQ(always, RowsText(ExtractFormatRows(false, false)));
    EXPECT_EQ("2427=0 " + always, RowsText(ExtractFormatRows(true, false)));
    EXPECT_EQ("2427=0 2411=1 " + always, RowsText(ExtractFormatRows(false, true)));
    EXPECT_EQ("2427=0 2411=1 " + always, RowsText(ExtractFormatRows(true, true)));
}

// The second argument is the number of rows: with 5 rows the last valid index is 4, so 5 falls
// back to 0 just as -1 does.
TEST(ExtractPageRules, AStoredRowOutsideTheListSelectsTheFirst)
{
    EXPECT_EQ(3, ExtractSelectedRow(3, 5));
    EXPECT_EQ(0, ExtractSelectedRow(5, 5));
    EXPECT_EQ(0, ExtractSelectedRow(9, 7));
    EXPECT_EQ(0, ExtractSelectedRow(-1, 7));
}

// The range is looked up by format and the level is then pulled to its nearer end. WAV has levels
// 0 to 1, so 3 becomes 1; variable WMA starts at 1, so 0 becomes 1.
TEST(ExtractPageRules, TheSliderRangeFollowsTheFormat)
{
    const struct
    {
        int data;
        int level;
        int low, high, clamped;
    } cases[] = {
        {EXTRACT_WAV, 3, 0, 1, 1},     {EXTRACT_WAV, 0, 0, 1, 0}, {EXTRACT_WMA_VBR, 0, 1, 4, 1},
        {EXTRACT_WMA_VBR, 4, 1, 4, 4}, {EXTRACT_MP3, 4, 0, 4, 4}, {EXTRACT_OGG_VBR, 0, 0, 4, 0},
        {EXTRACT_WMA, 9, 0, 4, 4},
    };
    for (const auto& c : cases) {
        const ExtractQualityRange range = ExtractQualityRangeFor(c.data);
        EXPECT_EQ(c.low, range.low) << c.data;
        EXPECT_EQ(c.high, range.high) << c.data;
        EXPECT_EQ(c.clamped, ExtractClampQuality(c.level, range)) << c.data << " at " << c.level;
    }
}

// The rate is cut to whole kHz, 44100 giving 44. WAV has names of its own for its two levels, so
// level 0 is "CD quality" there but "Phone quality" for MP3, and it shows no bitrate. The last
// flag puts "avg." before the bitrate.
TEST(ExtractPageRules, QualityTextsNameTheLevelRateAndKind)
{
    const struct
    {
        int data, level, sampleRate, bitrate;
        bool vbr;
        LPCSTR text;
    } cases[] = {
        {EXTRACT_WAV, 0, 44100, 0, false, "CD quality: 44 kHz; Stereo"},
        {EXTRACT_WAV, 1, 48000, 0, false, "Archive quality: 48 kHz; Stereo"},
        {EXTRACT_MP3, 0, 8000, 8, false, "Phone quality: 8 kBit; 8 kHz; Mono"},
        {EXTRACT_OGG, 1, 32000, 64, false, "Radio quality: 64 kBit; 32 kHz; Stereo"},
        {EXTRACT_MP3_VBR, 2, 44100, 128, true, "CD quality: avg. 128 kBit; 44 kHz; Stereo"},
        {EXTRACT_WMA, 3, 44100, 96, false, "High quality: 96 kBit; 44 kHz; Stereo"},
        {EXTRACT_OGG_VBR, 4, 48000, 224, true, "Archive quality: avg. 224 kBit; 48 kHz; Stereo"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, ExtractQualityText(c.data, c.level, c.sampleRate, c.bitrate, c.vbr)) << c.text;
}

// Only the part of the main window beyond 800 pixels widens the row: 1024 adds 224, while 640 adds
// nothing and takes nothing away. A further 20 is added, or the last argument plus 30 when the
// flag is set.
TEST(ExtractPageRules, TheFormatRowWidensWithTheMainWindow)
{
    EXPECT_EQ(120, ExtractFormatRowWidth(100, 800, false, 50));
    EXPECT_EQ(100 + 224 + 20, ExtractFormatRowWidth(100, 1024, false, 50));
    EXPECT_EQ(100 + 224 + 50 + 30, ExtractFormatRowWidth(100, 1024, true, 50));
    EXPECT_EQ(120, ExtractFormatRowWidth(100, 640, false, 50));
}

TEST(ExtractPageRules, TheLongestTitleIsTheFirstOfEquals)
{
    std::vector<ConvertTitleInfo> titles;
    EXPECT_EQ(-1, ExtractLongestTitle(titles));
    // The value 30 stands at indexes 1 and 2, and the first must win. An empty list gives -1, so a
    // caller has to check before indexing.
    for (LONGLONG end : {10, 30, 30, 20}) {
        ConvertTitleInfo title;
        title.end = end;
        titles.push_back(title);
    }
    EXPECT_EQ(1, ExtractLongestTitle(titles));
}

}  // namespace
