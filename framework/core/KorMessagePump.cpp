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
    return FALSE;
}
