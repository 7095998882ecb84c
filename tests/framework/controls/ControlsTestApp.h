// The application object of the controls tests: a framework application
// whose profile lives under HKEY_CURRENT_USER\Software\BravikTests in a key
// of this run, removed at the end.
#pragma once

#include "KORWinAppBase.h"

class CControlsTestApp : public CKORWinAppBase
{
};

extern CControlsTestApp theApp;
