/*
 * Shows and edits time ranges on a band with an overview, buttons and a play speed. OnWndMsg hands
 * window messages to the handlers, and changes reach the owner through Notify, which calls one
 * callback and holds back reports that come too soon. m_Ranges owns the ranges in the order they
 * were added, while m_Sorted holds plain pointers to them by begin time and must be rebuilt
 * whenever a range is added or removed. Redraw renews the layout and drops the drawing buffers
 * before asking for a paint. KOR_REFTIME_NOT_SET marks a time that is missing.
 */
#include "KORTimeline.h"
#include "KORTimelineTimers.h"

#include <KORVisualManager.h>
#include <KorMessageBox.h>
#include <KorTime.h>
#include <KorTrace.h>

#include <windowsx.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CKORTimeline, CStatic)

namespace {

LONGLONG SystemTimeNow()
{
    LONGLONG now = 0;
    KorGetSystemTimeAsFileTime(&now);
    return now;
}

}  // namespace

CKORTimeline::TLStyle::TLStyle()
    : palette{0xFF4682B4, 0xFF2E8B57, 0xFFDAA520, 0xFFCD5C5C, 0xFF6A5ACD, 0xFF20B2AA, 0xFFD2691E, 0xFF9ACD32,
              0xFFBA55D3, 0xFF5F9EA0, 0xFFF08080, 0xFF778899, 0xFFBDB76B, 0xFF8FBC8F, 0xFFDB7093, 0xFF87CEEB},
      background(0, 0xFF00008B),
      band(0, 0xFFFFFFFF)
{
    for (size_t i = 0; i < hatchStyles.size(); ++i)
        hatchStyles[i] = static_cast<int>(i);
}

CKORTimeline::CKORTimeline()
    : m_rtFrameDuration(KOR_REFTIME_NOT_SET),
      m_DefaultRangeBrush(0, 0xFF4682B4),
      m_rtPosition(KOR_REFTIME_NOT_SET),
      m_rtLastBegin(KOR_REFTIME_NOT_SET),
      m_rtLastEnd(KOR_REFTIME_NOT_SET),
      m_rtHeldBegin(KOR_REFTIME_NOT_SET),
      m_rtHeldEnd(KOR_REFTIME_NOT_SET),
      m_Throttle(SystemTimeNow())
{
    const auto states = KorTimelineButtonStates(m_nPlayState, m_bReadOnly);
    for (size_t i = 0; i < states.size(); ++i)
        m_Buttons[i].nState = states[i];
}

CKORTimeline::~CKORTimeline()
{
    for (HCURSOR hCursor : m_Cursors) {
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
    }
}

LONGLONG CKORTimeline::CurrentTime() const
{
    return SystemTimeNow();
}

UINT CKORTimeline::TrackMenu(CMenu& menu, CPoint screen)
{
    // With TPM_RETURNCMD the result is the chosen command, or 0 when the menu is dismissed, and no
    // WM_COMMAND is sent.
    return static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, this));
}

void CKORTimeline::ShowError(UINT nStringId)
{
    CKorMessageBox::ShowMessage(CString(MAKEINTRESOURCEA(nStringId)), MB_OK | MB_ICONERROR, nStringId);
}

KorTimeStrip CKORTimeline::BandStrip() const
{
    // The band maps its pixels to the visible times, the overview to the whole span, so the same x
    // means different times in the two.
    return {m_Geometry.band.X, m_Geometry.band.Width, m_Style.rtVisibleStart, m_Style.rtVisibleEnd};
}

KorTimeStrip CKORTimeline::OverviewStrip() const
{
    return {m_Geometry.overview.X, m_Geometry.overview.Width, m_Style.rtSpanStart, m_Style.rtSpanEnd};
}

int CKORTimeline::AddRange(LONGLONG begin, LONGLONG end)
{
    // Each range is allocated on its own, so the pointers in m_Sorted and those returned by
    // FindRange survive the growth of the vector. Ids only count up here, so a removed range's id
    // is not given out again.
    auto pRange = std::make_unique<TLRange>();
    pRange->begin = begin;
    pRange->end = end;
    pRange->nId = m_nNextRangeId++;
    m_Ranges.push_back(std::move(pRange));
    RebuildSorted();
    Redraw();
    return m_Ranges.back()->nId;
}

CKORTimeline::TLRange* CKORTimeline::FindRange(int nRangeId) const
{
    for (const auto& pRange : m_Ranges) {
        if (pRange->nId == nRangeId)
            return pRange.get();
    }
    return nullptr;
}

