// The framework's application class: the application base with the
// component pack's workspace, the framework's visual manager and the
// framework's message boxes with remembered answers.
#pragma once

#include "KORWinAppBase.h"
#include "KorRememberedAnswers.h"

#include <BCGCBProInc.h>

class CKORWinApp : public CKORWinAppBase, public CBCGWorkspace
{
public:
    CKORWinApp();
    // Writes the remembered answers.
    ~CKORWinApp() override;

    // The base's start-up, then the pack's resource handle, its registry
    // section "Settings" and its managers, the framework's visual manager
    // and themed buttons.
    BOOL InitApplication() override;
    // Serves the messages still queued and cleans the pack up before the base ends.
    int ExitInstance() override;
    // Traces the text (category 0x40000000), then shows the framework's box
    // (or the system's without m_bUseKorMessageBox).
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    // Messages whose answers may be remembered (profile section "MessageBoxes").
    void RegisterRememberedAnswer(int nMessageId);
    RememberedAnswer* FindRememberedAnswer(int nMessageId) const { return m_RememberedAnswers.Find(nMessageId); }
    BOOL SetRememberedAnswer(int nMessageId, int nAnswer) { return m_RememberedAnswers.Set(nMessageId, nAnswer); }
    void SaveRememberedAnswers();

    bool m_bUseKorMessageBox = true;

private:
    CKorRememberedAnswers m_RememberedAnswers;
};
