/*
 * Keeps a slider and a mixer control in step. Init needs an existing window, because the mixer
 * sends its change messages to m_hWnd; it opens the device, finds the volume control and takes
 * over its range. After that, scrolling goes through HScroll to SetVolume, and a mixer message
 * goes through ShowVolume to SetPos. Both paths depend on m_hMixer and m_dwVolumeControlID, and a
 * null m_hMixer turns them into failures without a mixer call. Painting is separate and goes
 * through OnCustomDraw.
 */
#include "VolumeCtrl.h"

#include "VolumeChannel.h"

#include <KORSliderCtrl.h>
#include <KorUxTheme.h>

IMPLEMENT_DYNAMIC(CVolumeCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CVolumeCtrl, CSliderCtrl)
    ON_MESSAGE(MM_MIXM_CONTROL_CHANGE, &CVolumeCtrl::OnMixerControlChange)
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CVolumeCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVolumeCtrl::CVolumeCtrl() : CVolumeCtrl(CreateSystemVolumeMixer())
{
}

CVolumeCtrl::CVolumeCtrl(std::unique_ptr<IVolumeMixer> pMixer) : m_pMixer(std::move(pMixer))
{
}

CVolumeCtrl::~CVolumeCtrl()
{
    // m_pMixer is still alive here, as members are destroyed after the destructor's body.
    CloseMixer();
}

int CVolumeCtrl::Init()
{
    // OpenMixer also returns 1 when there is no device, so the handle has to be tested as well.
    if (!OpenMixer() || m_hMixer == nullptr)
        return -1;
    if (FindVolumeControl()) {
        // The range comes before the position, because the slider limits a position to its current
        // range.
        SetRange(static_cast<int>(m_dwMinimum), static_cast<int>(m_dwMaximum), FALSE);
        ShowVolume();
    } else {
        EnableWindow(FALSE);
    }
    return 0;
}

void CVolumeCtrl::SetThumbColors(COLORREF thumb, COLORREF pressed)
{
    m_clrThumb = thumb;
    m_clrThumbPressed = pressed;
}

int CVolumeCtrl::OpenMixer()
{
    // Releases the handle of an earlier call; the fields below are then reset so that nothing of
    // the old device remains.
    CloseMixer();
    m_nNumMixers = m_pMixer->GetDeviceCount();
    m_MixerCaps = {};
    m_strDstLineName.Empty();
    m_strVolumeControlName.Empty();
    m_dwMinimum = m_dwMaximum = m_dwVolumeControlID = 0;
    if (m_nNumMixers == 0)
        return 1;
    if (m_pMixer->Open(0, m_hWnd, &m_hMixer) != MMSYSERR_NOERROR) {
        // Null is the mark for a closed mixer that the other methods test.
        m_hMixer = nullptr;
        return 0;
    }
    // If only the capabilities fail, the handle stays open until the next OpenMixer or the
    // destructor closes it.
    return m_pMixer->GetCaps(m_hMixer, &m_MixerCaps) == MMSYSERR_NOERROR ? 1 : 0;
}

void CVolumeCtrl::CloseMixer()
{
    if (m_hMixer != nullptr)
        m_pMixer->Close(m_hMixer);
    m_hMixer = nullptr;
}