CKORTimeline::TLRange* CKORTimeline::SelectedRange() const
{
    return m_nSelected >= 0 ? FindRange(m_nSelected) : nullptr;
}

void CKORTimeline::RebuildSorted()
{
    m_Sorted.clear();
    for (const auto& pRange : m_Ranges)
        m_Sorted.push_back(pRange.get());
    // The stable sort keeps ranges with equal begins in the order they were added.
    std::stable_sort(m_Sorted.begin(), m_Sorted.end(),
                     [](const TLRange* a, const TLRange* b) { return a->begin < b->begin; });
}

double CKORTimeline::SpeedValue() const
{
    // Speed 4 as a fraction is 0.25; the double 1.0 avoids an integer division.
    return m_bSpeedFraction ? 1.0 / m_nSpeed : static_cast<double>(m_nSpeed);
}

bool CKORTimeline::IsDragging() const
{
    return m_nDragged >= 0 || m_bInserting || m_bDraggingWindow || m_bDraggingOverviewPosition ||
           m_bDraggingBandPosition;
}

void CKORTimeline::KillTimerIfAny(UINT_PTR nIDEvent)
{
    if (m_hWnd != nullptr)
        KillTimer(nIDEvent);
}

bool CKORTimeline::Notify(TLEvent& event, TLRange* pRange, int* pResult)
{
    const int nCode = event.nCode;
    // The code is checked first because the throttle keeps its state per code. False means that
    // nobody was asked; a report that is held back still returns true.
    if (m_pCallback == nullptr || nCode < 0 || nCode >= KorTimelineThrottle::CODES)
        return false;
    const LONGLONG now = CurrentTime();
    if (!m_Throttle.IsDue(nCode, now)) {
        // Too early to report: the new times are set aside and the range goes back to those last
        // reported, so it does not run ahead of what the owner knows. If 100 to 200 was reported
        // and the range now reads 130 to 230, it reads 100 to 200 again until the timer brings the
        // held times back. This needs an earlier report to return to.
        if (pRange != nullptr && KorRefTimeIsSet(m_rtLastBegin) && KorRefTimeIsSet(m_rtLastEnd)) {
            m_rtHeldBegin = pRange->begin;
            m_rtHeldEnd = pRange->end;
            pRange->begin = m_rtLastBegin;
            pRange->end = m_rtLastEnd;
            if (m_hWnd != nullptr)
                SetTimer(TL_HELD_BACK_TIMER, 500);
        }
        return true;
    }
    // A report that goes out now replaces the one still waiting.
    KillTimerIfAny(TL_HELD_BACK_TIMER);
    m_Throttle.Reported(nCode, now);
    // Relies on the order of the event codes: those up to TL_EVENT_CHANGE_DONE concern a range,
    // and the others carry -1 as the previous code.
    const bool bRangeEvent = nCode <= TL_EVENT_CHANGE_DONE;
    event.nPrevCode = bRangeEvent ? m_nPrevCode : -1;
    if (pRange != nullptr) {
        event.range.begin = pRange->begin;
        event.range.end = pRange->end;
        event.range.nRangeId = pRange->nId;
    }
    // The callback gets the event itself and can write answers into it, as AskModeChange and
    // AdjustTime expect. Its range fields are copies and are not taken over into the range.
    const int nResult = m_pCallback(m_pUserData, &event);
    if (pResult != nullptr)
        *pResult = nResult;
    // The position follows the edge that moved. A finished change does not name its edge, so the
    // previous code decides, which is why m_nPrevCode is updated only afterwards.
    if (pRange != nullptr && bRangeEvent) {
        if (nCode == TL_EVENT_MOVED || nCode == TL_EVENT_BEGIN_MOVED)
            m_rtPosition = pRange->begin;
        else if (nCode == TL_EVENT_END_MOVED)
            m_rtPosition = pRange->end;
        else if (nCode == TL_EVENT_CHANGE_DONE)
            m_rtPosition = m_nPrevCode == TL_EVENT_END_MOVED ? pRange->end : pRange->begin;
        m_nPrevCode = nCode;
        m_rtLastBegin = pRange->begin;
        m_rtLastEnd = pRange->end;
    }
    return true;
}

bool CKORTimeline::Notify(int nCode, TLRange& range)
{
    TLEvent event = {};
    event.nCode = nCode;
    return Notify(event, &range);
}

