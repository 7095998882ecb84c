/*
 * Works out where each part of the timeline sits and passes the result on to hit testing, painting
 * and tooltips. Layout gathers sizes, lets KorLayoutTimeline compute m_Geometry, and copies the
 * button rectangles back. The range hit boxes, marker zones and tool rectangles come after that,
 * because they read those fresh values.
 */
#include "KORTimeline.h"

#include <KorTime.h>

using namespace Gdiplus;

namespace {

// The tooltip tool of each tool button (the audio buttons share one).
UINT ToolOfButton(int nButton)
{
    // Relies on the order of the button constants: everything up to TL_BUTTON_AUDIO_OFF maps to
    // tool 5.
    if (nButton <= TL_BUTTON_AUDIO_OFF)
        return 5;
    if (nButton == TL_BUTTON_ZOOM)
        return 6;
    if (nButton == TL_BUTTON_MODE)
        return 16;
    return static_cast<UINT>(nButton + 2);
}

}  // namespace

void CKORTimeline::Layout()
{
    KorTimelineLayoutInput input;
    if (m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        input.width = client.Width();
        input.height = client.Height();
    }
    // The mode button is left out because its size comes from its present rectangle, passed in
    // below, and not from a picture. A button without a normal picture keeps the default size of
    // the input record.
    for (int nButton = 0; nButton < TL_BUTTON_MODE; ++nButton) {
        const auto& pNormal = m_Buttons[nButton].pictures[TL_STATE_NORMAL];
        if (pNormal != nullptr)
            input.buttons[nButton] = Size(static_cast<INT>(pNormal->GetWidth()),
                                          static_cast<INT>(pNormal->GetHeight()));
    }
    input.filmStrip = m_nFilmStrip;
    input.modeButton = m_Buttons[TL_BUTTON_MODE].rect;
    m_Geometry = KorLayoutTimeline(input);
    for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton)
        m_Buttons[nButton].rect = m_Geometry.buttons[nButton];

    const KorTimeStrip band = BandStrip();
    for (const auto& pRange : m_Ranges)
        pRange->hit = KorRangeHitRectsAt(KorTimeToX(band, pRange->begin), KorTimeToX(band, pRange->end),
                                         m_Geometry.inner);
    UpdateMarkerZones();
    UpdateToolRects();
}

void CKORTimeline::UpdateMarkerZones()
{
    // Cleared first, so a position that is unset or out of view leaves empty zones, which catch no
    // click and which PaintPosition takes as nothing to draw.
    m_BandMarkerZones[0] = m_BandMarkerZones[1] = m_OverviewMarkerZone = Rect();
    if (!KorRefTimeIsSet(m_rtPosition))
        return;
    const Rect& band = m_Geometry.band;
    const INT x = KorTimeToX(BandStrip(), m_rtPosition);
    if (m_rtPosition >= m_Style.rtVisibleStart && m_rtPosition <= m_Style.rtVisibleEnd && x >= band.X &&
        x <= band.GetRight()) {
        // Six pixels around x: for x = 100 the zone covers 97 to 102.
        m_BandMarkerZones[0] = Rect(x - 3, band.Y, 6, m_nFilmStrip);
        m_BandMarkerZones[1] = Rect(x - 3, band.GetBottom() - m_nFilmStrip, 6, m_nFilmStrip);
    }
    const Rect& overview = m_Geometry.overview;
    const INT xOverview = KorTimeToX(OverviewStrip(), m_rtPosition);
    if (m_rtPosition >= m_Style.rtSpanStart && m_rtPosition <= m_Style.rtSpanEnd && xOverview >= overview.X &&
        xOverview <= overview.GetRight())
        m_OverviewMarkerZone = Rect(xOverview - 3, overview.Y, 6, overview.Height);
}

void CKORTimeline::UpdateToolRects()
{
    if (m_ToolTip.m_hWnd == nullptr)
        return;
    const RECT band = KorGdipRectToRect(m_Geometry.band);
    m_ToolTip.SetToolRect(this, 1, &band);
    const RECT overview = KorGdipRectToRect(m_Geometry.overview);
    m_ToolTip.SetToolRect(this, 2, &overview);
    for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton) {
        if (nButton == TL_BUTTON_ZOOM_OUT || nButton == TL_BUTTON_ZOOM_IN)
            continue;
        // Just the visible audio button may set the rectangle of the shared tool; a second call
        // would overwrite the first.
        if (nButton == TL_BUTTON_AUDIO_OFF || (nButton == TL_BUTTON_AUDIO_ON && m_bAudio))
            continue;
        const RECT rect = KorGdipRectToRect(m_Buttons[nButton].rect);
        m_ToolTip.SetToolRect(this, ToolOfButton(nButton), &rect);
    }
    if (m_bAudio) {
        const RECT rect = KorGdipRectToRect(m_Buttons[TL_BUTTON_AUDIO_OFF].rect);
        m_ToolTip.SetToolRect(this, ToolOfButton(TL_BUTTON_AUDIO_OFF), &rect);
    }
}
