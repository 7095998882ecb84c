/*
 * Helpers for windows and their children, working on Win32 handles and keeping no state between
 * calls. Tooltips take two steps: the tooltip control is created with a tool for each child, and
 * then mouse messages are relayed under the handle of the child that holds the window they were
 * sent to. The layout helpers work in the client coordinates of the parent. The two re-creating
 * functions share one routine that destroys a control and builds it again, because a style bit
 * given at creation is to be dropped.
 */
#include "KorWindowUtils.h"

#include <KORVisualManager.h>
#include <KorUxTheme.h>

#include <iterator>
#include <vector>

// Measures the text once without dots to get an upper bound, then shortens it one character at a
// time until it fits with the dots.
BOOL KorFitTextWithEllipsis(CDC* pDC, CString& text, const CRect& rect)
{
    // A width of 101 leaves 100 pixels; a width of 1 stays 1 instead of becoming 0.
    const int width = rect.Width() > 1 ? rect.Width() - 1 : rect.Width();
    int length = text.GetLength();
    int fit = 0;
    SIZE size;
    if (!::GetTextExtentExPointA(pDC->m_hDC, text, length, width, &fit, nullptr, &size))
        return FALSE;
    if (fit >= length)
        return TRUE;
    // The count was taken without the dots, so the first candidate is often still too wide: with 8
    // characters fitting, "Hello world" is tried as "Hello wo...", then as "Hello w...".
    for (; fit > 0; --fit) {
        CString candidate = text.Left(fit) + "...";
        if (!::GetTextExtentPoint32A(pDC->m_hDC, candidate, candidate.GetLength(), &size))
            return FALSE;
        if (size.cx <= width) {
            text = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

std::vector<HWND> KorChildWindows(const CWnd& wnd)
{
    std::vector<HWND> children;
    for (HWND hChild = ::GetWindow(wnd.m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    return children;
}

void KorAddChildToolTips(CWnd* pWnd, CToolTipCtrl& toolTip)
{
    KorAddChildToolTips(pWnd, toolTip, KorChildWindows(*pWnd));
}

// Does nothing more when the tooltip cannot be created, so its handle stays null, which
// KorRelayToolTipEvent checks for.
void KorAddChildToolTips(CWnd* pWnd, CToolTipCtrl& toolTip, const std::vector<HWND>& children)
{
    if (!toolTip.Create(pWnd))
        return;
    toolTip.Activate(TRUE);
    toolTip.SetDelayTime(TTDT_AUTOPOP, 10000);
    for (HWND hChild : children) {
        // The list may be older than the call: a handle that has been destroyed or given another
        // parent fails this test.
        if (::GetParent(hChild) != pWnd->m_hWnd)
            continue;
        CWnd* pChild = CWnd::FromHandle(hChild);
        char text[512] = {};
        int id = pChild->GetDlgCtrlID();
        // A child without a positive id or a matching string still gets a tool, whose text is
        // requested when it is shown.
        if (id > 0 && ::LoadStringA(AfxGetResourceHandle(), static_cast<UINT>(id), text, sizeof(text)) > 0)
            toolTip.AddTool(pChild, text);
        else
            toolTip.AddTool(pChild);
    }
    // Setting a maximum width also lets long texts wrap into several lines; a screen 1920 pixels
    // wide gives 480.
    toolTip.SetMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 4);
}

void KorRelayToolTipEvent(const MSG* pMsg, CToolTipCtrl& toolTip, CWnd* pParent)
{
    if (pMsg->message < 0x200 || pMsg->message > 0x20D || !CKORVisualManager::GetInstance()->AreToolTipsOn())
        return;
    HWND hParent = pParent->GetSafeHwnd();
    HWND hChild = pMsg->hwnd;
    // Climbs to the direct child of the parent, since those are the windows registered as tools: a
    // message for the edit field inside a combo box ends at the combo box. A message for the
    // parent itself climbs to null and is dropped.
    while (hChild != nullptr && ::GetParent(hChild) != hParent)
        hChild = ::GetParent(hChild);
    if (hChild == nullptr || toolTip.m_hWnd == nullptr)
        return;
    // The handle is changed in a copy, so the caller can go on dispatching the message to its real
    // window.
    MSG copy = *pMsg;
    copy.hwnd = hChild;
    toolTip.RelayEvent(&copy);
}

void KorShiftChildWindows(CWnd* pWnd, int dy, int y, BOOL bGrow, BOOL bAbove)
{
    // The children are listed before any of them is moved, so the walk does not depend on the
    // changes made below.
    std::vector<HWND> children;
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    bool moved = false;
    for (HWND hChild : children) {
        CRect rect;
        ::GetWindowRect(hChild, &rect);
        pWnd->ScreenToClient(&rect);
        // Both comparisons are strict, so a child whose top is exactly y stays. With y 100 and dy
        // 20, a top of 120 becomes 140 and a top of 100 does not change.
        if (bAbove ? rect.top < y : rect.top > y) {
            ::SetWindowPos(hChild, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            moved = true;
        }
    }
    if (moved && bGrow) {
        CRect window, client;
        pWnd->GetWindowRect(&window);
        pWnd->GetClientRect(&client);
        pWnd->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + dy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void KorHideChildrenInRect(CWnd* pWnd, const CRect& rect)
{
    for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect child;
        pChild->GetWindowRect(&child);
        pWnd->ScreenToClient(&child);
        // The corner alone decides: a child that starts outside and reaches into the rectangle
        // stays visible. The right and bottom edges do not count as inside.
        if (rect.PtInRect(child.TopLeft()))
            pChild->ShowWindow(SW_HIDE);
    }
}

BOOL KorIsEditWindow(HWND hWnd)
{
    // A longer class name is cut to 15 characters, which still cannot equal "edit".
    char className[16] = {};
    return ::GetClassNameA(hWnd, className, sizeof(className)) != 0 && lstrcmpiA(className, "edit") == 0;
}

BOOL KorSetDlgItemTextIfChanged(LPCSTR lpszText, CWnd* pDialog, int nID)
{
    HWND hItem = ::GetDlgItem(pDialog->GetSafeHwnd(), nID);
    if (hItem == nullptr)
        return FALSE;
    char current[1025] = {};
    ::GetWindowTextA(hItem, current, std::size(current));
    if (lstrcmpA(current, lpszText) == 0)
        return TRUE;
    // The old text is painted over first, so a control that draws its text transparently does not
    // show both texts.
    HDC hDC = ::GetDC(hItem);
    KorDrawParentBackgroundHdc(hItem, hDC);
    ::ReleaseDC(hItem, hDC);
    return ::SetWindowTextA(hItem, lpszText);
}

namespace {

// Destroys the control and creates it again of its class with the style
// given, at the same place and in the same tab order, with the same id and
// text and the parent's font.
void RecreateWithStyle(CWnd& control, CWnd* pParent, DWORD style)
{
    // Everything needed for the new window is read before DestroyWindow, since the handle is
    // useless afterwards.
    char className[64] = {};
    ::GetClassNameA(control.GetSafeHwnd(), className, sizeof(className));
    CString text;
    control.GetWindowText(text);
    const DWORD exStyle = control.GetExStyle();
    CRect rect;
    control.GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    const UINT nID = static_cast<UINT>(control.GetDlgCtrlID());
    // Tab order follows the order of siblings, so the window before this one marks the place; null
    // means the control was the first child.
    const HWND hPrevious = ::GetWindow(control.GetSafeHwnd(), GW_HWNDPREV);
    control.DestroyWindow();
    // On failure the old window is already gone and the object is left without one.
    if (!control.CreateEx(exStyle, className, text, style, rect, pParent, nID))
        return;
    ::SetWindowPos(control.GetSafeHwnd(), hPrevious != nullptr ? hPrevious : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    control.SetFont(pParent->GetFont());
}

}  // namespace

// The list entries and the selection are not carried over, so fill the combo box after this call.
// Its window handle changes as well.
void KorRecreateWithoutSort(CComboBox& comboBox, CWnd* pParent)
{
    const DWORD style = comboBox.GetStyle();
    if (style & CBS_SORT)
        RecreateWithStyle(comboBox, pParent, style & ~CBS_SORT);
}

void KorRecreateWithoutNotify(CWnd& control, CWnd* pDialog)
{
    const DWORD style = control.GetStyle();
    // The bit has this meaning for static controls only; in a combo box the same bit is CBS_SORT.
    if (style & SS_NOTIFY)
        RecreateWithStyle(control, pDialog, style & ~SS_NOTIFY);
}
