/*
 * Paints a bitmap resource at its natural size or stretched over the control. LoadBitmap only
 * swaps the bitmap; the window is resized by the first paint that has one, and m_bSized or
 * m_bFitted records that this was done. LoadBitmap leaves both flags alone, so a later bitmap is
 * drawn without another resize unless the owner clears them.
 */
#include "KORStaticBmp.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CKORStaticBmp, CStatic)

BEGIN_MESSAGE_MAP(CKORStaticBmp, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRect KorFitAspectRect(const CRect& client, const CSize& bitmapSize)
{
    if (bitmapSize.cx <= 0 || client.Width() <= 0)
        return client;
    const double ratio = static_cast<double>(bitmapSize.cy) / bitmapSize.cx;
    const double clientRatio = static_cast<double>(client.Height()) / client.Width();
    CRect rect = client;
    // A 200 x 100 client and a 100 x 25 bitmap compare 0.25 with 0.5, so the full width stays, the
    // height becomes 50 and the top 25.
    if (ratio < clientRatio) {
        const int height = static_cast<int>(std::lround(ratio * client.Width()));
        rect.top = client.top + (client.Height() - height) / 2;
        rect.bottom = rect.top + height;
    } else {
        const int width = static_cast<int>(std::lround(client.Height() / ratio));
        rect.left = client.left + (client.Width() - width) / 2;
        rect.right = rect.left + width;
    }
    return rect;
}

HRESULT CKORStaticBmp::LoadBitmap(UINT nResourceID)
{
    // MFC asserts when a handle is attached to an object that still holds one. After a failed load
    // the control has no bitmap, and OnPaint draws nothing.
    m_bitmap.DeleteObject();
    return m_bitmap.LoadBitmap(nResourceID) ? S_OK : E_FAIL;
}

void CKORStaticBmp::FitToAspect(const CSize& bitmapSize)
{
    CRect client;
    GetClientRect(client);
    CRect fitted = KorFitAspectRect(client, bitmapSize);
    // The window rectangle in the parent: the fitted client area plus the border.
    int border = (GetExStyle() & WS_EX_CLIENTEDGE) ? 2 : 0;
    if (GetStyle() & SS_SUNKEN)
        border += 1;
    CRect window;
    GetWindowRect(window);
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->ScreenToClient(window);
    CRect rect = fitted;
    // The fitted rectangle is relative to the client area, which starts inside the border; the
    // steps below widen it again to the outer window.
    rect.OffsetRect(window.left + border, window.top + border);
    if (rect.left >= border)
        rect.left -= border;
    if (rect.top >= border)
        rect.top -= border;
    rect.right += border;
    rect.bottom += border;
    MoveWindow(rect);
    m_bFitted = true;
}

void CKORStaticBmp::OnPaint()
{
    CPaintDC dc(this);
    if (m_bitmap.GetSafeHandle() == nullptr)
        return;
    BITMAP info = {};
    m_bitmap.GetBitmap(&info);
    const CSize size(info.bmWidth, info.bmHeight);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap* pOld = memDC.SelectObject(&m_bitmap);
    dc.SetStretchBltMode(COLORONCOLOR);
    if (m_bNaturalSize) {
        if (!m_bSized && GetParent() != nullptr) {
            SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bSized = true;
        }
        if (m_bTransparent)
            ::TransparentBlt(dc.GetSafeHdc(), 0, 0, size.cx, size.cy, memDC.GetSafeHdc(), 0, 0, size.cx, size.cy,
                             m_clrTransparent);
        else
            dc.BitBlt(0, 0, size.cx, size.cy, &memDC, 0, 0, SRCCOPY);
    } else {
        // The fit can move and shrink the window, so the client area is read only afterwards.
        if (m_bKeepAspect && !m_bFitted)
            FitToAspect(size);
        CRect client;
        GetClientRect(client);
        dc.StretchBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    memDC.SelectObject(pOld);
}
