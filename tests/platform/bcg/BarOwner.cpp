/*
 * Plays the owner window that bars and menus report to. Commands and toolbar resets arrive in
 * WindowProc, which logs them, while command-UI requests arrive in OnCmdMsg and are answered from
 * the id sets. The free functions drive the windows by pumping posted messages and sending mouse
 * input.
 */
#include "BarOwner.h"

CBarOwner::CBarOwner(CWnd* pParent)
{
    const DWORD dwStyle = pParent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    CreateEx(0, AfxRegisterWndClass(0), "owner", dwStyle, 20, 20, 400, 200, pParent->GetSafeHwnd(), nullptr);
}

CBarOwner::~CBarOwner()
{
    DestroyWindow();
}

BOOL CBarOwner::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Ids outside the set take the normal route, so they look like commands without a handler.
    if (handled.count(nID) == 0)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        pCmdUI->Enable(disabled.count(nID) == 0);
        pCmdUI->SetCheck(checked.count(nID) != 0 ? 1 : 0);
    }
    return TRUE;
}

LRESULT CBarOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means a menu or accelerator; control notifications carry a handle and go on to
    // CWnd.
    if (message == WM_COMMAND && lParam == 0) {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    if (message == BCGM_RESETTOOLBAR) {
        resets.push_back(static_cast<UINT>(wParam));
        if (onReset)
            onReset(static_cast<UINT>(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void ServePostedMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void SendMouse(CWnd& wnd, UINT message, CPoint point)
{
    const WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : (message == WM_RBUTTONDOWN ? MK_RBUTTON : 0);
    wnd.SendMessage(message, keys, MAKELPARAM(point.x, point.y));
}
