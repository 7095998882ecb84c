/*
 * Stacks three NCT visualisation controls in one place of a form and works with the one a preset
 * selects. Create must succeed before a preset is shown or samples are sent, since the later calls
 * go straight through the interface pointers it fills. SetVisualization turns a preset number into
 * an active kind and the properties of that control; the timer interval, update size, format and
 * sample calls then branch on the kind. Create reports failures as an HRESULT, while the other
 * calls on the controls let _com_error pass to the caller.
 */
#include "NCTAudioVisu.h"

#include "NCTHelper.h"
#include "NctComError.h"

#include <KorTrace.h>

// A macro, so that __LINE__ is the line of the step that failed; its value is what the callers
// return.
#define NCT_TRACE(hr) TraceHResult("NCTHelper", __LINE__, (hr))

namespace {

// SetFormat writes this as the window size of the display and visualisation controls. The extended
// control is given no size.
constexpr LONG kBlockSize = 4096;
constexpr LONG kExtendedSamplesPerUpdate = 1024;

// The extended control's properties of the equalizer presets 11 to 19.
struct EqualizerPreset
{
    XPosConstants xPos;
    YPosConstants yPos;
    FFTWindowConstants fftWindowType;
    FFTViewConstants fftViewType;
    LONG lineCount;
    LONG lineInterval;
    LONG spotHeight;
    LONG spotInterval;
    LONG tickDelayTime;
    LONG tickReleaseTime;
    LONG highPoint;
    LONG midPoint;
    OLE_COLOR lineLowColor;
    OLE_COLOR lineMidColor;
    OLE_COLOR lineHighColor;
    LineTypeConstants lineType;
};

constexpr int kFirstEqualizerPreset = 11;
// Row 0 is preset 11 and row 8 is preset 19, so another row also needs a higher kPresetCount. The
// colours are in the Windows order 0x00BBGGRR: 0x0000FF is red, 0x00FFFF is yellow and 0x0080FF in
// the last row is orange.
const EqualizerPreset kEqualizerPresets[] = {
    {XPOS_BOTTOM, YPOS_LEFT, FFTWINDOW_NONE, FFTVIEW_LINEAR, 54, 1, 2, 1, 200, 10, 80, 60, 0x00FF00, 0x00FFFF, 0x0000FF,
     LINE_STANDARD},
    {XPOS_MIDDLE, YPOS_MIDDLE, FFTWINDOW_NONE, FFTVIEW_LINEAR, 51, 1, 2, 1, 200, 10, 70, 10, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_COLOR_TRANSFORM},
    {XPOS_MIDDLE, YPOS_MIDDLE, FFTWINDOW_HANNING, FFTVIEW_NORMAL, 350, 0, 1, 0, 200, 10, 60, 0, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_COLOR_TRANSFORM},
    {XPOS_BOTTOM, YPOS_LEFT, FFTWINDOW_HANNING, FFTVIEW_NORMAL, 147, 1, 2, 1, 2000, 10, 70, 20, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_COLOR_TRANSFORM},
    {XPOS_BOTTOM, YPOS_LEFT, FFTWINDOW_HANNING, FFTVIEW_NORMAL, 42, 1, 2, 1, 2000, 10, 70, 20, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_COLOR_TRANSFORM_TICKS},
    {XPOS_BOTTOM, YPOS_LEFT, FFTWINDOW_HANNING, FFTVIEW_LINEAR, 300, 1, 2, 1, 200, 100, 70, 20, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_POLYLINE},
    {XPOS_BOTTOM, YPOS_LEFT, FFTWINDOW_HANNING, FFTVIEW_LINEAR, 300, 1, 2, 1, 200, 100, 70, 20, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_POLYGON},
    {XPOS_MIDDLE, YPOS_MIDDLE, FFTWINDOW_HANNING, FFTVIEW_LINEAR, 300, 1, 2, 1, 200, 100, 70, 20, 0x00FF00, 0x00FFFF,
     0x0000FF, LINE_POLYGON},
    {XPOS_MIDDLE, YPOS_MIDDLE, FFTWINDOW_HANNING, FFTVIEW_LINEAR, 350, 0, 1, 0, 200, 10, 60, 20, 0x0080FF, 0x00FFFF,
     0xFFFFFF, LINE_COLOR_TRANSFORM},
};

}  // namespace

