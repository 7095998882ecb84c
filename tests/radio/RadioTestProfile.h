// An application object whose profile lives under a registry key of its own,
// removed when the test ends.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

class RadioProfileTest : public testing::Test
{
protected:
    RadioProfileTest();
    ~RadioProfileTest() override;

    // HKEY_CURRENT_USER path of the profile's section "Settings".
    CString SettingsKey() const { return m_strAppKey + "\\Settings"; }
    // Whether the value exists in the registry.
    bool SettingExists(LPCSTR name) const;

    CWinApp m_app;
    CString m_strCompany;
    CString m_strAppKey;
};
