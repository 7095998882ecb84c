/*
 * Paints the channel and thumb of a trackbar during custom draw. KorSliderCustomDraw answers each
 * stage and calls back for these two parts; OnCustomDraw supplies the drawing and then sends the
 * parent its message, so the parent's handler runs before the notification is answered.
 */
#include "KORSliderCtrl.h"

#include "KorLabelGeometry.h"

#include <KorUxTheme.h>

IMPLEMENT_DYNAMIC(CKORSliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CKORSliderCtrl, CSliderCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CKORSliderCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LRESULT KorSliderCustomDraw(const NMCUSTOMDRAW& draw, const std::function<void(DWORD_PTR part)>& drawPart)
{
    // Without this answer the control sends no item stages, and drawPart would never be called.
    if (draw.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage == CDDS_ITEMPREPAINT && (draw.dwItemSpec == TBCD_THUMB || draw.dwItemSpec == TBCD_CHANNEL)) {
        drawPart(draw.dwItemSpec);
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

void CKORSliderCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto& draw = *reinterpret_cast<NMCUSTOMDRAW*>(pNMHDR);
    *pResult = KorSliderCustomDraw(draw, [&](DWORD_PTR part) {
        if (part == TBCD_THUMB)
            DrawThumb(draw);
        else
            DrawChannel(draw);
    });
    ::SendMessageA(::GetParent(m_hWnd), WM_KOR_SLIDER_CUSTOMDRAWN, reinterpret_cast<WPARAM>(this), 0);
}

BOOL CKORSliderCtrl::OnEraseBkgnd(CDC* pDC)
{
    KorDrawParentBackground(this, pDC);
    return TRUE;
}

void CKORSliderCtrl::DrawChannel(const NMCUSTOMDRAW& draw)
{
    CRect channel(draw.rc);
    // Taller than wide means a vertical slider; its channel loses 2 pixels at the top and at the
    // bottom, 100 high becoming 96.
    if (channel.Height() > channel.Width())
        channel.DeflateRect(0, 2);
    CDC* pDC = CDC::FromHandle(draw.hdc);
    KorDrawParentBackground(this, pDC);
    const COLORREF colour = IsWindowEnabled() ? m_clrChannel : m_clrChannelDisabled;
    // Two equal end colours make a plain fill.
    KorFillHorizontalGradient(channel, pDC, colour, colour);
}

void CKORSliderCtrl::DrawThumb(const NMCUSTOMDRAW& draw)
{
    CRect thumb;
    GetThumbRect(&thumb);
    // The picture is drawn in its own size from the thumb's top left corner, not stretched to the
    // thumb.
    if (m_bmpThumb.GetSafeHandle() != nullptr) {
        BITMAP info = {};
        m_bmpThumb.GetObject(sizeof(info), &info);
        HDC hMemory = ::CreateCompatibleDC(draw.hdc);
        // The old object goes back before the DC is deleted, which leaves m_bmpThumb free to be
        // selected at the next paint.
        HGDIOBJ hOld = ::SelectObject(hMemory, m_bmpThumb.GetSafeHandle());
        ::TransparentBlt(draw.hdc, thumb.left, thumb.top, info.bmWidth, info.bmHeight, hMemory, 0, 0, info.bmWidth,
                         info.bmHeight, RGB(0xFF, 0x00, 0xFF));
        ::SelectObject(hMemory, hOld);
        ::DeleteDC(hMemory);
        return;
    }
    // Black is RGB(0, 0, 0), that is 0, so it gives the system colour instead.
    COLORREF colour = m_clrThumb != 0 ? m_clrThumb : ::GetSysColor(COLOR_BTNFACE);
    if (draw.uItemState & CDIS_SELECTED)
        colour = m_clrThumbHot != 0 ? m_clrThumbHot : ::GetSysColor(COLOR_BTNHIGHLIGHT);
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    HGDIOBJ hOldBrush = ::SelectObject(draw.hdc, hBrush);
    ::Ellipse(draw.hdc, thumb.left, thumb.top, thumb.right, thumb.bottom);
    ::SelectObject(draw.hdc, hOldBrush);
    ::DeleteObject(hBrush);
}