HRESULT NCTAudioVisu::Create(CWnd* pForm)
{
    if (CWnd* pArea = pForm->GetDlgItem(static_cast<int>(kNctVisualizationArea))) {
        CRect area;
        pArea->GetWindowRect(&area);
        pForm->ScreenToClient(&area);
        // The placeholders take over the area's rectangle before any control is made, because each
        // control is created where its placeholder stands.
        for (UINT nId : {kNctDisplayPlaceholder, kNctVisualizationPlaceholder, kNctVisualizationExPlaceholder}) {
            if (CWnd* pPlaceholder = pForm->GetDlgItem(static_cast<int>(nId)))
                pPlaceholder->MoveWindow(&area, TRUE);
        }
        pArea->DestroyWindow();
    }
    HRESULT hr = CreateNctVisualizationControl(pForm, m_wndDisplay, m_pDisplay);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    // This step also creates the middle control, so there is no separate creation call for it.
    hr = ConnectNctVisualizationEvents(pForm, *this);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    hr = CreateNctVisualizationControl(pForm, m_wndVisualizationEx, m_pVisualizationEx);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    // NctCheck throws, but Create answers an HRESULT, so the error is converted here. On the
    // extended control the Hamming window lasts until an equalizer preset sets its own.
    try {
        NctCheck(m_pVisualization->put_WindowFFTType(FFTWINDOW_HAMMING), m_pVisualization.Get());
        NctCheck(m_pVisualizationEx->put_FFTWindowType(FFTWINDOW_HAMMING), m_pVisualizationEx.Get());
    } catch (const _com_error& e) {
        return NCT_TRACE(e.Error());
    }
    return S_OK;
}

void NCTAudioVisu::SetVisualization(int nPreset)
{
    // Preset 19 reads row 8, the last of kEqualizerPresets; a larger number would index past the
    // table.
    if (nPreset >= kPresetCount)
        return;
    m_nPreviousPreset = m_nPreset;
    m_nPreset = nPreset;
    // Saved before a control is touched, so the choice is remembered even when a later call
    // throws.
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileInt(kKorSettingsSection, m_strSettingName, nPreset);

    // Hiding leaves m_nActiveKind as it was, so format and samples still go to the control used
    // last.
    if (nPreset == kPresetOff) {
        ShowOnly(nullptr);
    } else if (nPreset >= 0 && nPreset <= 4) {
        ShowOnly(&m_wndDisplay);
        m_nActiveKind = kDisplay;
        NctCheck(m_pDisplay->put_TypeDisplay(static_cast<TypeDisplayConstants>(nPreset)), m_pDisplay.Get());
    } else if (nPreset >= 5 && nPreset <= 10) {
        ShowOnly(&m_wndVisualization);
        m_nActiveKind = kVisualization;
        // Presets 5 to 10 become types 0 to 5, so preset 7 gives 2. The display presets above need
        // no shift.
        NctCheck(m_pVisualization->put_VisType(static_cast<VisTypeConstants>(nPreset - 5)), m_pVisualization.Get());
    } else if (nPreset >= kFirstEqualizerPreset) {
        ShowOnly(&m_wndVisualizationEx);
        m_nActiveKind = kVisualizationEx;
        ApplyEqualizerPreset(nPreset);
    }
}

// A null pVisible equals none of the three windows, so each one that exists is hidden. Windows not
// created yet are passed over.
void NCTAudioVisu::ShowOnly(CWnd* pVisible)
{
    for (CWnd* pWnd : {&m_wndDisplay, &m_wndVisualization, &m_wndVisualizationEx}) {
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->ShowWindow(pWnd == pVisible ? SW_SHOW : SW_HIDE);
    }
}

// Needs a preset from 11 to 19, which SetVisualization ensures; 14 reads row 3. Each preset writes
// the same full set of properties, so none of these keeps a value from the preset before. A failed
// call throws and the properties after it stay unwritten.
void NCTAudioVisu::ApplyEqualizerPreset(int nPreset)
{
    const EqualizerPreset& p = kEqualizerPresets[nPreset - kFirstEqualizerPreset];
    IAudioVisualizationEx2* pEx = m_pVisualizationEx.Get();
    NctCheck(pEx->put_XPos(p.xPos), pEx);
    NctCheck(pEx->put_YPos(p.yPos), pEx);
    NctCheck(pEx->put_FFTWindowType(p.fftWindowType), pEx);
    NctCheck(pEx->put_FFTViewType(p.fftViewType), pEx);
    NctCheck(pEx->put_LineCount(p.lineCount), pEx);
    NctCheck(pEx->put_LineInterval(p.lineInterval), pEx);
    NctCheck(pEx->put_SpotHeight(p.spotHeight), pEx);
    NctCheck(pEx->put_SpotInterval(p.spotInterval), pEx);
    NctCheck(pEx->put_TickDelayTime(p.tickDelayTime), pEx);
    NctCheck(pEx->put_TickReleaseTime(p.tickReleaseTime), pEx);
    NctCheck(pEx->put_HighPoint(p.highPoint), pEx);
    NctCheck(pEx->put_MidPoint(p.midPoint), pEx);
    NctCheck(pEx->put_LineLowColor(p.lineLowColor), pEx);
    NctCheck(pEx->put_LineMidColor(p.lineMidColor), pEx);
    NctCheck(pEx->put_LineHighColor(p.lineHighColor), pEx);
    NctCheck(pEx->put_LineType(p.lineType), pEx);
}

