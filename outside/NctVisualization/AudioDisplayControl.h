// AudioDisplay2: the channels one above the other, as waveforms (outline,
// analog) or as FFT bars (fire, glass, kryptonite).
#pragma once

#include "DispatchTable.h"
#include "NctAudio.h"
#include "VisualizationControl.h"

// Joins the shared visualisation base, through which it reaches the samples, channel count and
// frequency, to the IAudioDisplay2 properties and their dispatch table. Just the display type and
// the window size are fields of its own. SendArray brings the samples in, and Paint draws from the
// state it finds, without changing these fields.
class AudioDisplayControl : public VisualizationControl, public DispatchImpl<IAudioDisplay2>
{
public:
    explicit AudioDisplayControl(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE get_TypeDisplay(TypeDisplayConstants* type) override;
    HRESULT STDMETHODCALLTYPE put_TypeDisplay(TypeDisplayConstants type) override;
    HRESULT STDMETHODCALLTYPE get_ArrayChannels(LONG* channels) override;
    HRESULT STDMETHODCALLTYPE put_ArrayChannels(LONG channels) override;
    HRESULT STDMETHODCALLTYPE get_ArrayFreqyency(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE put_ArrayFreqyency(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_FFTWindowsSize(LONG* samples) override;
    HRESULT STDMETHODCALLTYPE put_FFTWindowsSize(LONG samples) override;
    HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) override;

protected:
    void Paint(HDC dc, const RECT& area) override;

private:
    // Paint tests this for each lane; a new control starts with the outline waveform.
    TypeDisplayConstants m_type = DISPLAY_OUTLINE;
    LONG m_windowSize = 1024;
};
