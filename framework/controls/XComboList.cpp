/*
 * Runs the popup in two stages: Create makes the window with empty children, and Show, once the
 * list box has its entries, measures them, lays everything out and starts the hover timer. From
 * then on the timer makes the selection follow the mouse, while keys and clicks are caught in
 * PreTranslateMessage and sent to the list control. The scroll bar is a separate control beside
 * the list box, so its position is set by hand whenever keys or scrolling move the list.
 * Rectangles and hit tests come from the geometry functions.
 */
#include "XComboList.h"

#include "XComboListGeometry.h"

#include <KORLocaleTool.h>

#include <algorithm>

// Ids registered by name lie outside the WM_USER and WM_APP ranges, so they cannot clash with
// private messages of the list control.
const UINT WM_XCOMBOLIST_VK_RETURN = ::RegisterWindowMessageA("WM_XCOMBOLIST_VK_RETURN");
const UINT WM_XCOMBOLIST_VK_ESCAPE = ::RegisterWindowMessageA("WM_XCOMBOLIST_VK_ESCAPE");
const UINT WM_XCOMBOLIST_KEYDOWN = ::RegisterWindowMessageA("WM_XCOMBOLIST_KEYDOWN");
const UINT WM_XCOMBOLIST_LBUTTONUP = ::RegisterWindowMessageA("WM_XCOMBOLIST_LBUTTONUP");

namespace {

const UINT_PTR HOVER_TIMER = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CXComboList, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CXComboList::CXComboList() : m_nScrollBarWidth(::GetSystemMetrics(SM_CXVSCROLL))
{
}

CXComboList::~CXComboList()
{
    // The window has to go while this class's members still exist, because OnDestroy uses the list
    // box. In the base destructor that handler would no longer be reached.
    DestroyWindow();
}

BOOL CXComboList::Create(CWnd* pListCtrl, const CRect& cell, int nLines)
{
    // Both members are set before CreateEx, since OnCreate runs inside that call and takes the
    // font from m_pListCtrl.
    m_pListCtrl = pListCtrl;
    m_nLines = std::max(nLines, 1);
    CRect rect = XComboListInitialRect(cell, m_nLines);
    pListCtrl->ClientToScreen(&rect);
    LPCSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return CreateEx(0, lpszClass, "", WS_POPUP | WS_VISIBLE | WS_BORDER, rect.left, rect.top, rect.Width(),
                    rect.Height(), pListCtrl->GetSafeHwnd(), nullptr);
}

int CXComboList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The children start without a size, as the entries that decide the layout are not known
    // before Show.
    const CRect none(0, 0, 0, 0);
    m_ListBox.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, none, this, 0);
    m_wndSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, 0);
    CFont* pFont = m_pListCtrl != nullptr ? m_pListCtrl->GetFont() : nullptr;
    if (pFont != nullptr) {
        m_ListBox.SetFont(pFont, FALSE);
        m_wndSBVert.SetFont(pFont, FALSE);
    }
    if (m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
        m_ToolTip.Activate(TRUE);
        // The tip starts without text; TrackHover supplies it for the entry under the mouse.
        m_ToolTip.AddTool(&m_ListBox, "");
    }
    return 0;
}

