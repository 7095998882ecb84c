// The drop-down list that opens under a list cell with a drop-down: a popup
// with a thin border holding a list box, a scroll bar and a tool tip for
// entries too wide to read. It decides nothing: it tells the list control
// of keys and clicks through four registered messages (wParam and lParam 0).
#pragma once

#include <afxcmn.h>

extern const UINT WM_XCOMBOLIST_VK_RETURN;  // accept the current entry
extern const UINT WM_XCOMBOLIST_VK_ESCAPE;  // cancel
extern const UINT WM_XCOMBOLIST_KEYDOWN;    // a navigation key moved the current entry
extern const UINT WM_XCOMBOLIST_LBUTTONUP;  // a click: accept the current entry

class CXComboList : public CWnd
{
public:
    CXComboList();
    ~CXComboList() override;

    // Opens the popup under a cell (list-control client coordinates),
    // owned by the list control, with the number of visible lines.
    BOOL Create(CWnd* pListCtrl, const CRect& cell, int nLines);
    // Gives the list box the focus; the first time also sizes the popup to
    // its entries and starts following the mouse over them.
    void Show();

    // The list box, which the list control fills and reads.
    CListBox& GetListBox() { return m_ListBox; }
    virtual CScrollBar* GetScrollBar() { return &m_wndSBVert; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Tell(UINT nMessage) const;
    // The current entry follows the mouse; entries too wide get the tool tip.
    void TrackHover();
    void SetScrollPosClamped(int nPos);

    CListBox m_ListBox;
    CScrollBar m_wndSBVert;
    CToolTipCtrl m_ToolTip;
    CWnd* m_pListCtrl = nullptr;
    CRect m_rectListBox;  // as shown, in client coordinates
    int m_nFocusLosses = 0;
    BOOL m_bFirstShow = TRUE;
    int m_nScrollBarWidth;
    int m_nLines = 5;
};
