// The update question and check at the program's start.
#pragma once

#include <afxwin.h>

// With updates hidden: records "HideUpdate" = 1 and asks nothing. On the
// first run ("Settings"\"FirstTimeRun"): asks whether to search for updates
// and checks on Yes. Later runs check quietly when the check on start is set.
void AskForUpdatesAtStart(CWinApp& app, bool bHideUpdates, bool bUpdateCheck);
