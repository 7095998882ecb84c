/*
 * Moves the radio page's values between CIRadioFormSettings and the application profile. One table
 * pairs integer members with their keys and defaults, so Load and Save walk the same list; the
 * selected URL and PathNaming are handled beside it. Load has to come before destruction, because
 * the destructor saves and would otherwise write the member defaults over the stored values.
 */
#include "RadioSettings.h"

#include "RadioProfileKeys.h"

#include <afxwin.h>

namespace {

// The integer settings with their keys and defaults; PathNaming is not among them.
struct IntSetting
{
    int CIRadioFormSettings::*member;
    LPCSTR key;
    int defaultValue;
};

// The defaults repeat the member initializers in the class, so a change belongs in both places.
const IntSetting kIntSettings[] = {
    {&CIRadioFormSettings::m_nStartWithLastSettings, "StartWithLastSettings", 1},
    {&CIRadioFormSettings::m_nOverwriteFiles, "OverwriteFiles", 0},
    {&CIRadioFormSettings::m_nCompleteFileRecording, "CompleteFileRecording", 0},
    {&CIRadioFormSettings::m_nBufferSize, "BufferSize", 2048},
    {&CIRadioFormSettings::m_nOffsetPreviousTrack, "OffsetPreviousTrack", 5000},
    {&CIRadioFormSettings::m_nOffsetNextTrack, "OffsetNextTrack", 5000},
    {&CIRadioFormSettings::m_nDSBuffSizeInSamples, "DSBuffSizeInSamples", 48},
    {&CIRadioFormSettings::m_nRepositoryBuffSizeInBytes, "RepositoryBuffSizeInBytes", 2048},
    {&CIRadioFormSettings::m_nAddBufferSize, "AddBufferSize", 2048},
};

}  // namespace

CIRadioFormSettings::~CIRadioFormSettings()
{
    Save();
}

void CIRadioFormSettings::Load()
{
    CWinApp* app = AfxGetApp();
    for (const IntSetting& setting : kIntSettings)
        this->*setting.member = static_cast<int>(
            app->GetProfileInt(kKorSettingsSection, setting.key, setting.defaultValue));
    m_strSelectedURL = app->GetProfileString(kKorSettingsSection, kRadioSelectedUrlKey, "");
    m_nPathNaming = static_cast<int>(app->GetProfileInt(kKorSettingsSection, kRadioPathNamingKey, 0));
}

void CIRadioFormSettings::Save() const
{
    CWinApp* app = AfxGetApp();
    for (const IntSetting& setting : kIntSettings)
        app->WriteProfileInt(kKorSettingsSection, setting.key, this->*setting.member);
    app->WriteProfileString(kKorSettingsSection, kRadioSelectedUrlKey, m_strSelectedURL);
}

CString CIRadioFormSettings::GetPathPattern()
{
    // Read afresh on each call, so a new choice in the general settings counts without another
    // Load.
    m_nPathNaming = static_cast<int>(
        AfxGetApp()->GetProfileInt(kKorSettingsSection, kRadioPathNamingKey, kRadioPathNamingDefault));
    switch (m_nPathNaming) {
    case 0:
        return "%1 - %2";
    case 2:
        return "%S\\%1 - %2";
    case 3:
        return "%S\\%1\\%2";
    // Covers 1 and any unlisted number. With title parts A and B it stands for A\B, where case 3
    // puts the station's folder in front.
    default:
        return "%1\\%2";
    }
}
