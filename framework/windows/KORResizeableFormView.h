// The base of every feature page: a form view with the layout engine and
// the painted background; below its design size it does not lay out.
#pragma once

#include "KORResizeableWnd.h"

class CKORResizeableFormView : public CFormView, public KORResizeableWnd::CResizeableWnd
{
    DECLARE_DYNAMIC(CKORResizeableFormView)
public:
    explicit CKORResizeableFormView(UINT nIDTemplate);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
