#include "TonwharfApp.h"

#include "AboutDialogRun.h"
#include "res/BravikResource.h"

#include <KorAboutDialog.h>
#include <KorAppHelpers.h>

// The about box of a feature page: the maker's link, credit and logo.
void CTonwharfApp::ShowPageAbout(CWnd* pParent)
{
    CKorAboutDialog dialog(pParent);
    dialog.SetLinks(LoadModuleString(IDS_MAKER_LINK), "", "");
    dialog.SetPoweredBy(LoadModuleString(IDS_MAKER_CREDIT), dialog.m_strCompany, dialog.m_bCompanyVerbatim);
    dialog.m_nLogo1 = IDB_MAKER_LOGO;
    dialog.m_hIcon = m_hAppIcon;
    RunAboutDialog(dialog);
}
