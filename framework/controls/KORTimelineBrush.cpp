/*
 * Holds the settings of a solid or hatched fill and makes its GDI+ brushes from them when they are
 * first asked for. A brush once made is cached, owned by the object and no longer follows the
 * public fields. Assigning from another object drops both brushes, so pointers handed out earlier
 * must not be used after it.
 */
#include "KORTimeline.h"

#include <shlwapi.h>

using namespace Gdiplus;

CKORTimeline::TLBrush::TLBrush(int nKind, ARGB foreground, ARGB background, int nHatchStyle)
    : m_nKind(nKind), m_nHatchStyle(nHatchStyle), m_clrForeground(foreground), m_clrBackground(background)
{
}

CKORTimeline::TLBrush::TLBrush(const TLBrush& other)
    : m_nKind(other.m_nKind),
      m_nHatchStyle(other.m_nHatchStyle),
      m_clrForeground(other.m_clrForeground),
      m_clrBackground(other.m_clrBackground)
{
}

CKORTimeline::TLBrush& CKORTimeline::TLBrush::operator=(const TLBrush& other)
{
    if (this != &other) {
        m_nKind = other.m_nKind;
        m_nHatchStyle = other.m_nHatchStyle;
        m_clrForeground = other.m_clrForeground;
        m_clrBackground = other.m_clrBackground;
        m_pFill.reset();
        m_pContrast.reset();
    }
    return *this;
}

CKORTimeline::TLBrush::~TLBrush() = default;

Brush* CKORTimeline::TLBrush::GetFillBrush(Status* pStatus)
{
    if (m_pFill == nullptr) {
        if (m_nKind == 0)
            m_pFill = std::make_unique<SolidBrush>(Color(m_clrForeground));
        else if (m_nKind == 1)
            m_pFill = std::make_unique<HatchBrush>(static_cast<HatchStyle>(m_nHatchStyle), Color(m_clrForeground),
                                                   Color(m_clrBackground));
    }
    if (pStatus != nullptr)
        *pStatus = m_pFill != nullptr ? m_pFill->GetLastStatus() : InvalidParameter;
    return m_pFill.get();
}

ARGB CKORTimeline::TLBrush::GetContrastColour() const
{
    const Color base(m_nKind == 1 ? m_clrBackground : m_clrForeground);
    const COLORREF rgb = base.ToCOLORREF();
    WORD hue = 0, luminance = 0, saturation = 0;
    ::ColorRGBToHLS(rgb, &hue, &luminance, &saturation);
    // Luminance runs from 0 to 240 here and the shift counts in tenths of a percent of that range.
    // Black (0) is therefore lightened and white (240) darkened; shifting white upwards would give
    // no contrast at all. The COLORREF has already lost the alpha.
    const COLORREF moved = ::ColorAdjustLuma(rgb, luminance <= 200 ? 500 : -500, TRUE);
    return Color::MakeARGB(255, GetRValue(moved), GetGValue(moved), GetBValue(moved));
}

Brush* CKORTimeline::TLBrush::GetContrastBrush()
{
    if (m_pContrast == nullptr)
        m_pContrast = std::make_unique<SolidBrush>(Color(GetContrastColour()));
    return m_pContrast.get();
}
