// The format panel's controls on the conversion page or in its settings
// dialog (the same control ids in both): the format radio buttons, the
// channels or WMA profile list, the frequency and the three bitrate lists.
#pragma once

#include "AudioFormatPanel.h"

#include <afxwin.h>

#include <NctAudio.h>

class CAudioFormatPanel
{
public:
    // formatCount: radio buttons of the template (6 on the page, 5 in the
    // dialog). setsWmaEnabled: the panel switches the file object's WMA
    // format on for WMA and off for the others.
    CAudioFormatPanel(const AudioFormatPanelOptions& options, int formatCount, bool setsWmaEnabled);

    // Subclasses the five lists.
    void BindControls(CDataExchange* pDX);
    // Frequencies and bitrates, row 0 selected in each.
    void FillLists();
    // Controls to choices: the first list as the rows it shows, then the format button.
    void Read(CWnd& parent);
    // Choices to controls: the format button and each list by value.
    void Write(CWnd& parent);
    // Reads the controls unless told to skip, stores the format, shows its
    // rows and lists, writes the controls and repaints the parent.
    void SetFormat(CWnd& parent, int format, bool skipReading);
    // For MP3 the bitrates go up to 128 in mono, up to 320 otherwise.
    void OnChannelsChanged(CWnd& parent);

    const AudioFormatLayout& Layout() const { return m_layout; }
    CComboBox& FirstList() { return m_channels; }
    CComboBox& FrequencyList() { return m_frequency; }
    CComboBox& BitrateList() { return m_bitrate; }

    AudioFormatChoice choice;
    IAudioFile2* file = nullptr;
    CString channelsText;
    CString profileText;
    // The background is erased when the panel repaints.
    bool eraseOnRepaint = false;

private:
    CString WmaProfileText(int profile);
    void ApplyBitrateMaximum(int maximum);

    AudioFormatPanelOptions m_options;
    int m_formatCount;
    bool m_setsWmaEnabled;
    AudioFormatLayout m_layout;
    CComboBox m_channels;
    CComboBox m_frequency;
    CComboBox m_bitrate;
    CComboBox m_minimum;
    CComboBox m_maximum;
};
