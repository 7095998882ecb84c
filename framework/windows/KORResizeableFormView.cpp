/*
 * Connects a form view to the layout engine: the view handles sizing and notifications before the
 * engine does, while raw messages and control colours are offered to the engine first.
 */
#include "KORResizeableFormView.h"

IMPLEMENT_DYNAMIC(CKORResizeableFormView, CFormView)

BEGIN_MESSAGE_MAP(CKORResizeableFormView, CFormView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_INITDIALOG, &CKORResizeableFormView::OnInitDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CKORResizeableFormView::CKORResizeableFormView(UINT nIDTemplate)
    : CFormView(nIDTemplate), CResizeableWnd(this, nIDTemplate, true)
{
}

LRESULT CKORResizeableFormView::OnInitDialog(WPARAM, LPARAM)
{
    // Default passes on the message being handled with its original parameters, so the handler
    // leaves its own unnamed; the capture has to follow this initialisation.
    Default();
    CaptureLayout();
    return TRUE;
}

BOOL CKORResizeableFormView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL bResult = CFormView::OnNotify(wParam, lParam, pResult);
    AfterNotify(lParam);
    return bResult;
}

BOOL CKORResizeableFormView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return FilterWndMsg(message, wParam, pResult) || CFormView::OnWndMsg(message, wParam, lParam, pResult);
}

void CKORResizeableFormView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    OnSizeFormView(nType, cx, cy);
}

HBRUSH CKORResizeableFormView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The qualified name picks the engine's handler; unqualified, the call would come back to this
    // method. A null brush leaves the colouring to the view.
    HBRUSH hBrush = CResizeableWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    return hBrush != nullptr ? hBrush : CFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}
