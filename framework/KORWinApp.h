// The framework's application class: the application base with the
// component pack's workspace and the framework's message boxes.
#pragma once

#include "KORWinAppBase.h"

#include <BCGCBProInc.h>

class CKORWinApp : public CKORWinAppBase, public CBCGWorkspace
{
public:
    CKORWinApp();

    // The base's start-up, then the pack's resource handle, its registry
    // section "Settings" and its managers, and themed buttons.
    BOOL InitApplication() override;
    // Serves the messages still queued and cleans the pack up before the base ends.
    int ExitInstance() override;
    // Traces the text (category 0x40000000), then shows the box.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    bool m_bUseKorMessageBox = true;
};
