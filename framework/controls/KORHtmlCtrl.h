// The web browser view as a control of a dialog, made in place of a
// placeholder static. Links that begin with "app:" are commands for the
// program (OnAppCommand), obeyed only on the program's own pages.
#pragma once

#include "KORExtendedHtmlView.h"

class CKORHtmlCtrl : public CKORExtendedHtmlView
{
    DECLARE_DYNAMIC(CKORHtmlCtrl)
public:
    enum { IDC_PLACEHOLDER = 1263 };

    // Replaces the dialog's static IDC_PLACEHOLDER by the control (same
    // rectangle and id) and shows the initial HTML; FALSE when there is no
    // such static or no browser.
    BOOL CreateFromPlaceholder(CWnd* pDialog);

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    // The text after "app:" of a link on one of the program's own pages.
    virtual void OnAppCommand(LPCSTR lpszCommand);

protected:
    // A member of its dialog: the object stays when the window goes.
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
