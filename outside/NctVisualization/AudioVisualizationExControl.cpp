/*
 * Draws the spectrum of the mixed channels with caller-chosen line count, spacing, colours and
 * shape. Two macros generate the repetitive parts, the dispatch entries and the property bodies,
 * and each is undefined after use. SendArray and SetFormatArray pass the samples and their layout
 * on, and Paint runs the chain: mix, band levels in dB, shares of the height, optional mirroring,
 * then either a line or bars. The property fields are the settings that Paint reads, so a change
 * shows at the next repaint.
 */
#include "AudioVisualizationExControl.h"

#include "Spectrum.h"
#include "VisualPainter.h"

#include <algorithm>
#include <climits>

namespace {

// One name makes the wide string and both accessor names: XPos gives L"XPos", get_XPos and
// put_XPos. Each expansion starts with a dot and carries on the call chain from DispatchTable(),
// so nothing may end the statement between them.
#define NCT_EX_MEMBERS(name) .Get(L## #name, &I::get_##name).Put(L## #name, &I::put_##name)

const DispatchTable& Members()
{
    using I = IAudioVisualizationEx2;
    static const DispatchTable table = DispatchTable() NCT_EX_MEMBERS(XPos) NCT_EX_MEMBERS(YPos) NCT_EX_MEMBERS(
                                           FFTWindowType) NCT_EX_MEMBERS(FFTViewType) NCT_EX_MEMBERS(LineCount)
                                           NCT_EX_MEMBERS(LineInterval) NCT_EX_MEMBERS(SpotHeight)
                                               NCT_EX_MEMBERS(SpotInterval) NCT_EX_MEMBERS(TickDelayTime)
                                                   NCT_EX_MEMBERS(TickReleaseTime) NCT_EX_MEMBERS(HighPoint)
                                                       NCT_EX_MEMBERS(MidPoint) NCT_EX_MEMBERS(LineLowColor)
                                                           NCT_EX_MEMBERS(LineMidColor) NCT_EX_MEMBERS(LineHighColor)
                                                               NCT_EX_MEMBERS(LineType)
                                                                   .Method(L"SetFormatArray", &I::SetFormatArray)
                                                                   .Method(L"SendArray", &I::SendArray);
    return table;
}

#undef NCT_EX_MEMBERS

// An OLE_COLOR may name a system colour by index, as 0x8000000F does for the button face, which
// GDI drawing calls do not accept as a colour. If it cannot be translated the result is black, the
// same as the background.
COLORREF ToColor(OLE_COLOR color)
{
    COLORREF result = 0;
    return SUCCEEDED(OleTranslateColor(color, nullptr, &result)) ? result : RGB(0, 0, 0);
}

}  // namespace

// Each property: get, and put within [low, high].
#define NCT_EX_PROPERTY_BODY(name, type, field, low, high)                                                             \
    HRESULT STDMETHODCALLTYPE AudioVisualizationExControl::get_##name(type* value)                                     \
    {                                                                                                                  \
        return GetValue(field, value);                                                                                 \
    }                                                                                                                  \
    HRESULT STDMETHODCALLTYPE AudioVisualizationExControl::put_##name(type value)                                      \
    {                                                                                                                  \
        const HRESULT hr = PutInRange(field, value, low, high);                                                        \
        Invalidate();                                                                                                  \
        return hr;                                                                                                     \
    }

