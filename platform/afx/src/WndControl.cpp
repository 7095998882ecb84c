// CWnd as the host of an ActiveX control.
#include "OleControlSite.h"

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID)
{
    // The object must have neither a window nor a control yet, and the parent must have a window.
    if (m_hWnd != nullptr || m_pCtrlSite != nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    auto* pSite = new COleControlSite(pParentWnd->m_hWnd, rect);
    HWND hWndCtrl = nullptr;
    // Subclassing routes the control's messages through this object's map. If either step fails,
    // the site is closed and released and m_pCtrlSite stays null.
    if (FAILED(pSite->CreateControl(clsid, &hWndCtrl)) || !SubclassWindow(hWndCtrl)) {
        pSite->CloseControl();
        pSite->Release();
        return FALSE;
    }
    m_pCtrlSite = pSite;
    SetDlgCtrlID(static_cast<int>(nID));
    if (lpszWindowName != nullptr)
        SetWindowText(lpszWindowName);
    ShowWindow((dwStyle & WS_VISIBLE) != 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}

LPUNKNOWN CWnd::GetControlUnknown() const
{
    return m_pCtrlSite != nullptr ? m_pCtrlSite->GetControlUnknown() : nullptr;
}
