/*
 * Checks which rows and fields the format panel shows for a chosen format, without creating its
 * controls. The layout function receives the choice and a function that names WMA profiles, and it
 * may correct the choice's profile, so tests look at both the layout and the choice afterwards. A
 * helper writes the rows as "text=value" for comparison.
 */
#include "AudioConvertRun.h"
#include "AudioFormatPanel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Profiles 1-2 and 4-6 share their texts.
CString ProfileText(int profile)
{
    // Profiles outside the table, such as 8, get "E" below, so the last profile has a text of its
    // own.
    static const std::map<int, LPCSTR> texts = {{1, "A"}, {2, "A"}, {3, "B"}, {4, "C"}, {5, "C"}, {6, "C"}, {7, "D"}};
    const auto found = texts.find(profile);
    return found != texts.end() ? found->second : "E";
}

std::string Rows(const AudioFormatLayout& layout)
{
    std::string text;
    for (const AudioFormatRow& row : layout.rows)
        text += std::string(row.text) + "=" + std::to_string(row.value) + " ";
    return text;
}

// Both options list profiles up to 8. The flag decides whether profiles with equal texts are
// merged, as on the page, or all listed, as in the dialog.
const AudioFormatPanelOptions kPage{8, true};
const AudioFormatPanelOptions kDialog{8, false};

}  // namespace

// Profiles 1 and 2 become A=1, and 4 to 6 become C=4. Profile 3 keeps a row of its own, so the
// choice stays as it was.
TEST(AudioFormatPanel, MergesProfilesOfTheSameTextIntoOneRowCarryingTheFirst)
{
    AudioFormatChoice choice;
    choice.format = AUDIO_CONVERT_WMA;
    choice.wmaProfile = 3;
    const AudioFormatLayout layout = AudioFormatLayoutFor(choice, kPage, &ProfileText);
    EXPECT_TRUE(layout.profiles);
    EXPECT_EQ("A=1 B=3 C=4 D=7 E=8 ", Rows(layout));
    EXPECT_EQ(3, choice.wmaProfile);
    EXPECT_FALSE(layout.showFrequency);
    EXPECT_FALSE(layout.showBitrate);
    EXPECT_FALSE(layout.showMinMax);
}

// Profile 5 has no row after merging. The choice then falls to 1, the first row of the whole list,
// and not to 4, the row that bears the same text.
TEST(AudioFormatPanel, AProfileMergedAwayBecomesTheFirstRowsProfile)
{
    AudioFormatChoice choice;
    choice.format = AUDIO_CONVERT_WMA;
    choice.wmaProfile = 5;
    AudioFormatLayoutFor(choice, kPage, &ProfileText);
    EXPECT_EQ(1, choice.wmaProfile);
}

TEST(AudioFormatPanel, TheDialogListsEveryProfileWithItsNumber)
{
    AudioFormatChoice choice;
    choice.format = AUDIO_CONVERT_WMA;
    choice.wmaProfile = 5;
    const AudioFormatLayout layout = AudioFormatLayoutFor(choice, kDialog, &ProfileText);
    EXPECT_EQ("A=1 A=2 B=3 C=4 C=5 C=6 D=7 E=8 ", Rows(layout));
    EXPECT_EQ(5, choice.wmaProfile);
}

// MP2 alone offers Joint Stereo, OGG alone shows the minimum and maximum, and WAV hides the
// bitrate. For MP3 the highest bitrate depends on the channels: 128 for mono, 320 for stereo; MP2
// keeps 320 even for mono.
TEST(AudioFormatPanel, ShowsTheRowsOfEachFormat)
{
    const struct
    {
        int format;
        int channels;
        LPCSTR rows;
        bool bitrate;
        bool minMax;
        int bitrateMaximum;
    } cases[] = {
        {AUDIO_CONVERT_MP2, 1, "Mono=1 Stereo=2 Joint Stereo=3 ", true, false, 320},
        {AUDIO_CONVERT_MP3, 2, "Mono=1 Stereo=2 ", true, false, 320},
        {AUDIO_CONVERT_MP3, 1, "Mono=1 Stereo=2 ", true, false, 128},
        {AUDIO_CONVERT_OGG, 1, "Mono=1 Stereo=2 ", true, true, 320},
        {AUDIO_CONVERT_WAV, 2, "Mono=1 Stereo=2 ", false, false, 320},
        {AUDIO_CONVERT_AAC, 2, "Mono=1 Stereo=2 ", true, false, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        AudioFormatChoice choice;
        choice.format = c.format;
        choice.channels = c.channels;
        const AudioFormatLayout layout = AudioFormatLayoutFor(choice, kPage, &ProfileText);
        EXPECT_FALSE(layout.profiles);
        EXPECT_EQ(c.rows, Rows(layout));
        EXPECT_TRUE(layout.showFrequency);
        EXPECT_EQ(c.bitrate, layout.showBitrate);
        EXPECT_EQ(c.minMax, layout.showMinMax);
        EXPECT_EQ(c.bitrateMaximum, layout.bitrateMaximum);
    }
}
