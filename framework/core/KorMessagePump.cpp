#include "KorMessagePump.h"

BOOL KorPumpMessages(HWND hWnd, DWORD nTimeLimitMs)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return TRUE;
        if (hWnd == nullptr || !IsDialogMessageA(hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (nTimeLimitMs != static_cast<DWORD>(-1) && GetTickCount() - start >= nTimeLimitMs)
            break;
    }
    // Painting is nothing a caller queued: while only hWnd's messages are
    // taken, the thread's other windows (the owner, pop-ups) still paint.
    if (hWnd != nullptr) {
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    return FALSE;
}
