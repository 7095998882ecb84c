// The conversion page's metadata dialog.
#include "AddMetaInformationDlg.h"
#include "TonwharfApp.h"

bool CTonwharfApp::EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment)
{
    CAddMetaInformationDlg dialog(pParent);
    dialog.SetMetaInformation(artist, title, comment);
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.GetMetaInformation(artist, title, comment);
    return true;
}