void CXComboList::Show()
{
    if (m_ListBox.m_hWnd == nullptr)
        return;
    // The focus is set on each call, but the layout below is done once, so a size the user has
    // given the popup survives a later Show.
    m_ListBox.SetFocus();
    if (!m_bFirstShow)
        return;
    m_bFirstShow = FALSE;

    CStringArray texts;
    const int count = m_ListBox.GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        m_ListBox.GetText(i, text);
        if (!text.IsEmpty())
            texts.Add(text);
    }
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    const XComboListLayout layout = XComboListArrange(window, client,
                                                      KorGetMaxTextExtentOfArray(m_ListBox.m_hWnd, texts),
                                                      m_ListBox.GetItemHeight(0), m_nLines, m_nScrollBarWidth, screen);
    // Stored before the popup moves, because moving it can raise WM_SIZE, and OnSize compares the
    // new height with this rectangle. The explicit moves of the children afterwards have the last
    // word.
    m_rectListBox = layout.listBox;
    MoveWindow(&layout.popup);
    m_ListBox.MoveWindow(&layout.listBox);
    m_ListBox.BringWindowToTop();
    m_wndSBVert.MoveWindow(&layout.scrollBar);

    const int current = std::max(m_ListBox.GetCurSel(), 0);
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // GetCount answers a negative value on failure, which must not become the range's end.
    info.nMax = count < 0 ? 1 : count;
    info.nPage = static_cast<UINT>(m_nLines);
    info.nPos = current;
    m_wndSBVert.SetScrollInfo(&info);
    // One entry above the current one stays in view, where there is one.
    m_ListBox.SetTopIndex(std::max(current - 1, 0));
    if (count <= 1)
        m_wndSBVert.EnableScrollBar(ESB_DISABLE_BOTH);
    SetTimer(HOVER_TIMER, 80);
}

void CXComboList::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == HOVER_TIMER)
        TrackHover();
    else
        CWnd::OnTimer(nIDEvent);
}

void CXComboList::TrackHover()
{
    // The cursor is polled rather than tracked through mouse messages, so the position must be
    // checked against the list box each time.
    CPoint point;
    ::GetCursorPos(&point);
    m_ListBox.ScreenToClient(&point);
    CRect inside;
    m_ListBox.GetClientRect(&inside);
    if (!inside.PtInRect(point))
        return;
    // ItemFromPoint names the nearest entry even for a point below the last one; the flag tells
    // that case apart.
    BOOL bOutside = TRUE;
    const int item = static_cast<int>(m_ListBox.ItemFromPoint(point, bOutside));
    if (bOutside)
        return;
    // Selecting only on a change avoids a repaint at each tick of the timer.
    if (item != m_ListBox.GetCurSel())
        m_ListBox.SetCurSel(item);
    CString text;
    m_ListBox.GetText(item, text);
    CClientDC dc(&m_ListBox);
    // A fresh device context holds the system font, so the list box's font is selected for a true
    // width and the old one is put back before the context is released.
    CFont* pOld = dc.SelectObject(m_ListBox.GetFont());
    const int width = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(pOld);
    // The scroll bar's width is taken off whether or not the bar shows. In a list box 150 wide
    // with a bar of 17, entries wider than 133 get the tip.
    if (width > inside.Width() - m_nScrollBarWidth) {
        m_ToolTip.UpdateTipText(text, &m_ListBox);
        m_ToolTip.Activate(TRUE);
    } else {
        m_ToolTip.Activate(FALSE);
        m_ToolTip.Pop();
    }
}

void CXComboList::Tell(UINT nMessage) const
{
    // SendMessage returns after the list control has handled the notice, so in PreTranslateMessage
    // it is told before the key is dispatched to the list box.
    if (m_pListCtrl != nullptr)
        m_pListCtrl->SendMessage(nMessage, 0, 0);
}

void CXComboList::SetScrollPosClamped(int nPos)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    m_wndSBVert.GetScrollInfo(&info, SIF_RANGE);
    // std::clamp needs an upper bound not below the lower one, hence the inner maximum. Callers
    // may therefore pass positions such as -1 or one past the end.
    m_wndSBVert.SetScrollPos(std::clamp(nPos, 0, std::max(info.nMax, 0)));
}

