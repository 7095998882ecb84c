/*
 * Names a dialog in the application's list on construction and forgets it on destruction; without
 * an application context both do nothing.
 */
#include "KorCurrentDialogScope.h"

CKorCurrentDialogScope::CKorCurrentDialogScope(CWnd* pDialog) : m_pApp(KorGetAppContext()), m_pDialog(pDialog)
{
    if (m_pApp != nullptr)
        m_pApp->CurrentDialogs().Name(m_pDialog);
}

CKorCurrentDialogScope::~CKorCurrentDialogScope()
{
    if (m_pApp != nullptr)
        m_pApp->CurrentDialogs().Forget(m_pDialog);
}

INT_PTR KorDoModalAsCurrent(CDialog& dialog)
{
    // A named object, so that it lasts until DoModal has returned.
    const CKorCurrentDialogScope current(&dialog);
    return dialog.DoModal();
}
