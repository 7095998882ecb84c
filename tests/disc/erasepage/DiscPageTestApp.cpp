/*
 * Creates a plain popup window to own the progress dialog and counts the finished messages that
 * reach it.
 */
#include "DiscPageTestApp.h"

#include "KORTaskProgressDialog.h"

bool DialogOwner::Create()
{
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr) !=
           FALSE;
}

LRESULT DialogOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KOR_TASKDLG_FINISHED)
        ++finished;
    return CWnd::WindowProc(message, wParam, lParam);
}
