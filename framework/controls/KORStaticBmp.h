// A static control that shows a bitmap resource at its natural size (with a
// transparent colour) or stretched into the control, fitted once to the
// bitmap's aspect ratio.
#pragma once

#include <afxstdctrl.h>

class CKORStaticBmp : public CStatic
{
    DECLARE_DYNAMIC(CKORStaticBmp)
public:
    CKORStaticBmp() = default;

    // Replaces the bitmap by the resource; S_OK or E_FAIL.
    HRESULT LoadBitmap(UINT nResourceID);
    CBitmap& GetBitmap() { return m_bitmap; }

    // Set by the owner.
    bool m_bNaturalSize = false;
    bool m_bKeepAspect = true;
    bool m_bTransparent = false;
    COLORREF m_clrTransparent = 0;
    bool m_bSized = false;
    bool m_bFitted = false;

protected:
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    // Fits the window once to the bitmap's aspect ratio.
    void FitToAspect(const CSize& bitmapSize);

    CBitmap m_bitmap;
};

// The rectangle of aspect ratio height / width that fits into the client
// area, centred on the axis that shrinks.
CRect KorFitAspectRect(const CRect& client, const CSize& bitmapSize);
