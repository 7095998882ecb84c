// AudioVisualization2: the channels mixed, as a waveform (analog) or FFT
// bars between the grid's bounds in dB; mouse events to its sinks.
#pragma once

#include "DispatchTable.h"
#include "EventSource.h"
#include "NctAudio.h"
#include "VisualizationControl.h"

// Combines the shared visualisation base, the IAudioVisualization2 dispatch interface and an event
// source in one object. The base calls back through the two protected overrides: Paint draws from
// the samples and the fields below, and OnMouseMessage fires events without using those fields.
// The property setters change the fields and, where the picture depends on them at once, ask for a
// repaint.
class AudioVisualizationControl : public VisualizationControl,
                                  public DispatchImpl<IAudioVisualization2>,
                                  public EventSource
{
public:
    explicit AudioVisualizationControl(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE get_VisType(VisTypeConstants* type) override;
    HRESULT STDMETHODCALLTYPE put_VisType(VisTypeConstants type) override;
    HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) override;
    HRESULT STDMETHODCALLTYPE get_WindowArraySize(LONG* samples) override;
    HRESULT STDMETHODCALLTYPE put_WindowArraySize(LONG samples) override;
    HRESULT STDMETHODCALLTYPE get_GridYMin(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_GridYMin(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_GridYMax(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_GridYMax(LONG value) override;
    HRESULT STDMETHODCALLTYPE get_WindowFFTType(FFTWindowConstants* type) override;
    HRESULT STDMETHODCALLTYPE put_WindowFFTType(FFTWindowConstants type) override;
    HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) override;

protected:
    void Paint(HDC dc, const RECT& area) override;
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    VisTypeConstants m_type = VIS_ANALOG;
    LONG m_windowSize = 1024;
    // The dB level at or below which a bar is empty.
    LONG m_gridMin = -90;
    // The dB level at or above which a bar fills the height; full scale by default.
    LONG m_gridMax = 0;
    // The weighting Paint passes to SpectrumLevels; the analog display does not use it.
    FFTWindowConstants m_window = FFTWINDOW_NONE;
};
