// CWnd members beyond thin wrappers of the window functions.
#include "ThreadState.h"

#include <shellapi.h>
#include <vector>

namespace {

// Text, style, placement and ancestor lookups work from m_hWnd and ask the system anew on each
// call. The ancestor walks climb by window handle and turn to a CWnd object only to test for a
// frame or to return the result. The helper here serves SendMessageToDescendants: it visits
// children in Z order, each before its own descendants.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // The next sibling is read after the message was handled, so receivers must not destroy or
    // reorder their windows.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // Without bOnlyPerm every child gets the message; with it only those having a permanent
        // object do, called directly. Children without one are still searched when bDeep is set.
        if (!bOnlyPerm)
            ::SendMessageA(hWndChild, message, wParam, lParam);
        else if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
            AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        if (bDeep)
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

}  // namespace

CString AfxWindowText(HWND hWnd)
{
    int length = ::GetWindowTextLengthA(hWnd);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    // The reported length may exceed the real one, so the string takes the count actually copied:
    // 10 reported and 8 copied give 8 characters.
    int n = ::GetWindowTextA(hWnd, buffer.data(), length + 1);
    return CString(buffer.data(), n);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = AfxWindowText(m_hWnd);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    // A missing control gives an empty string and 0, just like a control without text.
    rString = hWnd != nullptr ? AfxWindowText(hWnd) : CString();
    return rString.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set. Style 5 with 4 removed and 2 added
    // gives 3.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(newStyle));
    // nFlags adds SetWindowPos flags such as SWP_FRAMECHANGED, which makes a frame style take
    // effect; it is ignored when the style did not change.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetExStyle();
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(newStyle));
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // The window does not take ownership: the font must outlive its use there.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu());
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // &CWnd::wndTop and friends are spelled as these handles in MFC code.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

// A RECT is read as two adjacent points, left/top and then right/bottom, each converted in place.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    // A child is placed in its parent's client coordinates, so the parent overrides even
    // pAlternateOwner.
    if (GetStyle() & WS_CHILD)
        hWndCenter = ::GetParent(m_hWnd);
    CRect rcArea;
    CRect rcCenter;
    // A hidden or minimised owner is no use as a centre; the work area then serves as both centre
    // and limit.
    if (hWndCenter != nullptr && !(GetStyle() & WS_CHILD) && (::GetWindowLongA(hWndCenter, GWL_STYLE) & WS_VISIBLE) &&
        !::IsIconic(hWndCenter)) {
        ::GetWindowRect(hWndCenter, &rcCenter);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    } else if (hWndCenter != nullptr && (GetStyle() & WS_CHILD)) {
        ::GetClientRect(hWndCenter, &rcArea);
        rcCenter = rcArea;
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
        rcCenter = rcArea;
    }
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    // Only the width and height of rcDlg count. A centre at 500 and a width of 400 give left 300.
    int left = rcCenter.CenterPoint().x - rcDlg.Width() / 2;
    int top = rcCenter.CenterPoint().y - rcDlg.Height() / 2;
    // Right and bottom are corrected before left and top, so an oversized window keeps its
    // top-left corner in view. In an area from 0 to 800, a width of 1000 gives -100, then -200,
    // and finally 0.
    if (left + rcDlg.Width() > rcArea.right)
        left = rcArea.right - rcDlg.Width();
    if (left < rcArea.left)
        left = rcArea.left;
    if (top + rcDlg.Height() > rcArea.bottom)
        top = rcArea.bottom - rcDlg.Height();
    if (top < rcArea.top)
        top = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetOwner() const
{
    // An owner set explicitly wins over the parent or owner known to the system.
    if (m_hWndOwner != nullptr)
        return FromHandle(m_hWndOwner);
    return (GetStyle() & WS_CHILD) ? GetParent() : FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWnd = m_hWnd;
    // Stops at the first window that is not a child, so a popup returns itself; owners are not
    // followed.
    while (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND parent = ::GetParent(hWnd);
        if (parent == nullptr)
            break;
        hWnd = parent;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hWnd = m_hWnd;
    // Unlike GetTopLevelParent this also crosses owners: from a button to its dialog, then to the
    // frame owning the dialog.
    for (HWND owner;
         (owner = ::GetWindow(hWnd, GW_OWNER)) != nullptr || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD);) {
        if (owner == nullptr)
            owner = ::GetParent(hWnd);
        if (owner == nullptr)
            break;
        hWnd = owner;
    }
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The search starts above this window, so a frame never finds itself. GetParent gives the
    // owner of a popup, so the walk also leaves dialogs.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* self = FromHandlePermanent(m_hWnd);
    CFrameWnd* pFrame = self != nullptr && self->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(self)
                                                                                    : GetParentFrame();
    // Climbs from frame to frame until one has no frame above it; null only when there was none to
    // start from.
    while (pFrame != nullptr) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (pParent == nullptr)
            break;
        pFrame = pParent;
    }
    return pFrame;
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // The group's ids must be consecutive; 0 means that none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    }
    return 0;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    if (lpszCaption == nullptr)
        lpszCaption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ::DragAcceptFiles(m_hWnd, bAccept);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    // Both fields must be set before the call, so the caller need not fill them; nMask picks the
    // values to be fetched.
    lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}
