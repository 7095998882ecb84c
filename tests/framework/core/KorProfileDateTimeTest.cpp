// Dates and times kept as profile strings of the application.
#include "CoreTestApp.h"
#include "KorProfileDateTime.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// Gives the application a registry profile of its own, removed afterwards.
class ProfileDateTime : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedKey = theApp.m_pszRegistryKey;
        m_savedProfile = theApp.m_pszProfileName;
        // The process number keeps test runs at the same time out of each other's registry keys.
        m_company.Format("BravikTests-Profile-%lu", GetCurrentProcessId());
        // Copied with _strdup because the application holds plain pointers; TearDown releases the
        // copies with free.
        theApp.m_pszRegistryKey = _strdup(m_company);
        theApp.m_pszProfileName = _strdup("Dates");
    }
    void TearDown() override
    {
        // Removes the key with all its sections, so nothing stays in the user's registry.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\" + m_company);
        free(const_cast<char*>(theApp.m_pszRegistryKey));
        free(const_cast<char*>(theApp.m_pszProfileName));
        // The saved pointers themselves go back, so the application again holds the strings it had
        // before SetUp.
        theApp.m_pszRegistryKey = m_savedKey;
        theApp.m_pszProfileName = m_savedProfile;
    }

    LPCSTR m_savedKey = nullptr;
    LPCSTR m_savedProfile = nullptr;
    CString m_company;
};

TEST_F(ProfileDateTime, AWrittenValueIsReadBack)
{
    COleDateTime value(2025, 11, 3, 21, 15, 30);
    ASSERT_TRUE(KorWriteProfileDateTime("Schedule", "Start", value));
    // The value is stored as the text of Format(), which holds whole seconds; the sample has no
    // fractions to lose.
    EXPECT_EQ(value.Format(), theApp.GetProfileString("Schedule", "Start"));
    // The default differs from the written value, so falling back to it would fail the test.
    COleDateTime read = KorGetProfileDateTime("Schedule", "Start", COleDateTime(2000, 1, 1, 0, 0, 0));
    EXPECT_EQ(value, read);
}

TEST_F(ProfileDateTime, AMissingEmptyOrUnreadableValueGivesTheDefault)
{
    // An unusual date with a different number in each field, so a partly parsed value could not
    // pass for the default.
    COleDateTime fallback(2001, 2, 3, 4, 5, 6);
    EXPECT_EQ(fallback, KorGetProfileDateTime("Schedule", "Missing", fallback));
    theApp.WriteProfileString("Schedule", "Empty", "");
    EXPECT_EQ(fallback, KorGetProfileDateTime("Schedule", "Empty", fallback));
    theApp.WriteProfileString("Schedule", "Garbage", "next tuesday-ish");
    EXPECT_EQ(fallback, KorGetProfileDateTime("Schedule", "Garbage", fallback));
}

}  // namespace