int NCTAudioVisu::GetTimerInterval() const
{
    // The condition is evaluated as a whole before the choice: display preset 1 gives 30, while
    // display preset 3, or the panel switched off, gives 80.
    return m_nActiveKind == kDisplay && (m_nPreset == 0 || m_nPreset == 1) ? 30 : 80;
}

LONG NCTAudioVisu::GetSamplesPerUpdate()
{
    // Remains the answer for the extended control; the other two overwrite it with the size
    // property that SetFormat also writes.
    LONG nSamples = kExtendedSamplesPerUpdate;
    if (m_nActiveKind == kDisplay)
        NctCheck(m_pDisplay->get_FFTWindowsSize(&nSamples), m_pDisplay.Get());
    else if (m_nActiveKind == kVisualization)
        NctCheck(m_pVisualization->get_WindowArraySize(&nSamples), m_pVisualization.Get());
    return nSamples;
}

LONG NCTAudioVisu::ShowSamples(VARIANT* pSamples)
{
    // Replaces a null pointer, so the control is handed a valid VARIANT. An empty one owns nothing
    // and needs no VariantClear.
    VARIANT none;
    ::VariantInit(&none);
    if (pSamples == nullptr)
        pSamples = &none;
    if (m_nActiveKind == kDisplay)
        NctCheck(m_pDisplay->SendArray(pSamples), m_pDisplay.Get());
    else if (m_nActiveKind == kVisualization)
        NctCheck(m_pVisualization->SendArray(pSamples), m_pVisualization.Get());
    else
        NctCheck(m_pVisualizationEx->SendArray(pSamples), m_pVisualizationEx.Get());
    return 0;
}

HRESULT NCTAudioVisu::SetFormat(int nChannels, int nFrequency)
{
    // The remembered values start at -1, 0 and 0, so a first call with 2 channels at 44100 goes
    // on. S_FALSE still passes a SUCCEEDED test.
    if (nChannels == m_nLastChannels && nFrequency == m_nLastFrequency && m_nLastBlockSize == kBlockSize)
        return S_FALSE;
    // Tested before the format is remembered, so a refused call does not make the next one look
    // like a repeat.
    if (m_nActiveKind < kDisplay || m_nActiveKind > kVisualizationEx)
        return NCT_TRACE(E_FAIL);
    m_nLastChannels = nChannels;
    m_nLastFrequency = nFrequency;
    m_nLastBlockSize = kBlockSize;
    if (m_nActiveKind == kDisplay) {
        NctCheck(m_pDisplay->put_ArrayChannels(nChannels), m_pDisplay.Get());
        NctCheck(m_pDisplay->put_ArrayFreqyency(nFrequency), m_pDisplay.Get());
        NctCheck(m_pDisplay->put_FFTWindowsSize(kBlockSize), m_pDisplay.Get());
    } else if (m_nActiveKind == kVisualization) {
        // SetFormatArray takes the frequency first, the reverse of this method's order; both are
        // integers, so a swap would compile unnoticed.
        NctCheck(m_pVisualization->SetFormatArray(nFrequency, nChannels), m_pVisualization.Get());
        NctCheck(m_pVisualization->put_WindowArraySize(kBlockSize), m_pVisualization.Get());
    } else {
        NctCheck(m_pVisualizationEx->SetFormatArray(nFrequency, nChannels), m_pVisualizationEx.Get());
    }
    return S_OK;
}

// The delta is subtracted: a bound of -60 with a delta of 5 becomes -65, and with -5 it becomes
// -55. The current value is read from the control on each call, as no copy is kept here.
void NCTAudioVisu::ShiftGridYMin(int nDelta)
{
    if (m_nActiveKind != kVisualization)
        return;
    LONG nValue = 0;
    NctCheck(m_pVisualization->get_GridYMin(&nValue), m_pVisualization.Get());
    NctCheck(m_pVisualization->put_GridYMin(nValue - nDelta), m_pVisualization.Get());
}

// Works as ShiftGridYMin does, on the upper bound: 0 with a delta of 10 becomes -10.
void NCTAudioVisu::ShiftGridYMax(int nDelta)
{
    if (m_nActiveKind != kVisualization)
        return;
    LONG nValue = 0;
    NctCheck(m_pVisualization->get_GridYMax(&nValue), m_pVisualization.Get());
    NctCheck(m_pVisualization->put_GridYMax(nValue - nDelta), m_pVisualization.Get());
}
