#include "AboutDialogRun.h"

#include <KORWinAppBase.h>
#include <KorAboutDialog.h>

void RunAboutDialog(CKorAboutDialog& dialog)
{
    CKORWinAppBase* pApp = KorGetApp();
    pApp->m_pProgressDlg = &dialog;
    dialog.DoModal();
    pApp->m_pProgressDlg = nullptr;
}
