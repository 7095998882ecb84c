/*
 * Draws each channel of a sample block in its own horizontal lane, as a waveform or as spectrum
 * bars, and offers the settings to COM callers. SendArray hands a block to TakeSamples; Paint
 * reads samples back through Samples and Channels, splits them by channel and passes each part to
 * the painters. The channel count and frequency are reached through the base class, while the
 * display type is held here. The samples are interleaved, so the channel count has to match the
 * block, or the lanes would mix channels.
 */
#include "AudioDisplayControl.h"

#include "Spectrum.h"
#include "VisualPainter.h"

namespace {

// The static is built on the first call and then kept, so each constructor call gets the same
// table.
const DispatchTable& Members()
{
    static const DispatchTable table = DispatchTable()
                                           .Get(L"TypeDisplay", &IAudioDisplay2::get_TypeDisplay)
                                           .Put(L"TypeDisplay", &IAudioDisplay2::put_TypeDisplay)
                                           .Get(L"ArrayChannels", &IAudioDisplay2::get_ArrayChannels)
                                           .Put(L"ArrayChannels", &IAudioDisplay2::put_ArrayChannels)
                                           .Get(L"ArrayFreqyency", &IAudioDisplay2::get_ArrayFreqyency)
                                           .Put(L"ArrayFreqyency", &IAudioDisplay2::put_ArrayFreqyency)
                                           .Get(L"FFTWindowsSize", &IAudioDisplay2::get_FFTWindowsSize)
                                           .Put(L"FFTWindowsSize", &IAudioDisplay2::put_FFTWindowsSize)
                                           .Method(L"SendArray", &IAudioDisplay2::SendArray);
    return table;
}

constexpr int kBands = 48;

}  // namespace

AudioDisplayControl::AudioDisplayControl(IUnknown* outer)
    : VisualizationControl(outer, CLSID_AudioDisplay2), DispatchImpl<IAudioDisplay2>(Members())
{
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // A request for IDispatch gets the same pointer as one for IAudioDisplay2. Other interfaces,
    // and a null ppv, are left to the base.
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioDisplay2))
        return GetInterface(static_cast<IAudioDisplay2*>(this), ppv);
    return VisualizationControl::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::get_TypeDisplay(TypeDisplayConstants* type)
{
    return GetValue(m_type, type);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::put_TypeDisplay(TypeDisplayConstants type)
{
    // The two constants are the ends of the accepted range, so a type added outside them needs new
    // bounds. The result is held until Invalidate has been called, which does not depend on it.
    const HRESULT hr = PutInRange(m_type, type, DISPLAY_OUTLINE, DISPLAY_FFT_KRYPTONITE);
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::get_ArrayChannels(LONG* channels)
{
    return GetValue(Channels(), channels);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::put_ArrayChannels(LONG channels)
{
    return SetChannels(channels);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::get_ArrayFreqyency(LONG* frequency)
{
    return GetValue(Frequency(), frequency);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::put_ArrayFreqyency(LONG frequency)
{
    return SetFrequency(frequency);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::get_FFTWindowsSize(LONG* samples)
{
    return GetValue(m_windowSize, samples);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::put_FFTWindowsSize(LONG samples)
{
    return PutInRange(m_windowSize, samples, 2, 65536);
}

HRESULT STDMETHODCALLTYPE AudioDisplayControl::SendArray(VARIANT* samples)
{
    return TakeSamples(samples);
}

void AudioDisplayControl::Paint(HDC dc, const RECT& area)
{
    PaintBackground(dc, area);
    const int channels = static_cast<int>(Channels());
    for (int channel = 0; channel < channels; ++channel) {
        const RECT lane = ChannelLane(area, channel, channels);
        const std::vector<short> samples = ChannelSamples(Samples(), channels, channel);
        if (m_type == DISPLAY_OUTLINE || m_type == DISPLAY_ANALOG) {
            PaintWave(dc, lane, samples, RGB(0, 255, 0), m_type == DISPLAY_ANALOG);
            continue;
        }
        // The levels arrive in dB, and the loop below turns them into shares of the lane's height:
        // -90 or less gives 0, -45 gives 0.5 and 0 gives 1.
        std::vector<double> levels = SpectrumLevels(samples, FFTWINDOW_HAMMING, kBands, true);
        for (double& level : levels)
            level = LevelShare(level, -90, 0);
        // An FFT type other than fire and glass ends up with the kryptonite colours.
        const BarColors colors = m_type == DISPLAY_FFT_FIRE    ? FireColors()
                                 : m_type == DISPLAY_FFT_GLASS ? GlassColors()
                                                               : KryptoniteColors();
        PaintBars(dc, lane, levels, colors, false, 1);
    }
}