bool CKORTimeline::NotifyPlay(int nCode, double speed, BYTE flag, int* pResult)
{
    TLRange* pSelected = SelectedRange();
    TLEvent event = {};
    event.nCode = nCode;
    event.range.speed = speed;
    event.range.flag = flag;
    return Notify(event, pSelected, pResult);
}

HRESULT CKORTimeline::SelectRange(int nRangeId)
{
    // Selecting the same range again does nothing, so its position and last reported times
    // survive.
    if (nRangeId >= 0 && nRangeId == m_nSelected)
        return S_OK;
    m_nPrevSelected = m_nSelected;
    // Otherwise a held-back report could give the new range the old one's times. The unset
    // position makes SetPosition below report even when both ranges begin at the same time.
    m_rtLastBegin = m_rtLastEnd = KOR_REFTIME_NOT_SET;
    m_rtPosition = KOR_REFTIME_NOT_SET;
    m_nSelected = -1;
    if (nRangeId < 0) {
        Redraw();
        return S_OK;
    }
    TLRange* pRange = FindRange(nRangeId);
    // The old selection is already cleared here, so an unknown id leaves nothing selected.
    if (pRange == nullptr)
        return TraceHResult("KORTimeline", 485, E_INVALIDARG);
    // Set before SetPosition, whose position event reaches the owner ahead of TL_EVENT_SELECTED.
    m_nSelected = nRangeId;
    SetPosition(pRange->begin);
    Redraw();
    Notify(TL_EVENT_SELECTED, *pRange);
    return S_OK;
}

HRESULT CKORTimeline::RemoveRange(int nRangeId)
{
    if (m_Style.bLocked)
        return S_FALSE;
    if (m_nSelected == nRangeId)
        m_nSelected = -1;
    if (m_nDragged == nRangeId)
        m_nDragged = -1;
    if (m_nPrevSelected == nRangeId)
        m_nPrevSelected = -1;
    m_rtLastBegin = m_rtLastEnd = KOR_REFTIME_NOT_SET;
    auto found = std::find_if(m_Ranges.begin(), m_Ranges.end(),
                              [&](const std::unique_ptr<TLRange>& pRange) { return pRange->nId == nRangeId; });
    if (found == m_Ranges.end())
        return TraceHResult("KORTimeline", 532, E_INVALIDARG);
    // The copy outlives the erase, which destroys the range; the owner is told when the range is
    // already gone from both lists.
    TLRange removed = **found;
    m_Ranges.erase(found);
    RebuildSorted();
    Redraw();
    Notify(TL_EVENT_REMOVED, removed);
    return S_OK;
}

void CKORTimeline::SetPosition(LONGLONG position)
{
    if (position == m_rtPosition)
        return;
    m_rtPosition = position;
    Redraw();
    // A temporary range carries the position to the owner as its begin, with id -1 and no end.
    TLRange at = {position, KOR_REFTIME_NOT_SET, -1, {}};
    TLEvent event = {};
    event.nCode = TL_EVENT_POSITION;
    event.range.speed = 1.0;
    Notify(event, &at);
}

void CKORTimeline::SetPlayState(int nPlayState)
{
    m_nPlayState = nPlayState;
    const auto states = KorTimelineButtonStates(nPlayState, m_bReadOnly);
    for (size_t i = 0; i < states.size(); ++i)
        m_Buttons[i].nState = states[i];
    Redraw();
}

void CKORTimeline::SetSpeed(int nSpeed, bool bFraction)
{
    if (nSpeed == m_nSpeed && bFraction == m_bSpeedFraction)
        return;
    m_nSpeed = nSpeed;
    m_bSpeedFraction = bFraction;
    m_Buttons[TL_BUTTON_SPEED].nState = TL_STATE_NORMAL;
    TLRange none = {KOR_REFTIME_NOT_SET, KOR_REFTIME_NOT_SET, -1, {}};
    TLEvent event = {};
    event.nCode = TL_EVENT_SPEED;
    // SpeedValue reads the members, so they are stored before the event is filled.
    event.range.speed = SpeedValue();
    Notify(event, &none);
    Redraw();
}

bool CKORTimeline::AskModeChange(bool bCopy)
{
    if (m_pCallback == nullptr)
        return false;
    TLEvent event = {};
    event.nCode = TL_EVENT_MODE;
    event.mode.bCopy = bCopy ? 1 : 0;
    // Preset to yes: an owner that leaves the field alone agrees to the change, and so does a
    // report that is held back. Without a callback the answer is no.
    event.mode.nAnswer = 1;
    Notify(event, nullptr);
    // Notify remembers only range events, so this code is recorded by hand.
    m_nPrevCode = TL_EVENT_MODE;
    return event.mode.nAnswer != 0;
}

