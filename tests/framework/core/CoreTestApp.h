// The application object of the framework core's tests: a plain application,
// as the core asks nothing of a framework one.
#pragma once

#include <afxwin.h>

extern CWinApp theApp;
