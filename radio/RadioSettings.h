// The radio page's values in the application profile, section "Settings",
// and the file-name pattern that follows the general settings' path naming.
// The page declares it as its CSettings.
#pragma once

#include <afx.h>

class CIRadioFormSettings
{
public:
    CIRadioFormSettings() = default;
    // Writes the values back.
    ~CIRadioFormSettings();
    CIRadioFormSettings(const CIRadioFormSettings&) = delete;
    CIRadioFormSettings& operator=(const CIRadioFormSettings&) = delete;

    void Load();
    // Writes every value except PathNaming, which the general settings page owns.
    void Save() const;
    // Reads "PathNaming" again (default 1) and answers its file-name pattern:
    // %S the station's file name, %1 and %2 the parts of the stream title.
    CString GetPathPattern();

    int m_nStartWithLastSettings = 1;
    int m_nOverwriteFiles = 0;
    int m_nCompleteFileRecording = 0;
    int m_nBufferSize = 2048;
    int m_nOffsetPreviousTrack = 5000;
    int m_nOffsetNextTrack = 5000;
    CString m_strSelectedURL;
    int m_nPathNaming = 0;
    int m_nDSBuffSizeInSamples = 48;
    int m_nRepositoryBuffSizeInBytes = 2048;
    int m_nAddBufferSize = 2048;
};
