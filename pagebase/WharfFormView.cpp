/*
 * Supplies the behaviour that feature pages share: header styling, tooltips, scrolling, toolbars
 * and postponed set-up. OnInitialUpdate styles the header, then adds the tooltips or, while the
 * main window is not up, lists the children and posts a message. That message or a later
 * OnShowWindow ends in CompleteDeferredSetUp, which clears each pending item so that it runs once.
 * A resize returns the page to its origin, lays it out and lets UpdateScrollBars choose the bars,
 * with m_bUpdatingBars holding off the size messages this causes. The application is reached
 * through WharfGetPageHost, which may give null.
 */
#include "WharfFormView.h"

#include "WharfPageHost.h"
#include "WharfPageResource.h"

#include <KORVisualManager.h>
#include <KorWindowUtils.h>

#include <algorithm>
#include <iterator>

namespace {

const Gdiplus::ARGB kRuleColours[4] = {0xFF818181, 0xFFA8A8A8, 0xFFC3C3C3, 0xFFE2E2E2};
// The header's colours when no application hosts the page.
const COLORREF kDefaultHeaderText = 0;
const Gdiplus::ARGB kDefaultHeaderGradient = 0xFFFDB813;

// Child, visible, at the top with a bottom border, gripper, hidden in place.
const DWORD kPageToolBarStyle = 0x50402808;
// The bar style without its borders and gripper.
const DWORD kPlainBarStyle = 0xFFBFF0FF;

// The bar's first coordinate in a placeholder from nStart to nEnd.
int AlignedEdge(int nAlign, int nStart, int nEnd, int nBarSize)
{
    // For a placeholder from 100 to 200 and a bar of 60, the results are 100, 120 and 140. A
    // centred bar of 140 starts at 80 and overhangs both ends.
    switch (nAlign) {
    case 0:
        return nStart;
    case 1:
        return nStart + (nEnd - nStart - nBarSize) / 2;
    case 2:
        return nEnd - nBarSize;
    default:
        return 0;
    }
}

// Posted by a page to itself for its deferred set-up.
const UINT g_deferredSetUpMessage = RegisterWindowMessageA("WharfPageDeferredSetUp");

}  // namespace

IMPLEMENT_DYNAMIC(CWharfFormView, CStackedFormView)

BEGIN_MESSAGE_MAP(CWharfFormView, CStackedFormView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SHOWWINDOW()
    ON_REGISTERED_MESSAGE(g_deferredSetUpMessage, &CWharfFormView::OnDeferredSetUpMessage)
    ON_COMMAND(IDC_PAGE_ABOUT, &CWharfFormView::OnAbout)
    ON_COMMAND(IDC_PAGE_HELP, &CWharfFormView::OnHelp)
END_MESSAGE_MAP()

CWharfFormView::CWharfFormView(UINT nIDTemplate) : CStackedFormView(nIDTemplate)
{
}

void CWharfFormView::DoDataExchange(CDataExchange* pDX)
{
    CStackedFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_HEADER, m_HeaderLabel);
}

// Static, so it can style a label outside this view's own members. Without a host it uses blue
// tones of its own, not the header's defaults.
void CWharfFormView::StyleSectionCaption(CKORLabel& label, UINT nImage)
{
    const IWharfPageHost* pHost = WharfGetPageHost();
    label.SetTextColor(pHost != nullptr ? pHost->GetHeaderTextColour() : RGB(0x24, 0x46, 0x6A));
    label.SetFontBold(TRUE);
    label.SetTransparent(TRUE);
    label.SetGradient(2, pHost != nullptr ? pHost->GetHeaderGradientColour() : 0xFFA8C4E0,
                      CKORVisualManager::ToArgb(0xFFFFFF), 2);
    label.SetTextIndent(2);
    label.SetImage(nImage);
}

void CWharfFormView::BindLayoutRules(std::initializer_list<LayoutRule> rules)
{
    // The factors are shares of the page's change of size: with x 0.5, a page 100 pixels wider
    // moves the control 50 to the right.
    for (const LayoutRule& rule : rules)
        BindControlFactors(static_cast<int>(rule.id), {}, rule.x, rule.y, rule.cx, rule.cy);
}

void CWharfFormView::OnInitialUpdate()
{
    // The base goes first because a form view's initial update runs the data exchange, which
    // attaches m_HeaderLabel to its control.
    CStackedFormView::OnInitialUpdate();
    IWharfPageHost* pHost = WharfGetPageHost();
    m_HeaderLabel.SetFontBold(TRUE);
    m_HeaderLabel.SetTextColor(pHost != nullptr ? pHost->GetHeaderTextColour() : kDefaultHeaderText);
    m_HeaderLabel.SetTransparent(TRUE);
    m_HeaderLabel.SetGradient(1, CKORVisualManager::ToArgb(0xFFFFFF),
                              pHost != nullptr ? pHost->GetHeaderGradientColour() : kDefaultHeaderGradient, 1);
    m_HeaderLabel.SetTextIndent(2);
    // Moves by the full change in width, so the header keeps its distance from the right edge.
    BindControlFactors(IDC_PAGE_HEADER, {}, 1, 0, 0, 0);
    // The tips wait for the main window like the deferred set-up, for the children of now.
    if (IsMainWindowUp()) {
        KorAddChildToolTips(this, m_ToolTip);
    } else {
        m_pendingToolTipChildren = KorChildWindows(*this);
        // Posted even if the page schedules no set-up of its own, since the tooltips wait for it
        // too. When ScheduleDeferredSetUp posts a second message, the later one finds nothing left
        // to do.
        PostMessage(g_deferredSetUpMessage);
    }
}

