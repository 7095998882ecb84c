// AudioVisualizationEx2: an equaliser-like spectrum of the mixed channels:
// LineCount bars (or a poly-line or polygon) coloured by height.
#pragma once

#include "DispatchTable.h"
#include "NctAudio.h"
#include "VisualizationControl.h"

// Declares a spectrum display whose look is set through many properties, with this macro writing
// the getter and setter declaration of each. The names given here must match those in the source
// file's property list, which defines the bodies. SendArray and SetFormatArray bring in samples
// and layout, and Paint combines them with the fields at the end of the class.
#define NCT_EX_PROPERTY(name, type)                                                                                    \
    HRESULT STDMETHODCALLTYPE get_##name(type* value) override;                                                        \
    HRESULT STDMETHODCALLTYPE put_##name(type value) override;

// Holds the settings only; the samples and their layout are reached through the base.
class AudioVisualizationExControl : public VisualizationControl, public DispatchImpl<IAudioVisualizationEx2>
{
public:
    explicit AudioVisualizationExControl(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    NCT_EX_PROPERTY(XPos, XPosConstants)
    NCT_EX_PROPERTY(YPos, YPosConstants)
    NCT_EX_PROPERTY(FFTWindowType, FFTWindowConstants)
    NCT_EX_PROPERTY(FFTViewType, FFTViewConstants)
    NCT_EX_PROPERTY(LineCount, LONG)
    NCT_EX_PROPERTY(LineInterval, LONG)
    NCT_EX_PROPERTY(SpotHeight, LONG)
    NCT_EX_PROPERTY(SpotInterval, LONG)
    NCT_EX_PROPERTY(TickDelayTime, LONG)
    NCT_EX_PROPERTY(TickReleaseTime, LONG)
    NCT_EX_PROPERTY(HighPoint, LONG)
    NCT_EX_PROPERTY(MidPoint, LONG)
    NCT_EX_PROPERTY(LineLowColor, OLE_COLOR)
    NCT_EX_PROPERTY(LineMidColor, OLE_COLOR)
    NCT_EX_PROPERTY(LineHighColor, OLE_COLOR)
    NCT_EX_PROPERTY(LineType, LineTypeConstants)
    HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) override;
    HRESULT STDMETHODCALLTYPE SendArray(VARIANT* samples) override;

protected:
    void Paint(HDC dc, const RECT& area) override;

private:
    // Paint tests just for the middle value, which makes bars grow both ways from half height.
    XPosConstants m_xPos = XPOS_BOTTOM;
    // The middle value mirrors the spectrum about the centre column.
    YPosConstants m_yPos = YPOS_LEFT;
    FFTWindowConstants m_window = FFTWINDOW_NONE;
    FFTViewConstants m_view = FFTVIEW_LINEAR;
    // An upper bound: Paint uses fewer when the area has fewer pixel columns.
    LONG m_lineCount = 54;
    // The gap in pixels taken off the right of each bar, which still keeps a width of one.
    LONG m_lineInterval = 1;
    LONG m_spotHeight = 2;
    LONG m_spotInterval = 1;
    LONG m_tickDelay = 200;
    LONG m_tickRelease = 10;
    // Percentage of the full bar height from which the high colour is used.
    LONG m_highPoint = 80;
    // Percentage from which the middle colour is used, up to m_highPoint.
    LONG m_midPoint = 60;
    OLE_COLOR m_lowColor = RGB(0, 255, 0);
    // Also the single colour of the poly-line and polygon shapes.
    OLE_COLOR m_midColor = RGB(255, 255, 0);
    OLE_COLOR m_highColor = RGB(255, 0, 0);
    LineTypeConstants m_lineType = LINE_STANDARD;
};

#undef NCT_EX_PROPERTY
