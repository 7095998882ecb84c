/*
 * Draws the mix of the channels as one waveform or one row of spectrum bars, and reports mouse
 * actions to event sinks. SendArray hands a block to TakeSamples, and SetFormatArray sets the
 * layout by which Paint groups the interleaved samples into frames. Paint mixes them, then either
 * draws the wave or takes them through SpectrumLevels, LevelShare and PaintBars. OnMouseMessage is
 * a separate path: it turns window messages into events and touches none of the drawing state.
 */
#include "AudioVisualizationControl.h"

#include "Spectrum.h"
#include "VisualPainter.h"

#include <windowsx.h>

namespace {

const DispatchTable& Members()
{
    using I = IAudioVisualization2;
    static const DispatchTable table = DispatchTable()
                                           .Get(L"VisType", &I::get_VisType)
                                           .Put(L"VisType", &I::put_VisType)
                                           .Method(L"SetFormatArray", &I::SetFormatArray)
                                           .Get(L"WindowArraySize", &I::get_WindowArraySize)
                                           .Put(L"WindowArraySize", &I::put_WindowArraySize)
                                           .Get(L"GridYMin", &I::get_GridYMin)
                                           .Put(L"GridYMin", &I::put_GridYMin)
                                           .Get(L"GridYMax", &I::get_GridYMax)
                                           .Put(L"GridYMax", &I::put_GridYMax)
                                           .Get(L"WindowFFTType", &I::get_WindowFFTType)
                                           .Put(L"WindowFFTType", &I::put_WindowFFTType)
                                           .Method(L"SendArray", &I::SendArray);
    return table;
}

constexpr int kBands = 64;
// Grid bounds in dB that the control accepts.
constexpr LONG kGridLimit = 1000;

// The buttons and keys of a mouse message as the events pass them.
SHORT EventButtons(WPARAM wParam)
{
    // The bits are remapped because MK_MBUTTON is 0x10, not 4: left and middle held together
    // arrive as 0x11 and leave as 1 | 4 = 5.
    return static_cast<SHORT>(((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                              ((wParam & MK_MBUTTON) ? 4 : 0));
}

SHORT EventKeys(WPARAM wParam)
{
    // MK_SHIFT is 4 and MK_CONTROL is 8, so both held arrive as 12 and leave as 3.
    return static_cast<SHORT>(((wParam & MK_SHIFT) ? 1 : 0) | ((wParam & MK_CONTROL) ? 2 : 0));
}

// The button that a button message is about.
SHORT MessageButton(UINT message)
{
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return 4;
    default:
        // The left button's messages have no case of their own and get their 1 here.
        return 1;
    }
}

}  // namespace

AudioVisualizationControl::AudioVisualizationControl(IUnknown* outer)
    : VisualizationControl(outer, CLSID_AudioVisualization2),
      DispatchImpl<IAudioVisualization2>(Members()),
      EventSource(DIID__IAudioVisualization2Events)
{
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioVisualization2))
        return GetInterface(static_cast<IAudioVisualization2*>(this), ppv);
    // Sinks ask for this interface to connect, so it has to be offered here beside the control's
    // own interface.
    if (ppv && riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), ppv);
    return VisualizationControl::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::get_VisType(VisTypeConstants* type)
{
    return GetValue(m_type, type);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::put_VisType(VisTypeConstants type)
{
    // The first and last constants bound the accepted types. A repaint is asked for whatever the
    // result.
    const HRESULT hr = PutInRange(m_type, type, VIS_ANALOG, VIS_FFT_KRYPTONITE);
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::SetFormatArray(LONG frequency, LONG channels)
{
    // Frequency comes first, then channels; both are LONG, so the compiler would not notice a
    // swap.
    return SetLayout(frequency, channels);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::get_WindowArraySize(LONG* samples)
{
    return GetValue(m_windowSize, samples);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::put_WindowArraySize(LONG samples)
{
    return PutInRange(m_windowSize, samples, 2, 65536);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::get_GridYMin(LONG* value)
{
    return GetValue(m_gridMin, value);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::put_GridYMin(LONG value)
{
    // The value is checked against the fixed limits, not against m_gridMax, so the two bounds can
    // be set in either order. LevelShare copes with a minimum at or above the maximum while they
    // are being changed.
    const HRESULT hr = PutInRange(m_gridMin, value, -kGridLimit, kGridLimit);
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::get_GridYMax(LONG* value)
{
    return GetValue(m_gridMax, value);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::put_GridYMax(LONG value)
{
    const HRESULT hr = PutInRange(m_gridMax, value, -kGridLimit, kGridLimit);
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::get_WindowFFTType(FFTWindowConstants* type)
{
    return GetValue(m_window, type);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::put_WindowFFTType(FFTWindowConstants type)
{
    return PutInRange(m_window, type, FFTWINDOW_NONE, FFTWINDOW_HAMMING);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationControl::SendArray(VARIANT* samples)
{
    return TakeSamples(samples);
}

void AudioVisualizationControl::Paint(HDC dc, const RECT& area)
{
    PaintBackground(dc, area);
    // Channel -1 asks for the average of the channels, so the control draws one picture whatever
    // the channel count.
    const std::vector<short> mixed = ChannelSamples(Samples(), static_cast<int>(Channels()), -1);
    if (m_type == VIS_ANALOG) {
        PaintWave(dc, area, mixed, RGB(0, 255, 0), true);
        return;
    }
    // Bands widen with frequency for each FFT type but the linear one, which gets equal widths.
    std::vector<double> levels = SpectrumLevels(mixed, m_window, kBands, m_type != VIS_FFT_LINEAR);
    // Shares follow the grid: with bounds of -90 and 0, a level of -30 dB becomes 60 / 90, about
    // 0.67 of the height.
    for (double& level : levels)
        level = LevelShare(level, m_gridMin, m_gridMax);
    // The linear type matches none of the tests and takes the last choice, SpectrumColors.
    const BarColors colors = m_type == VIS_FFT_FIRE         ? FireColors()
                             : m_type == VIS_FFT_GLASS      ? GlassColors()
                             : m_type == VIS_FFT_KRYPTONITE ? KryptoniteColors()
                                                            : SpectrumColors();
    PaintBars(dc, area, levels, colors, false, 1);
}

void AudioVisualizationControl::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // GET_X_LPARAM keeps the sign. Coordinates can be negative while the mouse is captured, and
    // LOWORD would turn -1 into 65535.
    const VARIANT x = EventLong(GET_X_LPARAM(lParam));
    const VARIANT y = EventLong(GET_Y_LPARAM(lParam));
    const VARIANT keys = EventShort(EventKeys(wParam));
    switch (message) {
    case WM_MOUSEMOVE:
        // A move reports the set of buttons held down, whereas the button events below report the
        // one button that changed.
        Fire(DISPID_NCT_VIS_MOUSEMOVE, {EventShort(EventButtons(wParam)), keys, x, y});
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Fire(DISPID_NCT_VIS_MOUSEDOWN, {EventShort(MessageButton(message)), keys, x, y});
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // A release fires two events, the up first and then the click, so sinks can rely on that
        // order.
        Fire(DISPID_NCT_VIS_MOUSEUP, {EventShort(MessageButton(message)), keys, x, y});
        Fire(DISPID_NCT_VIS_MOUSECLICK, {EventShort(MessageButton(message)), keys, x, y});
        break;
    // Windows sends this message in place of the second button-down, so a double click gives down,
    // up, click, double click, up, click.
    case WM_LBUTTONDBLCLK:
        Fire(DISPID_NCT_VIS_MOUSEDBLCLICK, {EventShort(1), keys, x, y});
        break;
    }
}
