// A button of a toolbar (or a separator): its command, image, state and
// place in the bar. Kinds of buttons with a window of their own (combo
// boxes) create it when they join a bar.
#pragma once

#include <afxwin.h>

class CBCGToolBarImages;

// MFC's button styles: the kind in the low word, the state in the high word.
#ifndef TBBS_SEPARATOR
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKED 0x00010000
#define TBBS_PRESSED 0x00020000
#define TBBS_DISABLED 0x00040000
#endif

class CBCGToolbarButton : public CObject
{
    DECLARE_DYNCREATE(CBCGToolbarButton)
public:
    CBCGToolbarButton() = default;
    CBCGToolbarButton(UINT uiID, int iImage, LPCSTR lpszText = nullptr);
    ~CBCGToolbarButton() override = default;
    CBCGToolbarButton(const CBCGToolbarButton&) = delete;
    CBCGToolbarButton& operator=(const CBCGToolbarButton&) = delete;

    // Takes the command, image, text and style of another button.
    virtual void CopyFrom(const CBCGToolbarButton& src);
    // The size in a bar whose plain buttons have sizeDefault.
    virtual SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz);
    // Paints the button into rect: state frame, then the image of the images.
    virtual void OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz = TRUE,
                        BOOL bHighlight = FALSE);
    // The button joined the bar (null: it leaves its bar).
    virtual void OnChangeParentWnd(CWnd* pWndParent) {}
    // The bar gave the button a new rectangle.
    virtual void OnMove() {}
    // A notification of the button's own window; TRUE makes it the button's
    // command, which the bar then sends to its owner.
    virtual BOOL NotifyCommand(int iNotifyCode) { return FALSE; }
    // The button's own window (null for plain buttons).
    virtual HWND GetHwnd() const { return nullptr; }
    // The bar's command-UI state reached the button.
    virtual void OnEnable(BOOL bEnable) {}

    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    BOOL IsDisabled() const { return (m_nStyle & TBBS_DISABLED) != 0; }
    int GetImage() const { return m_iImage; }
    void SetImage(int iImage) { m_iImage = iImage; }
    const CRect& Rect() const { return m_rect; }
    void SetRect(const CRect& rect)
    {
        m_rect = rect;
        OnMove();
    }

    UINT m_nID = 0;
    UINT m_nStyle = TBBS_BUTTON;
    CString m_strText;

protected:
    int m_iImage = -1;
    CRect m_rect;
};
