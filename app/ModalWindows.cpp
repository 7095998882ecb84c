/*
 * Walks the top-level windows of the calling thread and stops at the first that is visible and
 * enabled while its owner is disabled.
 */
#include "ModalWindows.h"

#include <windows.h>

namespace {

BOOL CALLBACK FindModalWindow(HWND hWnd, LPARAM lParam)
{
    const HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    if (hOwner == nullptr || ::IsWindowEnabled(hOwner) || !::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
        return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
}

}  // namespace

bool IsModalWindowOpen()
{
    bool found = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindModalWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
