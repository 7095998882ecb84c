// The base of every dialog of the program: a pack dialog with the layout
// engine, the painted background and the minimum size.
#pragma once

#include "KORResizeableWnd.h"

#include <BCGCBProInc.h>

class CKORResizeableDialog : public CBCGDialog, public KORResizeableWnd::CResizeableWnd
{
    DECLARE_DYNAMIC(CKORResizeableDialog)
public:
    explicit CKORResizeableDialog(UINT nIDTemplate, CWnd* pParent = nullptr, bool bGripper = true);

    // The dialog's set-up, then the layout capture.
    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
