/*
 * Gives a test its own registry key, named from process id and tick count, and deletes the whole
 * tree afterwards.
 */
#include "RadioTestProfile.h"

#include <shlwapi.h>

RadioProfileTest::RadioProfileTest() : m_app("Bravik Radio Test")
{
    m_strCompany.Format("BravikRadioTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    m_app.SetRegistryKey(m_strCompany);
    m_strAppKey = "Software\\" + m_strCompany + "\\Bravik Radio Test";
}

RadioProfileTest::~RadioProfileTest()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

bool RadioProfileTest::SettingExists(LPCSTR name) const
{
    // Type, data and size are null because only presence matters.
    return RegGetValueA(HKEY_CURRENT_USER, SettingsKey(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
