/*
 * Hands a dialog's messages to both of its bases, the pack dialog and the layout engine, in an
 * order that depends on the message. Size and notification messages reach the dialog first, while
 * raw messages, size limits and control colours go to the engine first. The layout is captured
 * once the dialog is set up.
 */
#include "KORResizeableDialog.h"

#include "KORWinAppBase.h"

IMPLEMENT_DYNAMIC(CKORResizeableDialog, CBCGDialog)

BEGIN_MESSAGE_MAP(CKORResizeableDialog, CBCGDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SYSCOMMAND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CKORResizeableDialog::CKORResizeableDialog(UINT nIDTemplate, CWnd* pParent, bool bGripper)
    : CBCGDialog(nIDTemplate, pParent), CResizeableWnd(this, nIDTemplate, bGripper)
{
}

BOOL CKORResizeableDialog::OnInitDialog()
{
    CBCGDialog::OnInitDialog();
    CaptureLayout();
    return TRUE;
}

BOOL CKORResizeableDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL bResult = CBCGDialog::OnNotify(wParam, lParam, pResult);
    AfterNotify(lParam);
    return bResult;
}

BOOL CKORResizeableDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A message the filter answers with nonzero never reaches the dialog's dispatch, and so none
    // of the handlers below.
    return FilterWndMsg(message, wParam, pResult) || CBCGDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CKORResizeableDialog::OnSize(UINT nType, int cx, int cy)
{
    CBCGDialog::OnSize(nType, cx, cy);
    OnSizeDialog(nType, cx, cy);
}

void CKORResizeableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    FillMinMaxInfo(lpMMI);
    CBCGDialog::OnGetMinMaxInfo(lpMMI);
}

void CKORResizeableDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits itself: a drag of the right edge arrives as 0xF002 and
    // matches SC_SIZE (0xF000) only when masked.
    const UINT command = nID & 0xFFF0;
    if (command == SC_SIZE) {
        // The default handling runs the sizing loop and returns when the drag ends, so the
        // suspension spans the whole drag.
        SuspendThrottling(true);
        CBCGDialog::OnSysCommand(nID, lParam);
        SuspendThrottling(false);
        return;
    }
    CKORWinAppBase* pApp = KorGetApp();
    CWnd* pCurrentDialog = pApp != nullptr ? pApp->m_CurrentDialogs.Current() : nullptr;
    // Minimises the current dialog and the main window in place of the default handling; without a
    // live current dialog the command falls through to it.
    if (command == SC_MINIMIZE && pCurrentDialog != nullptr && ::IsWindow(pCurrentDialog->GetSafeHwnd())) {
        pCurrentDialog->ShowWindow(SW_MINIMIZE);
        if (pApp->m_pMainWnd != nullptr)
            pApp->m_pMainWnd->ShowWindow(SW_MINIMIZE);
        return;
    }
    CBCGDialog::OnSysCommand(nID, lParam);
}

HBRUSH CKORResizeableDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CResizeableWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    return hBrush != nullptr ? hBrush : CBCGDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
