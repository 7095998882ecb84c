// What the general settings page shows: the bandwidth entry of a number,
// the pregap's range and the music folder in the path-naming texts.
#include "GeneralSettingsChoices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The match is exact: 1544 finds its entry, while 1500 is not rounded to it and falls to the
// custom entry, as do zero and negative numbers.
TEST(GeneralSettingsChoices, ABandwidthSelectsItsEntryElseCustom)
{
    struct Case
    {
        int nKbps;
        const char* text;  // null: "Custom"
    } cases[] = {
        {1544, "T1 (1.544 Mbit)"},
        {56, "Modem (56 Kbit)"},
        {44000, "T3+ (44 Mbit)"},
        {1000, "DSL (1000 Kbit)"},
        {1500, nullptr},
        {0, nullptr},
        {-64, nullptr},
    };
    for (const Case& c : cases) {
        const int nChoice = FindBandwidthChoice(c.nKbps);
        // The index is checked before it is used on the table below.
        ASSERT_GE(nChoice, 0);
        ASSERT_LE(nChoice, kCustomBandwidthChoice);
        if (c.text == nullptr) {
            EXPECT_EQ(kCustomBandwidthChoice, nChoice) << c.nKbps;
        } else {
            // Only the custom entry may lack a text, so a null here means that a listed bandwidth
            // was not found.
            ASSERT_NE(nullptr, g_BandwidthChoices[nChoice].lpszText) << c.nKbps;
            EXPECT_STREQ(c.text, g_BandwidthChoices[nChoice].lpszText);
            EXPECT_EQ(c.nKbps, g_BandwidthChoices[nChoice].nKbps);
        }
    }
    EXPECT_EQ(0, g_BandwidthChoices[kCustomBandwidthChoice].nKbps);
}

// Leading digits count and the rest is ignored, so "12s" gives 12 and "abc" gives 0. The number is
// then limited: 150 becomes 99 and -3 becomes 0.
TEST(GeneralSettingsChoices, ThePregapIsANumberFrom0To99)
{
    const struct
    {
        const char* text;
        int nPregap;
    } cases[] = {{"150", 99}, {"100", 99}, {"99", 99}, {"-3", 0}, {"abc", 0}, {"", 0}, {"7", 7}, {"12s", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nPregap, ClampPregap(c.text)) << c.text;
}

// Only a path with a drive and at least two parts is shortened. A trailing backslash counts as an
// empty last part, so "C:\A\B\" keeps just "B\". Network paths and paths without a drive stay as
// they are.
TEST(GeneralSettingsChoices, AMusicFolderIsShortenedToItsLastTwoParts)
{
    const struct
    {
        const char* path;
        const char* shown;
    } cases[] = {
        {"C:\\A\\B\\C", "...\\B\\C"},
        {"C:\\Users\\me\\Music\\Radio", "...\\Music\\Radio"},
        {"C:\\A\\B", "...\\A\\B"},
        {"C:\\A\\B\\", "...\\B\\"},
        {"C:\\Music", "C:\\Music"},
        {"C:\\", "C:\\"},
        {"\\\\server\\share\\music", "\\\\server\\share\\music"},
        {"\\Music\\Radio", "\\Music\\Radio"},
        {"Music", "Music"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.shown), std::string(ShortenMusicFolder(c.path))) << c.path;
}

}  // namespace
