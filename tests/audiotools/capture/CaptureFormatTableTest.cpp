// The output formats by list row, the extension rule of the output name and
// the preset names.
#include <CaptureFormatTable.h>

#include <gtest/gtest.h>

TEST(CaptureFormatTable, EachRowNamesItsStringExtensionAndFileType)
{
    // The rows are positions in the format list. The string ids don't run with them: Ogg in row 2
    // has 2368 and WMA in row 3 has 2367.
    const struct
    {
        int index;
        UINT name;
        const char* extension;
        FormatTypeConstants type;
    } rows[] = {
        {0, 2365, ".wav", FORMAT_DEFAULT},
        {1, 2366, ".mp3", FORMAT_MP3},
        {2, 2368, ".ogg", FORMAT_OGG},
        {3, 2367, ".wma", FORMAT_WMA},
    };
    for (const auto& row : rows) {
        const CaptureFormat& format = GetCaptureFormat(row.index);
        EXPECT_EQ(format.nNameId, row.name) << row.index;
        EXPECT_STREQ(format.lpszExtension, row.extension) << row.index;
        EXPECT_EQ(format.fileType, row.type) << row.index;
    }
}

TEST(CaptureFormatTable, ReplacesOnlyTheExtensionOfTheLastPathElement)
{
    // Only a dot after the last backslash starts an extension, so the one in My.Music stays and
    // .wav is appended. Of several dots the last counts: take.two.ogg becomes take.two.wav.
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Music\\NewFile", "C:\\Music\\NewFile.wav"},
        {"C:\\Music\\NewFile.mp3", "C:\\Music\\NewFile.wav"},
        {"C:\\My.Music\\NewFile", "C:\\My.Music\\NewFile.wav"},
        {"C:\\Music\\take.two.ogg", "C:\\Music\\take.two.wav"},
        {"NewFile", "NewFile.wav"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ReplaceCaptureExtension(c.path, ".wav").GetString(), c.expected) << c.path;
}

TEST(CaptureFormatTable, PresetNamesFollowTheirOwnOrder)
{
    // The ids can't be computed from the preset alone: 2 and 3 give 2364 and 2363, while the cases
    // from 4 to 19 equal 2367 plus the preset. The preset -1 has a name of its own; -2 and 20 lie
    // outside and give 0.
    const struct
    {
        int preset;
        UINT name;
    } cases[] = {{-1, 2392}, {0, 2369},  {1, 2370},  {2, 2364},  {3, 2363}, {4, 2371},
                 {5, 2372},  {10, 2377}, {11, 2378}, {19, 2386}, {20, 0},   {-2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetCaptureVisualizationNameId(c.preset), c.name) << c.preset;
}
