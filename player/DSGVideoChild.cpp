/*
 * Paints the video area's background with the brush the parent returns for static controls, or
 * black without one, and then lets the control paint itself.
 */
#include "DSGVideoChild.h"

BEGIN_MESSAGE_MAP(CDSGVideoChild, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CDSGVideoChild::OnPaint()
{
    // A frame static paints only its frame: the inside is filled first.
    {
        // A client DC leaves the update region alone, so Default still finds it and validates it;
        // the block releases the DC first.
        CClientDC dc(this);
        HBRUSH hBrush = nullptr;
        if (CWnd* pParent = GetParent())
            hBrush = reinterpret_cast<HBRUSH>(pParent->SendMessage(
                WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)));
        CRect client;
        GetClientRect(&client);
        ::FillRect(dc.GetSafeHdc(), &client,
                   hBrush != nullptr ? hBrush : static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    Default();
}
