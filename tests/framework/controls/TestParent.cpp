/*
 * Notes each notification code and command before passing it to CWnd, whose normal routing,
 * reflection to the control included, still takes place and decides the result.
 */
#include "TestParent.h"

CTestParent::CTestParent()
{
    CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
}

CTestParent::~CTestParent()
{
    DestroyWindow();
}

BOOL CTestParent::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CTestParent::OnCommand(WPARAM wParam, LPARAM lParam)
{
    commands.push_back(wParam);
    return CWnd::OnCommand(wParam, lParam);
}
