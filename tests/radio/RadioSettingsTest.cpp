/*
 * Exercises the radio form's settings against a private profile: Load fills the members from the
 * section "Settings", the destructor writes them back, and GetPathPattern reads PathNaming from
 * the profile anew at each call. PathNaming stands apart, since the destructor does not store it.
 */
#include "RadioSettings.h"

#include "RadioTestProfile.h"

#include <gtest/gtest.h>

using RadioSettingsTest = RadioProfileTest;

TEST_F(RadioSettingsTest, LoadGivesTheDefaultsOfAnEmptyProfile)
{
    CIRadioFormSettings settings;
    // Differs from the default 2048, so the check below proves that Load overwrites a member.
    settings.m_nBufferSize = 1;
    settings.Load();
    EXPECT_EQ(1, settings.m_nStartWithLastSettings);
    EXPECT_EQ(0, settings.m_nOverwriteFiles);
    EXPECT_EQ(0, settings.m_nCompleteFileRecording);
    EXPECT_EQ(2048, settings.m_nBufferSize);
    EXPECT_EQ(5000, settings.m_nOffsetPreviousTrack);
    EXPECT_EQ(5000, settings.m_nOffsetNextTrack);
    EXPECT_STREQ("", settings.m_strSelectedURL);
    EXPECT_EQ(0, settings.m_nPathNaming);
    EXPECT_EQ(48, settings.m_nDSBuffSizeInSamples);
    EXPECT_EQ(2048, settings.m_nRepositoryBuffSizeInBytes);
    EXPECT_EQ(2048, settings.m_nAddBufferSize);
}

TEST_F(RadioSettingsTest, ValuesGoBackOnDestructionExceptPathNaming)
{
    {
        // The inner scope ends the object's life, and with it writes the values, before the
        // profile is read.
        CIRadioFormSettings settings;
        settings.Load();
        settings.m_nOverwriteFiles = 1;
        settings.m_nOffsetNextTrack = 250;
        settings.m_strSelectedURL = "http://a/";
        settings.m_nPathNaming = 3;
    }
    EXPECT_FALSE(SettingExists("PathNaming"));
    // The fallback 9 matches no expected value, so a missing entry fails the check.
    EXPECT_EQ(1u, m_app.GetProfileInt("Settings", "OverwriteFiles", 9));
    EXPECT_EQ(250u, m_app.GetProfileInt("Settings", "OffsetNextTrack", 9));
    EXPECT_EQ(2048u, m_app.GetProfileInt("Settings", "AddBufferSize", 9));
    EXPECT_STREQ("http://a/", m_app.GetProfileString("Settings", "SelectedURL"));

    CIRadioFormSettings again;
    again.Load();
    EXPECT_EQ(1, again.m_nOverwriteFiles);
    EXPECT_EQ(250, again.m_nOffsetNextTrack);
    EXPECT_STREQ("http://a/", again.m_strSelectedURL);
}

TEST_F(RadioSettingsTest, PathPatternFollowsPathNaming)
{
    CIRadioFormSettings settings;
    settings.Load();
    EXPECT_EQ(0, settings.m_nPathNaming);
    EXPECT_STREQ("%1\\%2", settings.GetPathPattern());
    // With no stored value Load gave 0, but GetPathPattern falls back to 1 and updates the member.
    EXPECT_EQ(1, settings.m_nPathNaming);

    const struct
    {
        int naming;
        // Numbers outside 0 to 3 get the pattern of 1, yet the member keeps the raw number, such
        // as 5.
        const char* pattern;
    } cases[] = {{0, "%1 - %2"}, {1, "%1\\%2"}, {2, "%S\\%1 - %2"}, {3, "%S\\%1\\%2"}, {5, "%1\\%2"}, {-1, "%1\\%2"}};
    for (const auto& c : cases) {
        m_app.WriteProfileInt("Settings", "PathNaming", c.naming);
        EXPECT_STREQ(c.pattern, settings.GetPathPattern()) << c.naming;
        EXPECT_EQ(c.naming, settings.m_nPathNaming);
    }
}