BOOL CXComboList::PreTranslateMessage(MSG* pMsg)
{
    if (m_ToolTip.m_hWnd != nullptr)
        m_ToolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_LBUTTONUP) {
        Tell(WM_XCOMBOLIST_LBUTTONUP);
    } else if (pMsg->message == WM_KEYDOWN) {
        // Without a selection GetCurSel answers LB_ERR, which is -1; the movement then starts from
        // the first entry.
        const int current = std::max(m_ListBox.GetCurSel(), 0);
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        m_wndSBVert.GetScrollInfo(&info, SIF_PAGE | SIF_RANGE);
        const int page = static_cast<int>(info.nPage);
        const UINT key = static_cast<UINT>(pMsg->wParam);
        int position = current;
        bool navigation = true;
        if (key == VK_RETURN) {
            Tell(WM_XCOMBOLIST_VK_RETURN);
            navigation = false;
        } else if (key == VK_ESCAPE) {
            Tell(WM_XCOMBOLIST_VK_ESCAPE);
            navigation = false;
        } else if (key == VK_UP) {
            position = current - 1;
        } else if (key == VK_DOWN) {
            position = current + 1;
        } else if (key == VK_PRIOR) {
            // A page step is one less than the page, keeping one entry in common: with a page of
            // 5, entry 10 leads to 6 or 14.
            position = current - page + 1;
        } else if (key == VK_NEXT) {
            position = current + page - 1;
        } else if (key == VK_HOME) {
            position = 0;
        } else if (key == VK_END) {
            position = info.nMax;
        } else if (key >= 'A' && key <= 'Z') {
            const char prefix[2] = {static_cast<char>(key), '\0'};
            // The search starts after the current entry and wraps round, so repeating a letter
            // steps through its entries. Without a match nothing is told and the bar stays.
            position = m_ListBox.FindString(current, prefix);
            navigation = position != LB_ERR;
        } else {
            navigation = false;
        }
        if (navigation) {
            Tell(WM_XCOMBOLIST_KEYDOWN);
            SetScrollPosClamped(position);
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CXComboList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const MSG* pMsg = GetCurrentMessage();
    // The original parameters go on to the list box, which scrolls itself. The bar does not move
    // its own thumb, so the same step is repeated on it below.
    m_ListBox.SendMessage(WM_VSCROLL, pMsg->wParam, pMsg->lParam);
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    m_wndSBVert.GetScrollInfo(&info, SIF_PAGE | SIF_RANGE | SIF_POS);
    int position = info.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        --position;
        break;
    case SB_LINEDOWN:
        ++position;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // nPos carries a position for the two thumb codes alone; for the others the step is
        // computed from the bar's present position.
        position = static_cast<int>(nPos);
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    SetScrollPosClamped(position);
}

void CXComboList::OnLButtonDown(UINT nFlags, CPoint point)
{
    Tell(WM_XCOMBOLIST_LBUTTONUP);
    CWnd::OnLButtonDown(nFlags, point);
}

void CXComboList::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // The first two losses of focus are let pass; from the third on, each one cancels. The count
    // is not reset by Show.
    if (++m_nFocusLosses >= 3)
        Tell(WM_XCOMBOLIST_VK_ESCAPE);
}

LRESULT CXComboList::OnNcHitTest(CPoint point)
{
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The point of WM_NCHITTEST is in screen coordinates, as is the window rectangle, so the
    // client rectangle must be converted to match.
    ClientToScreen(&client);
    const XComboListEdges edges = {::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                                   ::GetSystemMetrics(SM_CYCAPTION), m_nScrollBarWidth};
    return XComboListHitTest(window, client, point, edges);
}

void CXComboList::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    CRect listBox, scrollBar;
    // The height when first shown is the yardstick for needing a scroll bar. A size too small to
    // lay out leaves both children where they were.
    if (m_ListBox.m_hWnd == nullptr ||
        !XComboListResize(cx, cy, m_rectListBox.Height(), m_nScrollBarWidth, listBox, scrollBar))
        return;
    m_ListBox.MoveWindow(&listBox);
    m_wndSBVert.MoveWindow(&scrollBar);
}

void CXComboList::OnDestroy()
{
    // The timer and the list box are ended while this window's handle is still valid.
    KillTimer(HOVER_TIMER);
    m_ListBox.DestroyWindow();
    CWnd::OnDestroy();
}
