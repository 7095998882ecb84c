// Processing queued messages while waiting.
#pragma once

#include <afx.h>

// Dispatches the calling thread's queued messages (only those of hWnd when
// given, through IsDialogMessage first, and then the painting of every window
// of the thread). With nTimeLimitMs other than -1 no
// further message is taken once the limit has passed since the call began.
// A WM_QUIT ends the loop and is consumed; the result tells whether one was.
BOOL KorPumpMessages(HWND hWnd, DWORD nTimeLimitMs);
