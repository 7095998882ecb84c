/*
 * Opens the update check dialog at the program's start, at most once per call, either after a
 * question or quietly.
 */
#include "UpdateStart.h"

#include "AppProfileKeys.h"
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
        app.WriteProfileInt(kAppRootSection, kAppHideUpdateKey, 1);
        return;
    }
    // A missing value reads as 1 and so counts as the first run.
    if (app.GetProfileInt(kKorSettingsSection, kAppFirstTimeRunKey, 1) != 0) {
        // Cleared before the question, so a No also prevents it from being asked again.
        app.WriteProfileInt(kKorSettingsSection, kAppFirstTimeRunKey, 0);
        if (AfxMessageBox(LoadModuleString(IDS_ASK_FOR_UPDATES), MB_YESNO | MB_ICONQUESTION, IDS_ASK_FOR_UPDATES) ==
            IDYES)
            RunUpdateCheck(false);
    } else if (bUpdateCheck) {
        RunUpdateCheck(true);
    }
}
