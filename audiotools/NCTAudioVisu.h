// The visualisation panel of the capture page: the three NCT visualisation
// controls stacked in one area, one of them visible, switched by twenty
// presets; it hands the recorded samples and their format to the visible
// control and tells the page how often and how many samples to deliver.
// Calls on the controls that fail raise the COM error (_com_error).
#pragma once

#include "AudioToolsProfileKeys.h"
#include "NCTSinkRecords.h"

class NCTAudioVisu : public NCTAudioDisplay2Impl, public NCTAudioVisualization2Impl, public NCTAudioVisualizationEx2Impl
{
public:
    enum ActiveKind { kDisplay = 0, kVisualization = 1, kVisualizationEx = 2 };
    static constexpr int kPresetOff = -1;
    static constexpr int kPresetCount = 20;
    static constexpr int kDefaultPreset = 5;

    NCTAudioVisu() = default;

    // Creates the three controls in the form's visualisation area; the first failure, traced.
    HRESULT Create(CWnd* pForm);
    // Preset -1 (all hidden) to 19; remembered in the profile.
    void SetVisualization(int nPreset);
    int GetVisualization() const { return m_nPreset; }
    // The recorder's timer interval that suits the active control, in ms.
    int GetTimerInterval() const;
    // Samples per channel that one update of the active control takes.
    LONG GetSamplesPerUpdate();
    // Hands the samples (none when null or empty) to the active control.
    LONG ShowSamples(VARIANT* pSamples);
    // S_FALSE when the format is the last one applied.
    HRESULT SetFormat(int nChannels, int nFrequency);
    // The visualisation control's grid bound becomes its value minus the delta.
    void ShiftGridYMin(int nDelta);
    void ShiftGridYMax(int nDelta);

    // The profile value ("Settings" section) of the last preset.
    CString m_strSettingName = kCaptureVisualizationKey;

protected:
    int m_nActiveKind = kVisualization;
    int m_nPreset = kDefaultPreset;
    int m_nPreviousPreset = kDefaultPreset;
    int m_nLastChannels = -1;
    int m_nLastFrequency = 0;
    int m_nLastBlockSize = 0;

private:
    void ShowOnly(CWnd* pVisible);
    void ApplyEqualizerPreset(int nPreset);
};
