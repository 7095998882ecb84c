/*
 * Gives painting code a context over the target's clip box, filled with the target's background
 * colour from the start. The target must outlive this object, because the destructor still uses it
 * when a bitmap was made.
 */
#include "KorMemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pDC(pDC), m_bMemDC(::GetDeviceCaps(pDC->GetSafeHdc(), TECHNOLOGY) != DT_RASPRINTER)
{
    pDC->GetClipBox(&m_rect);
    if (m_bMemDC) {
        CreateCompatibleDC(pDC);
        // The clip box is in logical units, while a bitmap is sized in device pixels.
        CRect device = m_rect;
        pDC->LPtoDP(&device);
        m_bitmap.CreateCompatibleBitmap(pDC, device.Width(), device.Height());
        m_pOldBitmap = SelectObject(&m_bitmap);
        SetMapMode(pDC->GetMapMode());
        SIZE size;
        ::GetWindowExtEx(pDC->GetSafeHdc(), &size);
        ::SetWindowExtEx(m_hDC, size.cx, size.cy, nullptr);
        ::GetViewportExtEx(pDC->GetSafeHdc(), &size);
        ::SetViewportExtEx(m_hDC, size.cx, size.cy, nullptr);
        // With this origin, callers draw at the target's own coordinates, and the final copy reads
        // from the same ones.
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }
    FillSolidRect(m_rect, pDC->GetBkColor());
}

CMemDC::~CMemDC()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        // A bitmap still selected into a context cannot be deleted, so it is taken out before the
        // members are destroyed.
        SelectObject(m_pOldBitmap);
    } else {
        // The borrowed handles stay with the target.
        m_hDC = m_hAttribDC = nullptr;
    }
}
