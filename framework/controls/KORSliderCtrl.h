// A trackbar that draws its channel and thumb itself through custom draw
// on the page's painted background, and tells its parent after every
// custom-draw notification.
#pragma once

#include <afxcmn.h>

#include <functional>

// Sent to the slider's parent after each custom-draw notification: wParam
// the CKORSliderCtrl, lParam 0.
#define WM_KOR_SLIDER_CUSTOMDRAWN (WM_USER + 113)

// The custom-draw answer of a slider that paints its channel and thumb
// itself: drawPart paints TBCD_CHANNEL or TBCD_THUMB, whose default drawing
// is then skipped; the other parts are drawn as usual.
LRESULT KorSliderCustomDraw(const NMCUSTOMDRAW& draw, const std::function<void(DWORD_PTR part)>& drawPart);

class CKORSliderCtrl : public CSliderCtrl
{
    DECLARE_DYNAMIC(CKORSliderCtrl)
public:
    CKORSliderCtrl() = default;

    // Set before the slider is first drawn.
    // Optional picture of the thumb; magenta (0xFF00FF) is transparent.
    CBitmap m_bmpThumb;
    // Thumb fill; 0 means COLOR_BTNFACE.
    COLORREF m_clrThumb = 0;
    // Thumb fill while the thumb is selected; 0 means COLOR_BTNHIGHLIGHT.
    COLORREF m_clrThumbHot = 0;
    COLORREF m_clrChannel = RGB(0x80, 0x80, 0x80);
    COLORREF m_clrChannelDisabled = RGB(0xC8, 0xC8, 0xC8);

private:
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    void DrawChannel(const NMCUSTOMDRAW& draw);
    void DrawThumb(const NMCUSTOMDRAW& draw);

    DECLARE_MESSAGE_MAP()
};
