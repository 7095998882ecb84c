// The program's WinMain inside the crash handler's exception frame.
#pragma once

#include <afx.h>

// AfxWinInit, the application's InitApplication and InitInstance, then the
// message loop (or ExitInstance when InitInstance failed), then AfxWinTerm.
// -1 when AfxWinInit or InitApplication failed. An exception of this thread
// that nothing handles is reported (KorWriteCrashReport) and, when the
// crash-report program was started, ends the process quietly with 0.
int KorRunWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
