#include "KorCurrentDialogScope.h"

CKorCurrentDialogScope::CKorCurrentDialogScope(CWnd* pDialog) : m_pApp(KorGetAppContext())
{
    if (m_pApp == nullptr)
        return;
    m_pPrevious = m_pApp->GetProgressDialog();
    m_pApp->SetProgressDialog(pDialog);
}

CKorCurrentDialogScope::~CKorCurrentDialogScope()
{
    if (m_pApp != nullptr)
        m_pApp->SetProgressDialog(m_pPrevious);
}

INT_PTR KorDoModalAsCurrent(CDialog& dialog)
{
    const CKorCurrentDialogScope current(&dialog);
    return dialog.DoModal();
}