// No main window (a page on its own), or one that shows already and has started.
bool CWharfFormView::IsMainWindowUp() const
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain == this)
        return true;
    const IWharfPageHost* pHost = WharfGetPageHost();
    return pMain->IsWindowVisible() && (pHost == nullptr || !pHost->IsStarting());
}

// May call OnDeferredSetUp before it returns, so whatever the set-up relies on must be ready by
// then.
void CWharfFormView::ScheduleDeferredSetUp()
{
    if (IsMainWindowUp()) {
        OnDeferredSetUp();
        return;
    }
    m_bSetUpPending = true;
    PostMessage(g_deferredSetUpMessage);
}

void CWharfFormView::CompleteDeferredSetUp()
{
    // The optional tells "nothing waiting" apart from a waiting list that happens to be empty.
    if (m_pendingToolTipChildren) {
        KorAddChildToolTips(this, m_ToolTip, *m_pendingToolTipChildren);
        m_pendingToolTipChildren.reset();
    }
    if (!m_bSetUpPending)
        return;
    // Cleared before the call, so that a message loop run by the set-up cannot start it a second
    // time.
    m_bSetUpPending = false;
    OnDeferredSetUp();
}

void CWharfFormView::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CStackedFormView::OnShowWindow(bShow, nStatus);
    // The start page, shown while the main window is built, waits for the message loop too.
    if (bShow && IsMainWindowUp())
        CompleteDeferredSetUp();
}

LRESULT CWharfFormView::OnDeferredSetUpMessage(WPARAM, LPARAM)
{
    // What the main window shows is painted before the set-up holds up the thread.
    if (CWnd* pMain = AfxGetMainWnd(); m_bSetUpPending && pMain != nullptr)
        pMain->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // IsMainWindowUp is not asked again: that the message loop delivers this message is the
    // signal. If OnShowWindow came first, the call does nothing.
    CompleteDeferredSetUp();
    return 0;
}

BOOL CWharfFormView::PreTranslateMessage(MSG* pMsg)
{
    // Relayed before the base sees the message, because dialog key handling there may consume it.
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    return CFormView::PreTranslateMessage(pMsg);
}

void CWharfFormView::OnSize(UINT nType, int cx, int cy)
{
    // The bars' own change of the client is handled below.
    if (m_bUpdatingBars)
        return;
    // The layout places the controls on the unscrolled page.
    ScrollTo(CPoint(0, 0));
    CStackedFormView::OnSize(nType, cx, cy);
    // A minimised page has no useful client size to choose bars from.
    if (nType != SIZE_MINIMIZED)
        UpdateScrollBars();
}

void CWharfFormView::UpdateScrollBars()
{
    // ShowScrollBar changes the client and so sends WM_SIZE from within this method; the flag
    // makes OnSize ignore it.
    m_bUpdatingBars = true;
    CRect client;
    GetClientRect(client);
    const DWORD style = GetStyle();
    // Adds back the bars now showing, to measure the room as if there were none. Otherwise the
    // present bars would influence the choice of the new ones.
    int width = client.Width() + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int height = client.Height() + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const CRect& design = GetDesignClientRect();
    bool horizontal = width < design.Width();
    bool vertical = height < design.Height();
    if (horizontal)
        height -= GetSystemMetrics(SM_CYHSCROLL);
    // A horizontal bar takes height and can force the vertical one. With a 400 by 300 design, a
    // 390 by 310 client and 17 pixel bars, 293 rows remain, so both bars show.
    vertical = vertical || height < design.Height();
    if (vertical)
        width -= GetSystemMetrics(SM_CXVSCROLL);
    // The reverse case: at 410 by 290 the vertical bar leaves 393 columns, so the horizontal one
    // is needed as well. No third test follows, as vertical is already true here.
    if (!horizontal && width < design.Width()) {
        horizontal = true;
        height -= GetSystemMetrics(SM_CYHSCROLL);
    }
    ShowScrollBar(SB_HORZ, horizontal);
    ShowScrollBar(SB_VERT, vertical);
    // The position stays 0, which matches the ScrollTo that OnSize makes before the layout.
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
    if (horizontal) {
        info.nMax = design.Width() - 1;
        info.nPage = static_cast<UINT>(width);
        SetScrollInfo(SB_HORZ, &info, TRUE);
    }
    if (vertical) {
        info.nMax = design.Height() - 1;
        info.nPage = static_cast<UINT>(height);
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
    // The controls follow the client that the bars leave.
    GetClientRect(client);
    // Called directly because the size messages sent by the bars were ignored. The guard is lifted
    // only after this layout.
    CStackedFormView::OnSize(SIZE_RESTORED, client.Width(), client.Height());
    m_bUpdatingBars = false;
}

void CWharfFormView::ScrollTo(CPoint position)
{
    // Old minus new: going from 0 to 30 gives -30, which moves the children up or left.
    const CPoint shift = m_ScrollPosition - position;
    if (shift == CPoint(0, 0))
        return;
    m_ScrollPosition = position;
    ::ScrollWindowEx(m_hWnd, shift.x, shift.y, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    // The style bit tells whether the bar is showing; a hidden one has no position to update.
    if (GetStyle() & WS_HSCROLL)
        SetScrollPos(SB_HORZ, position.x, TRUE);
    if (GetStyle() & WS_VSCROLL)
        SetScrollPos(SB_VERT, position.y, TRUE);
    // The painted background belongs to the client, not to the page's content.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The position that a scroll-bar request asks for, within the bar's range.
static int RequestedScrollPosition(HWND hWnd, int nBar, UINT nSBCode)
{
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ::GetScrollInfo(hWnd, nBar, &info);
    const int line = 16;
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (nSBCode) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Taken from the scroll info, which holds the full 32-bit position, whereas the message
        // carries only 16 bits.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        break;
    }
    // The last position is the range less one page: with nMax 399 and a page of 373 it is 27, so
    // SB_BOTTOM also ends at 27. The inner max keeps the upper limit from falling below the lower,
    // which std::clamp requires.
    return std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - page + 1));
}

