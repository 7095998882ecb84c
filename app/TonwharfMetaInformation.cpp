// The conversion page's metadata dialog.
#include "AddMetaInformationDlg.h"
#include "TonwharfApp.h"

#include <KorCurrentDialogScope.h>

// The three strings fill the dialog and are written back only after OK; on cancel the function
// returns false without fetching the entered values.
bool CTonwharfApp::EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment)
{
    CAddMetaInformationDlg dialog(pParent);
    dialog.SetMetaInformation(artist, title, comment);
    if (KorDoModalAsCurrent(dialog) != IDOK)
        return false;
    dialog.GetMetaInformation(artist, title, comment);
    return true;
}
