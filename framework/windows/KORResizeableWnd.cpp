/*
 * Keeps a window's child controls arranged as it is resized. Bindings pair a control id with a
 * rule and a measured design rectangle; CaptureLayout measures the window, installs the background
 * hooks and makes room for a header picture, and later size messages run Relayout, which computes
 * positions from the design values. While a throttled drag is on, m_bSizing makes Relayout return
 * at once and paints are swallowed; the timer and the end of the drag catch up from m_rectCurrent.
 * The pattern brush built from the background is handed to static texts and buttons through
 * OnCtlColor. CaptureLayout needs the owner's window and its controls to exist.
 */
#include "KORResizeableWnd.h"

#include "KORWinAppBase.h"
#include "KorBmpCaptionMgr.h"
#include "KorTrace.h"
#include "KorUxTheme.h"

#include <KorWindowUtils.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <new>

namespace KORResizeableWnd {

namespace {

const char SOURCE[] = ".\\KORResizeableWnd";
// Identifies the throttle timer on the owner's window; WM_TIMER messages with another id pass
// through FilterMessage untouched.
const UINT_PTR THROTTLE_TIMER = 42;
const char GEOMETRY_MARKER[] = "$Geometry:";

// The three hook functions are plain functions with a data pointer. CaptureLayout passes the
// CResizeableWnd itself as that pointer, so the cast is valid and the virtual call reaches a
// derived class's override.
bool HookBackground(void* pData, Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    return static_cast<CResizeableWnd*>(pData)->OnDrawBackground(graphics, rect);
}

bool HookTop(void* pData, Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    return static_cast<CResizeableWnd*>(pData)->OnDrawBackgroundTop(graphics, rect);
}

bool HookBorder(void* pData, Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    return static_cast<CResizeableWnd*>(pData)->OnDrawBackgroundBorder(graphics, rect);
}

CRect ChildRectInClient(HWND hParent, HWND hChild)
{
    // A RECT is laid out as two POINTs, so mapping 2 points converts both corners from screen to
    // client coordinates in one call.
    CRect rect;
    ::GetWindowRect(hChild, &rect);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

}  // namespace

CResizeableWnd::CResizeableWnd(CWnd* pOwner, UINT nTemplateId, bool bGripper)
    : m_pOwner(pOwner),
      m_bThemeActive(KorIsThemeActive() != FALSE),
      m_BackgroundMgr(pOwner, bGripper),
      m_nTemplateId(nTemplateId)
{
}

CResizeableWnd::~CResizeableWnd()
{
    // The background manager holds a plain pointer to the caption manager, so the pointer is
    // cleared before the caption manager is destroyed; the other way round it would dangle for a
    // moment.
    m_pParentBrush.reset();
    m_BackgroundMgr.SetCaptionManager(nullptr);
    m_pCaptionMgr.reset();
}

void CResizeableWnd::OnLayoutChanged()
{
}

bool CResizeableWnd::OnDrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    // With no hook installed the answer is true, so the fill goes ahead.
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    return pManager->m_pfnBackgroundHook != nullptr
               ? pManager->m_pfnBackgroundHook(pManager->m_pHookData, graphics, rect)
               : true;
}

bool CResizeableWnd::OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect)
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    return pManager->m_pfnBackgroundTopHook != nullptr
               ? pManager->m_pfnBackgroundTopHook(pManager->m_pHookData, graphics, rect)
               : true;
}

bool CResizeableWnd::OnDrawBackgroundBorder(Gdiplus::Graphics& graphics, const Gdiplus::Rect&)
{
    // The rectangle passed in is ignored: the border lines are laid out for the owner's entire
    // client area.
    Gdiplus::Rect client;
    KorGetClientGdipRect(client, m_pOwner->GetSafeHwnd());
    return CKORVisualManager::GetInstance()->DrawBorderLines(graphics, client,
                                                             m_bMainVariant ? KOR_CAPTION_MAIN : KOR_CAPTION_DIALOG);
}

// Searches linearly by control id. The bindings are held through unique_ptr, so a returned pointer
// stays valid when m_Controls grows.
const CBindCtlToConstraint* CResizeableWnd::FindBinding(int nID) const
{
    for (const auto& binding : m_Controls) {
        if (binding->nID == nID)
            return binding.get();
    }
    return nullptr;
}