// The arguments are the property, its type, its field and the lowest and highest value accepted.
// LineCount starts at 1 so that Paint has at least one band, and the two points are percentages of
// the bar height.
NCT_EX_PROPERTY_BODY(XPos, XPosConstants, m_xPos, XPOS_BOTTOM, XPOS_MIDDLE)
NCT_EX_PROPERTY_BODY(YPos, YPosConstants, m_yPos, YPOS_LEFT, YPOS_MIDDLE)
NCT_EX_PROPERTY_BODY(FFTWindowType, FFTWindowConstants, m_window, FFTWINDOW_NONE, FFTWINDOW_HAMMING)
NCT_EX_PROPERTY_BODY(FFTViewType, FFTViewConstants, m_view, FFTVIEW_LINEAR, FFTVIEW_NORMAL)
NCT_EX_PROPERTY_BODY(LineCount, LONG, m_lineCount, 1, 4096)
NCT_EX_PROPERTY_BODY(LineInterval, LONG, m_lineInterval, 0, 100)
NCT_EX_PROPERTY_BODY(SpotHeight, LONG, m_spotHeight, 0, 100)
NCT_EX_PROPERTY_BODY(SpotInterval, LONG, m_spotInterval, 0, 100)
NCT_EX_PROPERTY_BODY(TickDelayTime, LONG, m_tickDelay, 0, LONG_MAX)
NCT_EX_PROPERTY_BODY(TickReleaseTime, LONG, m_tickRelease, 0, LONG_MAX)
NCT_EX_PROPERTY_BODY(HighPoint, LONG, m_highPoint, 0, 100)
NCT_EX_PROPERTY_BODY(MidPoint, LONG, m_midPoint, 0, 100)
NCT_EX_PROPERTY_BODY(LineLowColor, OLE_COLOR, m_lowColor, LONG_MIN, LONG_MAX)
NCT_EX_PROPERTY_BODY(LineMidColor, OLE_COLOR, m_midColor, LONG_MIN, LONG_MAX)
NCT_EX_PROPERTY_BODY(LineHighColor, OLE_COLOR, m_highColor, LONG_MIN, LONG_MAX)
NCT_EX_PROPERTY_BODY(LineType, LineTypeConstants, m_lineType, LINE_STANDARD, LINE_POLYGON)

#undef NCT_EX_PROPERTY_BODY

AudioVisualizationExControl::AudioVisualizationExControl(IUnknown* outer)
    : VisualizationControl(outer, CLSID_AudioVisualizationEx2), DispatchImpl<IAudioVisualizationEx2>(Members())
{
}

HRESULT STDMETHODCALLTYPE AudioVisualizationExControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // The cast picks the interface's own base subobject; with several bases, the address of the
    // object itself need not be the right pointer.
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioVisualizationEx2))
        return GetInterface(static_cast<IAudioVisualizationEx2*>(this), ppv);
    return VisualizationControl::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationExControl::SetFormatArray(LONG frequency, LONG channels)
{
    return SetLayout(frequency, channels);
}

HRESULT STDMETHODCALLTYPE AudioVisualizationExControl::SendArray(VARIANT* samples)
{
    return TakeSamples(samples);
}

void AudioVisualizationExControl::Paint(HDC dc, const RECT& area)
{
    PaintBackground(dc, area);
    // At least 1 even for an empty area, so that the line count below cannot drop to 0 or less.
    const int width = std::max(1, static_cast<int>(area.right - area.left));
    // One band needs at least one pixel column: 54 lines in an area 40 pixels wide become 40
    // bands.
    const int lines = std::min(static_cast<int>(m_lineCount), width);
    const std::vector<short> mixed = ChannelSamples(Samples(), static_cast<int>(Channels()), -1);
    // The normal view widens the bands with frequency; the linear view gives them equal widths.
    std::vector<double> levels = SpectrumLevels(mixed, m_window, lines, m_view == FFTVIEW_NORMAL);
    // The scale is fixed here: -90 dB and below is empty, 0 dB is full height.
    for (double& level : levels)
        level = LevelShare(level, -90, 0);
    // Mirrored about the middle column: low frequencies in the centre.
    if (m_yPos == YPOS_MIDDLE) {
        // Built in a second vector because both the reversed and the original order are needed:
        // levels 1, 2, 3 become 3, 2, 1, 1, 2, 3. The count doubles, so 54 bands are drawn as 108.
        std::vector<double> mirrored(levels.rbegin(), levels.rend());
        mirrored.insert(mirrored.end(), levels.begin(), levels.end());
        levels = std::move(mirrored);
    }
    // Both line shapes take the middle colour alone and return before the colour bands, the gap
    // and the middle base line come into play.
    if (m_lineType == LINE_POLYLINE || m_lineType == LINE_POLYGON) {
        PaintLevelLine(dc, area, levels, ToColor(m_midColor), m_lineType == LINE_POLYGON);
        return;
    }
    // The fields are filled by position: three colours from low to high, then the percentage where
    // the middle colour starts and the one where the high colour starts.
    const BarColors colors{ToColor(m_lowColor), ToColor(m_midColor), ToColor(m_highColor), static_cast<int>(m_midPoint),
                           static_cast<int>(m_highPoint)};
    // With XPOS_MIDDLE the bars grow both up and down from half height; otherwise they stand on
    // the bottom edge.
    PaintBars(dc, area, levels, colors, m_xPos == XPOS_MIDDLE, static_cast<int>(m_lineInterval));
}