void CWharfFormView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A scroll bar pointer means a control on the page sent the message, not the page's own bar.
    if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != nullptr) {
        CStackedFormView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (GetStyle() & WS_HSCROLL)
        ScrollTo(CPoint(RequestedScrollPosition(m_hWnd, SB_HORZ, nSBCode), m_ScrollPosition.y));
}

void CWharfFormView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() != nullptr) {
        CStackedFormView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (GetStyle() & WS_VSCROLL)
        ScrollTo(CPoint(m_ScrollPosition.x, RequestedScrollPosition(m_hWnd, SB_VERT, nSBCode)));
}

BOOL CWharfFormView::CreateToolBarAtPlaceholder(CBCGToolBar* pToolBar, CWnd* pParent, UINT nPlaceholderID,
                                                UINT nToolBarResID, int nHorzAlign, int nVertAlign)
{
    // Found before the bar exists, which takes the same id.
    HWND hPlaceholder = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nPlaceholderID));
    if (hPlaceholder == nullptr || !pToolBar->Create(pParent, kPageToolBarStyle, nPlaceholderID))
        return FALSE;
    if (!pToolBar->LoadToolBar(nToolBarResID, 0, 0, TRUE, 0, 0, 0)) {
        // The placeholder has not been touched yet, so a failed load leaves the page as it was.
        pToolBar->DestroyWindow();
        return FALSE;
    }
    pToolBar->SetBarStyle((pToolBar->GetBarStyle() & kPlainBarStyle) | CBRS_TOOLTIPS | CBRS_FLYBY);
    // Measured after the style change, because borders and gripper would count towards the size.
    const CSize size = pToolBar->CalcFixedLayout(FALSE, TRUE);
    CRect place;
    ::GetWindowRect(hPlaceholder, place);
    // A child window is placed in its parent's client coordinates, so the screen rectangle is
    // converted, and it must be read before the placeholder is destroyed.
    pParent->ScreenToClient(place);
    CWnd::FromHandle(hPlaceholder)->DestroyWindow();
    ::SetWindowPos(pToolBar->m_hWnd, HWND_TOP, AlignedEdge(nHorzAlign, place.left, place.right, size.cx),
                   AlignedEdge(nVertAlign, place.top, place.bottom, size.cy), size.cx, size.cy, SWP_NOACTIVATE);
    // The owner receives the bar's commands.
    pToolBar->SetOwner(pParent);
    return TRUE;
}

bool CWharfFormView::OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    // The index serves as both the row and the colour, so another entry in kRuleColours adds
    // another line.
    for (int y = 0; y < static_cast<int>(std::size(kRuleColours)); ++y) {
        Gdiplus::Pen pen(Gdiplus::Color(kRuleColours[y]), 1);
        graphics.DrawLine(&pen, 0, y, rect.Width, y);
    }
    return true;
}

void CWharfFormView::OnAbout()
{
    if (IWharfPageHost* pHost = WharfGetPageHost())
        pHost->ShowPageAbout(this);
}

void CWharfFormView::OnHelp()
{
    if (IWharfPageHost* pHost = WharfGetPageHost())
        pHost->ShowHelp();
}

IWharfPageHost* WharfGetPageHost()
{
    // A cross-cast from the application object: it gives null both when there is no application
    // and when the application does not implement the interface, so callers test the result.
    return dynamic_cast<IWharfPageHost*>(AfxGetApp());
}