int CResizeableWnd::GetListColumnCount(HWND hWnd)
{
    // The low two bits of a list view's style hold its view type. Other window classes use these
    // bits differently, so the class name is compared as well before the header is asked for its
    // item count.
    const DWORD type = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & 3;
    char className[32] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    if ((type != LVS_REPORT && type != LVS_LIST) || lstrcmpA(className, "SysListView32") != 0)
        return 0;
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageA(hWnd, LVM_GETHEADER, 0, 0));
    return hHeader != nullptr ? static_cast<int>(::SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Rebinding replaces the rule alone; the design rectangle and column widths measured at the first
// binding stay, so a control that has been moved since does not get its current place as its
// design.
bool CResizeableWnd::BindControl(int nID, const CtlConstraint& constraint)
{
    for (auto& binding : m_Controls) {
        if (binding->nID == nID) {
            binding->constraint = constraint;
            return true;
        }
    }
    // Without an owner window there is nothing to measure: the call reports success and stores no
    // binding.
    HWND hOwner = m_pOwner->GetSafeHwnd();
    if (hOwner == nullptr)
        return true;
    HWND hChild = ::GetDlgItem(hOwner, nID);
    if (hChild == nullptr)
        return false;
    auto binding = std::make_unique<CBindCtlToConstraint>();
    binding->nID = nID;
    // The place the control has at this moment becomes its design rectangle. CaptureRects measures
    // it again later.
    binding->rectDesign = ChildRectInClient(hOwner, hChild);
    binding->constraint = constraint;
    // Column widths are read only for rules with column shares, since the other rules leave the
    // columns alone.
    if (!constraint.columnShares.empty()) {
        int columns = GetListColumnCount(hChild);
        for (int i = 0; i < columns; ++i)
            binding->designColumnWidths.push_back(static_cast<int>(::SendMessageA(hChild, LVM_GETCOLUMNWIDTH, i, 0)));
    }
    m_Controls.push_back(std::move(binding));
    return true;
}

bool CResizeableWnd::BindControlFactors(int nID, std::vector<double> columnShares, double x, double y, double cx,
                                        double cy)
{
    CtlConstraint constraint;
    constraint.flags = KOR_GEO_CX | KOR_GEO_CY | KOR_GEO_X | KOR_GEO_Y;
    constraint.x = x;
    constraint.y = y;
    constraint.cx = cx;
    constraint.cy = cy;
    constraint.columnShares = std::move(columnShares);
    return BindControl(nID, constraint);
}

bool CResizeableWnd::BindControlStretchX(int nID, std::vector<double> columnShares)
{
    // The rule text goes to the same CtlConstraint constructor that parses the text of geometry
    // buttons.
    return BindControl(nID, CtlConstraint("CX", std::move(columnShares)));
}

// Recognises a rule carrier: a hidden control of class Button, not of type 0 (plain push button),
// whose text begins with the marker. A visible button with such a text is treated as an ordinary
// control.
bool CResizeableWnd::IsGeometryButton(HWND hWnd)
{
    char className[16] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    if (lstrcmpA(className, "Button") != 0 || (style & 7) == 0 || (style & WS_VISIBLE))
        return false;
    // Fifteen characters and the terminator fit here, enough for the ten-character marker; the
    // rule itself is read by ScanGeometryButtons.
    char text[16] = {};
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return strncmp(text, GEOMETRY_MARKER, sizeof(GEOMETRY_MARKER) - 1) == 0;
}

// Applies the rule of each geometry button to the children that lie inside its rectangle.
// BindControl overwrites the rule of a control already bound, so where two areas overlap, the
// button later in the sibling order wins.
void CResizeableWnd::ScanGeometryButtons()
{
    HWND hOwner = m_pOwner->GetSafeHwnd();
    for (HWND hButton = ::GetWindow(hOwner, GW_CHILD); hButton != nullptr;
         hButton = ::GetWindow(hButton, GW_HWNDNEXT)) {
        if (!IsGeometryButton(hButton))
            continue;
        char text[512] = {};
        ::GetWindowTextA(hButton, text, sizeof(text));
        // Skips the ten characters of "$Geometry:"; this offset must change together with
        // GEOMETRY_MARKER.
        const CtlConstraint rule(text + 10);
        const CRect area = ChildRectInClient(hOwner, hButton);
        for (HWND hChild = ::GetWindow(hOwner, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            if (IsGeometryButton(hChild))
                continue;
            const CRect rect = ChildRectInClient(hOwner, hChild);
            // Touching edges count as inside. For an area from (10,10) to (200,100), a child from
            // (10,20) to (200,60) is bound, while one whose right edge is at 201 is not.
            if (rect.left >= area.left && rect.top >= area.top && rect.right <= area.right &&
                rect.bottom <= area.bottom)
                BindControl(::GetDlgCtrlID(hChild), rule);
        }
    }
}

void CResizeableWnd::CaptureRects()
{
    HWND hOwner = m_pOwner->GetSafeHwnd();
    ::GetClientRect(hOwner, &m_rectDesign);
    // The client rectangle leaves out the menu bar, so one menu row is added: a client height of
    // 300 with a 20 pixel menu gives a design height of 320.
    if (::GetMenu(hOwner) != nullptr)
        m_rectDesign.bottom += ::GetSystemMetrics(SM_CYMENU);
    m_rectCurrent = m_rectDesign;
    ScanGeometryButtons();
    // Measures the bindings made before the capture too. A binding whose control no longer exists
    // keeps its old rectangle.
    for (auto& binding : m_Controls) {
        HWND hChild = ::GetDlgItem(hOwner, binding->nID);
        if (hChild != nullptr)
            binding->rectDesign = ChildRectInClient(hOwner, hChild);
    }
}

void CResizeableWnd::RecaptureDesign()
{
    CaptureRects();
    // Growth still waiting belonged to the previous design; left in place, it would enlarge the
    // newly measured one at the next FillMinMaxInfo.
    m_nPendingHeightGrowth = 0;
    m_nPendingWidthGrowth = 0;
}

// Prints the window background into a bitmap of the client's size and makes a pattern brush from
// it. It has to run again after a size change, as the size handlers do, because the bitmap fits
// one client size.
void CResizeableWnd::RebuildParentBrush()
{
    // Dropped before the early returns, so that a failed precondition leaves no brush of an old
    // size; OnCtlColor then falls back to the null brush.
    m_pParentBrush.reset();
    HWND hOwner = m_pOwner->GetSafeHwnd();
    if (!m_bThemeActive || hOwner == nullptr)
        return;
    HWND hSource = m_BackgroundMgr.GetStyle().m_nFillMode == KOR_FILL_PARENT ? ::GetParent(hOwner) : hOwner;
    if (hSource == nullptr)
        return;
    CRect client;
    ::GetClientRect(hOwner, &client);
    HDC hScreen = ::GetDC(hOwner);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    // Created for the window's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with it would have no colours.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, client.Width(), client.Height());
    // The old bitmap is kept so that it can be selected back after printing; hBitmap must be out
    // of the DC before it becomes a brush pattern.
    HGDIOBJ old = ::SelectObject(hMemory, hBitmap);
    ::SendMessageA(hSource, WM_PRINT, reinterpret_cast<WPARAM>(hMemory), PRF_CLIENT | PRF_ERASEBKGND);
    ::SelectObject(hMemory, old);
    ::DeleteDC(hMemory);
    ::ReleaseDC(hOwner, hScreen);
    // Takes over the handle and deletes the bitmap at the end of the function. The brush keeps its
    // own copy of the pattern.
    CBitmap pattern;
    pattern.Attach(hBitmap);
    m_pParentBrush = std::make_unique<CBrush>();
    m_pParentBrush->CreatePatternBrush(&pattern);
}

void CResizeableWnd::CaptureLayout()
{
    m_BackgroundMgr.Setup();
    // Installed before RebuildParentBrush, which has the background printed and so needs the hooks
    // in place.
    m_BackgroundMgr.SetHooks(&HookBackground, &HookTop, &HookBorder, this);
    CaptureRects();
    RebuildParentBrush();
    if (!m_bHeaderOption)
        return;
    int offsetY = 0;
    const int height = m_BackgroundMgr.GetHeaderHeight(&offsetY);
    if (height <= 0)
        return;
    // The design height does not grow here; FillMinMaxInfo adds the header height once, at the
    // next query.
    m_nPendingHeightGrowth = height;
    CRect window;
    m_pOwner->GetWindowRect(&window);
    // In client coordinates the window's top edge is negative, so adding it turns an offset from
    // the window's top into a client position. With an offset of 40 and 30 pixels of caption and
    // frame, the limit is y = 10.
    m_pOwner->ScreenToClient(&window);
    KorShiftChildWindows(m_pOwner, height, offsetY + window.top, TRUE);
    // Same arguments as for the child windows, so that the design rectangles follow the controls;
    // otherwise the next Relayout would move them back under the header.
    ShiftBindings(height, offsetY + window.top);
}

void CResizeableWnd::ShiftBindings(int dy, int y)
{
    for (auto& binding : m_Controls) {
        // The limit itself does not move: with dy 60 and y 10, a top of 10 stays and a top of 11
        // becomes 71.
        if (binding->rectDesign.top > y)
            binding->rectDesign.OffsetRect(0, dy);
    }
}

// Places one control and its list columns. hDefer is a reference because DeferWindowPos may return
// a different handle, which the next call and EndDeferWindowPos must use; once it is null, the
// following controls are placed with SetWindowPos.
void CResizeableWnd::ApplyBinding(HDWP& hDefer, const CBindCtlToConstraint& binding, int newWidth, int newHeight,
                                  int designWidth, int designHeight)
{
    HWND hChild = ::GetDlgItem(m_pOwner->GetSafeHwnd(), binding.nID);
    if (hChild == nullptr)
        return;
    const CRect rect = ApplyConstraint(binding.constraint, binding.rectDesign, newWidth, newHeight, designWidth,
                                       designHeight);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Looks at the control's own style bit, not IsWindowVisible, which would also depend on its
    // parents. Hidden controls are moved but stay hidden.
    if (::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE)
        flags |= SWP_SHOWWINDOW;
    if (hDefer != nullptr)
        hDefer = ::DeferWindowPos(hDefer, hChild, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    else
        ::SetWindowPos(hChild, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    const std::vector<int> widths = ApplyColumnShares(binding.constraint, binding.designColumnWidths,
                                                      GetListColumnCount(hChild), newWidth - designWidth);
    for (size_t i = 0; i < widths.size(); ++i) {
        // A negative width leaves the column as it is. It must not be sent, because list views
        // read -1 and -2 as requests for automatic sizing.
        if (widths[i] >= 0)
            ::SendMessageA(hChild, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(widths[i], 0));
    }
}

// Starts from the design rectangles each time, not from the present positions, so rounding errors
// do not add up over many resizes.
void CResizeableWnd::Relayout(int newWidth, int newHeight, int designWidth, int designHeight)
{
    // During a throttled drag the layout waits; FilterMessage clears the flag around its own
    // calls.
    if (m_bSizing)
        return;
    HDWP hDefer = ::BeginDeferWindowPos(static_cast<int>(m_Controls.size()));
    for (const auto& binding : m_Controls)
        ApplyBinding(hDefer, *binding, newWidth, newHeight, designWidth, designHeight);
    if (hDefer != nullptr)
        ::EndDeferWindowPos(hDefer);
    OnLayoutChanged();
}

BOOL CResizeableWnd::ReapplySize()
{
    CRect client;
    m_pOwner->GetClientRect(&client);
    Relayout(client.Width(), client.Height(), m_rectDesign.Width(), m_rectDesign.Height());
    return TRUE;
}

BOOL CResizeableWnd::FilterWndMsg(UINT message, WPARAM wParam, LRESULT* pResult)
{
    // A local result lets FilterMessage store its answer without testing for a null pointer.
    LRESULT result = 0;
    if (!FilterMessage(message, wParam, &result))
        return FALSE;
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

void CResizeableWnd::AfterNotify(LPARAM lParam)
{
    if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(PSN_SETACTIVE))
        ReapplySize();
}

BOOL CResizeableWnd::FilterMessage(UINT message, WPARAM wParam, LRESULT* pResult)
{
    HWND hOwner = m_pOwner->GetSafeHwnd();
    if (message == WM_ERASEBKGND) {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        // While the drag is throttled the background is one flat colour; the full painting returns
        // with the timer's repaint.
        if (m_bSizing) {
            CRect client;
            ::GetClientRect(hOwner, &client);
            ::FillRect(hDC, &client, CKORVisualManager::GetInstance()->GetPlainBackgroundBrush());
        } else {
            m_BackgroundMgr.PaintBackground(hDC);
        }
        *pResult = TRUE;
        return TRUE;
    }
    // Comes after the erase case, so the background is painted whether or not throttling is on.
    if (!m_bThrottling || m_bThrottleSuspended)
        return FALSE;
    switch (message) {
    case WM_ENTERSIZEMOVE:
        m_bSizing = true;
        m_nSuppressedPaints = 0;
        m_nTimerRepaints = 0;
        m_nTimerId = ::SetTimer(hOwner, THROTTLE_TIMER, m_nThrottleInterval, nullptr);
        return FALSE;
    case WM_PAINT:
        if (!m_bSizing)
            return FALSE;
        // The window is validated without drawing, or Windows would go on sending WM_PAINT. The
        // count records that a repaint is owed.
        ++m_nSuppressedPaints;
        ::ValidateRect(hOwner, nullptr);
        *pResult = 0;
        return TRUE;
    case WM_TIMER:
        if (wParam != THROTTLE_TIMER || m_nTimerId == 0)
            return FALSE;
        // A tick without a swallowed paint since the last one has nothing to catch up on.
        if (m_bSizing && m_nSuppressedPaints > 0) {
            ++m_nTimerRepaints;
            m_nSuppressedPaints = 0;
            // Both Relayout and the WM_PAINT case test this flag, so it is lifted for one real
            // layout and paint. UpdateWindow paints synchronously, which is why the flag can be
            // set again right after it.
            m_bSizing = false;
            Relayout(m_rectCurrent.Width(), m_rectCurrent.Height(), m_rectDesign.Width(), m_rectDesign.Height());
            ::InvalidateRect(hOwner, nullptr, TRUE);
            ::UpdateWindow(hOwner);
            m_bSizing = true;
        }
        *pResult = 0;
        return TRUE;
    case WM_EXITSIZEMOVE:
        ::KillTimer(hOwner, THROTTLE_TIMER);
        m_bSizing = false;
        m_nTimerId = 0;
        // A drag that swallowed no paint and had no timer repaint needs no final layout. The last
        // layout uses m_rectCurrent, which the size handlers kept up to date while Relayout
        // refused to work.
        if (m_nSuppressedPaints > 0 || m_nTimerRepaints > 0) {
            m_nSuppressedPaints = 0;
            m_nTimerRepaints = 0;
            Relayout(m_rectCurrent.Width(), m_rectCurrent.Height(), m_rectDesign.Width(), m_rectDesign.Height());
            ::InvalidateRect(hOwner, nullptr, TRUE);
        }
        return FALSE;
    default:
        return FALSE;
    }
}

HBRUSH CResizeableWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT reflected = 0;
    // The control gets the first say: a brush it returns for its reflected message wins over the
    // choices below.
    if (pWnd != nullptr && CWnd::ReflectLastMsg(pWnd->m_hWnd, &reflected) && reflected != 0)
        return reinterpret_cast<HBRUSH>(reflected);
    HWND hChild = pWnd->GetSafeHwnd();
    const bool staticOrButton = nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN;
    // Read-only and disabled edits ask for their colours as statics, so the window itself is
    // checked to give them the edit colours too.
    if (nCtlColor == CTLCOLOR_EDIT || (staticOrButton && KorIsEditWindow(hChild))) {
        CKORVisualManager* pManager = CKORVisualManager::GetInstance();
        pDC->SetTextColor(pManager->GetEditTextColor(hChild));
        pDC->SetBkColor(pManager->GetEditBackColorFor(hChild));
        if (staticOrButton)
            pDC->SetBkMode(OPAQUE);
        return pManager->GetEditBrush(hChild);
    }
    if (staticOrButton) {
        pDC->SetBkMode(TRANSPARENT);
        if (m_pParentBrush != nullptr) {
            // Shifts the pattern so that it lines up with the owner's background: for a control at
            // (20,50) the origin becomes (-20,-50), and the control's corner shows the pattern's
            // pixel (20,50).
            CRect rect = ChildRectInClient(m_pOwner->GetSafeHwnd(), hChild);
            ::SetBrushOrgEx(pDC->m_hDC, -rect.left, -rect.top, nullptr);
            return static_cast<HBRUSH>(m_pParentBrush->GetSafeHandle());
        }
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return nullptr;
}

void CResizeableWnd::FillMinMaxInfo(MINMAXINFO* pInfo)
{
    MinMaxInput input = {};
    // The query can arrive before the owner has a window; the style is then taken as 0.
    input.style = m_pOwner->GetSafeHwnd() != nullptr ? m_pOwner->GetStyle() : 0;
    // Pending growth is folded into the design once and then zeroed: 300 with 60 pending becomes
    // 360 and stays 360 at later queries. An empty design, as after ReleaseDesign, leaves the
    // growth waiting.
    if (m_rectDesign.Width() > 0 && m_nPendingWidthGrowth != 0) {
        m_rectDesign.right += m_nPendingWidthGrowth;
        m_nPendingWidthGrowth = 0;
    }
    if (m_rectDesign.Height() > 0 && m_nPendingHeightGrowth != 0) {
        m_rectDesign.bottom += m_nPendingHeightGrowth;
        m_nPendingHeightGrowth = 0;
    }
    input.designClient = m_rectDesign;
    input.lockFlags = m_nLockFlags;
    input.cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
    input.cxFrame = ::GetSystemMetrics(SM_CXFRAME);
    input.cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    HDC hScreen = ::GetDC(nullptr);
    input.dpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
    input.dpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    input.bWorkArea = ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &input.workArea, 0) != FALSE;
    input.cxMaximized = ::GetSystemMetrics(SM_CXMAXIMIZED);
    input.cyMaximized = ::GetSystemMetrics(SM_CYMAXIMIZED);
    ComputeMinMaxInfo(input, *pInfo);
}

void CResizeableWnd::OnSizeDialog(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED)
        return;
    RebuildParentBrush();
    Relayout(cx, cy, m_rectDesign.Width(), m_rectDesign.Height());
    // Stored even when Relayout returned early because of a throttled drag; the timer and the end
    // of the drag lay out for this size.
    m_rectCurrent = CRect(0, 0, cx, cy);
}

void CResizeableWnd::OnSizeFormView(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED || m_pOwner->GetSafeHwnd() == nullptr || m_rectDesign.IsRectEmpty() || cx == 0 ||
        cy == 0)
        return;
    RebuildParentBrush();
    const int designWidth = m_rectDesign.Width(), designHeight = m_rectDesign.Height();
    // The previous size counts as well, so that shrinking back to the design size still brings the
    // controls back. With a design width of 400, going from 500 to 380 lays out; going on to 360
    // does not, because the stored width was raised to 400.
    if (cx > designWidth || m_rectCurrent.Width() > designWidth || cy > designHeight ||
        m_rectCurrent.Height() > designHeight)
        Relayout(cx, cy, designWidth, designHeight);
    m_rectCurrent = CRect(0, 0, std::max<int>(cx, m_rectDesign.right), std::max<int>(cy, m_rectDesign.bottom));
}

HRESULT CResizeableWnd::EnableBitmapCaption(BOOL bMinimizeBox, BOOL bMaximizeBox, BOOL bHelpButton, BOOL bCloseButton,
                                            int nIconMode)
{
    // A second call is refused, since the existing caption manager is already attached to the
    // window.
    if (m_pCaptionMgr != nullptr)
        return TraceHResult(SOURCE, 535, E_UNEXPECTED);
    const int variant = m_bMainVariant ? KOR_CAPTION_MAIN : KOR_CAPTION_DIALOG;
    // Without a left caption picture there is no bitmap caption: the call succeeds, no manager is
    // created, and a later SetCaptionText returns E_FAIL.
    if (CKORVisualManager::GetInstance()->GetCaptionParameters(variant).images[KOR_CAPTION_LEFT] == 0)
        return S_OK;
    m_pCaptionMgr.reset(new (std::nothrow) CKorBmpCaptionMgr(m_pOwner, m_pOwner, m_bMainVariant));
    if (m_pCaptionMgr == nullptr)
        return TraceHResult(SOURCE, 558, E_POINTER);
    // A caption manager that the background manager already has is kept.
    if (m_BackgroundMgr.GetCaptionManager() == nullptr)
        m_BackgroundMgr.SetCaptionManager(m_pCaptionMgr.get());
    HRESULT hr = m_pCaptionMgr->Attach(bMinimizeBox, bMaximizeBox, bHelpButton, bCloseButton, nIconMode, nullptr, TRUE);
    // What was cached predates the caption, so it is dropped whatever Attach returned.
    m_BackgroundMgr.DropCache();
    return hr;
}

HRESULT CResizeableWnd::SetCaptionText(LPCSTR lpszText)
{
    if (m_pCaptionMgr == nullptr)
        return TraceHResult(SOURCE, 579, E_FAIL);
    m_strCaption = lpszText;
    m_pCaptionMgr->SetCaptionText(lpszText);
    return S_OK;
}

}  // namespace KORResizeableWnd
