// The internet radio page. For now it shows its header and keeps the
// station list: playlists handed to the program are imported into it, and
// the application saves it when it changed. Playback, recording and the
// station list's controls come with the radio page itself.
#pragma once

#include <WharfFormView.h>

#include <memory>

class CStationList;

class CIRadioForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CIRadioForm)
public:
    // Sets g_pRadioForm and reads the station file.
    CIRadioForm();
    // Clears g_pRadioForm; the station list saves itself.
    ~CIRadioForm() override;

    // Imports the stations of a playlist file; S_OK when it brought a station, else E_FAIL.
    HRESULT OpenStationFile(CString strPath);
    // Stops listening and recording; nothing plays yet.
    void StopPlayback();
    // Starts or stops recording the playing title; nothing plays yet.
    void ToggleTitleRecording();

    std::unique_ptr<CStationList> m_pStationList;
};

// The radio page while it exists.
extern CIRadioForm* g_pRadioForm;
