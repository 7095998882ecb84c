// The application object of the window tests: a framework application
// (message boxes go through the framework) with its profile under
// HKEY_CURRENT_USER\Software\BravikTests.
#pragma once

#include "KORVisualManager.h"
#include "KORWinApp.h"

class CWindowTestApp : public CKORWinApp
{
};

extern CWindowTestApp theApp;

// Serves the thread's messages for a while (painting, timers).
void PumpMessagesFor(DWORD milliseconds);
