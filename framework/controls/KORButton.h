// A push button for painted page backgrounds: when ClearType is on and
// visual styles are off it paints its background from its parent and
// repaints itself around clicks, key presses and focus changes, so the
// smoothed caption is never drawn over stale pixels. Otherwise it is a
// plain button.
#pragma once

#include <afxwin.h>

class CKORButton : public CButton
{
    DECLARE_DYNAMIC(CKORButton)
public:
    // Own background when ClearType is on and visual styles are off.
    CKORButton();
    explicit CKORButton(bool bOwnBackground);

    bool HasOwnBackground() const { return m_bOwnBackground; }

protected:
    // Paints the button's background; TRUE when it did. Derived buttons may paint another.
    virtual BOOL OnEraseBackground(CDC* pDC);

private:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Waits for the button's own painting to finish and has it all repainted.
    void RepaintAfterPause();

    const bool m_bOwnBackground;

    DECLARE_MESSAGE_MAP()
};
