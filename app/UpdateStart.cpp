#include "UpdateStart.h"

#include "InternetDlg.h"
#include "res/BravikResource.h"

#include <KorAppHelpers.h>

namespace {

void RunUpdateCheck(bool bQuiet)
{
    CInternetDlg dialog;
    dialog.m_bQuiet = bQuiet;
    dialog.DoModal();
}

}  // namespace

void AskForUpdatesAtStart(CWinApp& app, bool bHideUpdates, bool bUpdateCheck)
{
    if (bHideUpdates) {
        app.WriteProfileInt("", "HideUpdate", 1);
        return;
    }
    if (app.GetProfileInt("Settings", "FirstTimeRun", 1) != 0) {
        app.WriteProfileInt("Settings", "FirstTimeRun", 0);
        if (AfxMessageBox(LoadModuleString(IDS_ASK_FOR_UPDATES), MB_YESNO | MB_ICONQUESTION, IDS_ASK_FOR_UPDATES) ==
            IDYES)
            RunUpdateCheck(false);
    } else if (bUpdateCheck) {
        RunUpdateCheck(true);
    }
}
