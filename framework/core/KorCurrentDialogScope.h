// Names a dialog as the application's current dialog, the window that is
// minimised and restored together with the main window, for the life of the
// scope. Scopes may end in any order: the dialog named last by a scope that
// still lasts is current.
#pragma once

#include "KorAppContext.h"

class CKorCurrentDialogScope
{
public:
    explicit CKorCurrentDialogScope(CWnd* pDialog);
    ~CKorCurrentDialogScope();
    CKorCurrentDialogScope(const CKorCurrentDialogScope&) = delete;
    CKorCurrentDialogScope& operator=(const CKorCurrentDialogScope&) = delete;

private:
    IKorAppContext* m_pApp;
    CWnd* m_pDialog;
};

// DoModal with the dialog as the current dialog while it runs.
INT_PTR KorDoModalAsCurrent(CDialog& dialog);
