// The engine's messages during a windowed install, shown in setup's progress
// window: the action under way and the bar; the engine's errors, warnings and
// questions in message boxes the window owns. A Cancel in the window stops
// the install.
#pragma once

#include "SetupProgressUi.h"

#include <windows.h>
#include <msi.h>

#include <string>

class EngineUi
{
public:
    EngineUi(SetupProgressUi& progress, std::string caption);
    EngineUi(const EngineUi&) = delete;
    EngineUi& operator=(const EngineUi&) = delete;

    // The messages Handler takes (the filter of MsiSetExternalUIA).
    static const DWORD kMessages;
    // The handler for MsiSetExternalUIA with an EngineUi as its context.
    static INT WINAPI Handler(LPVOID context, UINT type, LPCSTR message);

    // What the engine gets for one message: IDOK, IDCANCEL, the button of a
    // box, or 0 to leave the message to the engine.
    int OnMessage(UINT type, LPCSTR message);
    // True once an error of the engine was shown.
    bool ToldError() const { return m_toldError; }

private:
    int OnProgress(LPCSTR message);
    int OnActionStart(LPCSTR message);
    int Box(UINT type, LPCSTR message, UINT icon);
    int Going() const { return m_progress.IsCancelled() ? IDCANCEL : IDOK; }

    SetupProgressUi& m_progress;
    std::string m_caption;
    DWORD m_ticksPerData = 0;
    bool m_toldError = false;
};