int CVolumeCtrl::FindVolumeControl()
{
    if (m_hMixer == nullptr)
        return 0;
    // The component type is the search key; the mixer fills in the rest, of which the line id
    // leads to the control.
    MIXERLINEA line = {};
    line.cbStruct = sizeof(line);
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (m_pMixer->GetLineInfo(m_hMixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return 0;
    // Room for the single control asked for; the mixer writes it through pamxctrl.
    MIXERCONTROLA control = {};
    control.cbStruct = sizeof(control);
    MIXERLINECONTROLSA controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    if (m_pMixer->GetLineControls(m_hMixer, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
        return 0;
    m_strDstLineName = line.szName;
    m_strVolumeControlName = control.szName;
    m_dwMinimum = control.Bounds.dwMinimum;
    m_dwMaximum = control.Bounds.dwMaximum;
    m_dwVolumeControlID = control.dwControlID;
    return 1;
}

namespace {

// One uniform channel of an unsigned value.
MIXERCONTROLDETAILS UniformDetails(DWORD dwControlID, MIXERCONTROLDETAILS_UNSIGNED& value)
{
    // One channel makes the mixer treat all channels of the line alike. The result points to
    // value, which therefore must outlive it.
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof(details);
    details.dwControlID = dwControlID;
    details.cChannels = 1;
    details.cbDetails = sizeof(value);
    details.paDetails = &value;
    return details;
}

}  // namespace

int CVolumeCtrl::GetVolume(DWORD& value)
{
    if (m_hMixer == nullptr)
        return 0;
    MIXERCONTROLDETAILS_UNSIGNED detail = {};
    MIXERCONTROLDETAILS details = UniformDetails(m_dwVolumeControlID, detail);
    if (m_pMixer->GetControlDetails(m_hMixer, &details) != MMSYSERR_NOERROR)
        return 0;
    // Written only on success, so a failed read leaves the caller's value alone.
    value = detail.dwValue;
    return 1;
}

int CVolumeCtrl::SetVolume(DWORD value)
{
    if (m_hMixer == nullptr)
        return 0;
    MIXERCONTROLDETAILS_UNSIGNED detail = {value};
    MIXERCONTROLDETAILS details = UniformDetails(m_dwVolumeControlID, detail);
    return m_pMixer->SetControlDetails(m_hMixer, &details) == MMSYSERR_NOERROR ? 1 : 0;
}

void CVolumeCtrl::ShowVolume()
{
    DWORD value = 0;
    if (GetVolume(value))
        SetPos(static_cast<int>(value));
}

LRESULT CVolumeCtrl::OnMixerControlChange(WPARAM wParam, LPARAM lParam)
{
    // The null test keeps a message with a zero handle from matching a closed mixer.
    if (reinterpret_cast<HMIXER>(wParam) == m_hMixer && m_hMixer != nullptr &&
        static_cast<DWORD>(lParam) == m_dwVolumeControlID)
        ShowVolume();
    return 0;
}

// The position is read from the slider and not from the arguments, which is why VScroll can
// forward its own unchanged.
void CVolumeCtrl::HScroll(UINT, UINT)
{
    // A volume that cannot be written puts the slider back to the volume.
    if (!SetVolume(static_cast<DWORD>(GetPos())))
        ShowVolume();
}

void CVolumeCtrl::VScroll(UINT nSBCode, UINT nPos)
{
    HScroll(nSBCode, nPos);
}

BOOL CVolumeCtrl::OnEraseBkgnd(CDC* pDC)
{
    KorDrawParentBackground(this, pDC);
    // Tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void CVolumeCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto& draw = *reinterpret_cast<NMCUSTOMDRAW*>(pNMHDR);
    *pResult = KorSliderCustomDraw(draw, [&](DWORD_PTR part) {
        if (part == TBCD_THUMB)
            DrawThumb(draw);
        else
            DrawChannel(draw);
    });
}

void CVolumeCtrl::DrawThumb(const NMCUSTOMDRAW& draw)
{
    const bool bPressed = (draw.uItemState & CDIS_SELECTED) != 0;
    COLORREF colour = bPressed ? m_clrThumbPressed : m_clrThumb;
    // As 0 stands for the system colour, pure black cannot be chosen as a thumb colour.
    if (colour == 0)
        colour = ::GetSysColor(bPressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
    CDC* pDC = CDC::FromHandle(draw.hdc);
    CBrush brush(colour);
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->Ellipse(&draw.rc);
    // The brush must leave the device context before its destructor deletes it.
    pDC->SelectObject(pOld);
}

void CVolumeCtrl::DrawChannel(const NMCUSTOMDRAW& draw)
{
    CDC* pDC = CDC::FromHandle(draw.hdc);
    KorDrawParentBackground(this, pDC);
    CRect channel(draw.rc);
    // A channel taller than it is wide loses 2 pixels at the top and at the bottom: a height of
    // 100 becomes 96.
    if (channel.Height() > channel.Width())
        channel.DeflateRect(0, 2);
    for (const VolumeStrip& strip : VolumeChannelStrips(channel))
        pDC->FillSolidRect(&strip.rect, strip.colour);
}