HRESULT CKORTimeline::AdjustTime(LONGLONG& time, bool bBackwards)
{
    if (m_pCallback == nullptr)
        return TraceHResult("KORTimeline", 676, E_UNEXPECTED);
    TLEvent event = {};
    event.nCode = TL_EVENT_ADJUST_TIME;
    event.adjust.time = time;
    event.adjust.bBackwards = bBackwards ? 1 : 0;
    Notify(event, nullptr);
    // The owner may have replaced the time; if it did not, or the event was held back, the
    // caller's value returns unchanged.
    time = event.adjust.time;
    return S_OK;
}

void CKORTimeline::Redraw(bool bUpdateNow)
{
    // The layout is renewed even without a window, so the strips keep matching the current times.
    Layout();
    ReleaseBuffers();
    if (m_hWnd == nullptr)
        return;
    Invalidate(FALSE);
    if (bUpdateNow)
        UpdateWindow();
}

void CKORTimeline::OnHeldBackTimer()
{
    KillTimerIfAny(TL_HELD_BACK_TIMER);
    TLRange* pRange = m_nDragged >= 0 ? FindRange(m_nDragged) : nullptr;
    // The held times are applied only while a range is still being dragged.
    if (pRange == nullptr || !KorRefTimeIsSet(m_rtHeldBegin) || !KorRefTimeIsSet(m_rtHeldEnd))
        return;
    pRange->begin = m_rtHeldBegin;
    pRange->end = m_rtHeldEnd;
    // Cleared before the report, because Notify may hold the same range back again, storing the
    // times anew and restarting the timer.
    m_rtHeldBegin = m_rtHeldEnd = KOR_REFTIME_NOT_SET;
    Notify(m_nPrevCode, *pRange);
    Redraw(true);
}

void CKORTimeline::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Without SS_NOTIFY a static control lets mouse messages fall through to its parent.
    ModifyStyle(0, SS_NOTIFY);
    CreateResources();
    Layout();
}

BOOL CKORTimeline::PreTranslateMessage(MSG* pMsg)
{
    if (m_ToolTip.m_hWnd != nullptr && CKORVisualManager::GetInstance()->AreToolTipsOn())
        m_ToolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && IsDragging()) {
        // Escape during a drag ends the drag and is consumed here, so a surrounding dialog does
        // not take it as its own cancel.
        m_bCancelPending = true;
        Cancel();
        return TRUE;
    }
    return CStatic::PreTranslateMessage(pMsg);
}

BOOL CKORTimeline::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    // HandleMessage sees each message first; what it takes does not reach the switch below.
    if (HandleMessage(m_hWnd, message, result)) {
        if (pResult != nullptr)
            *pResult = result;
        return TRUE;
    }
    // These macros keep the sign: with the mouse captured, coordinates left of or above the window
    // are negative.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT nFlags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(nFlags, point);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(nFlags, point);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(nFlags, point);
        break;
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_SIZE:
        result = Default();
        Redraw();
        break;
    case WM_GETDLGCODE:
        // Asks a dialog to pass the arrow keys to the control instead of moving the focus with
        // them.
        result = DLGC_WANTARROWS | DLGC_STATIC;
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT || m_hCursor == nullptr)
            return CStatic::OnWndMsg(message, wParam, lParam, pResult);
        ::SetCursor(m_hCursor);
        result = TRUE;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        result = Default();
        break;
    case WM_MOUSEACTIVATE:
        if (::GetFocus() != m_hWnd)
            Redraw();
        result = Default();
        break;
    case WM_KEYDOWN:
        OnKeyDown(nFlags, lParam);
        break;
    case WM_KEYUP:
        OnKeyUp(nFlags);
        break;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Losing it in mid-drag only marks the cancel as
        // pending here.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_bCaptured) {
            m_bCaptured = false;
            if (IsDragging())
                m_bCancelPending = true;
        }
        break;
    case WM_CONTEXTMENU:
        // For this message the point is in screen coordinates, and -1, -1 when the menu was called
        // up by keyboard.
        OnContextMenu(point);
        break;
    case WM_COMMAND:
        // A non-zero lParam is a control's notification, not a menu command; that and unknown
        // commands go to the base class.
        if (lParam != 0 || !OnMenuCommand(LOWORD(wParam)))
            return CStatic::OnWndMsg(message, wParam, lParam, pResult);
        break;
    default:
        return CStatic::OnWndMsg(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}
