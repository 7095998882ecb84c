/*
 * Turns arrow keys, tool buttons and menu choices into changes of the selected range, the
 * position, the visible window or the play state, and reports to the owner. Arrow keys and
 * key-frame buttons share StepTime, which searches for the next time the owner's adjustment really
 * moves to. From key down to key up an arrow key uses the same drag fields as the mouse, so
 * OnKeyUp has to follow to end the change. Menus do not act directly: the chosen id is sent to the
 * control as WM_COMMAND, and OnMenuCommand interprets such ids.
 */
#include "KORTimeline.h"
#include "KORTimelineTimers.h"

#include <KorTime.h>

#include <algorithm>
#include <iterator>

using namespace Gdiplus;

namespace {

const UINT IDM_SPEED_MENU = 28047;
const UINT IDM_RANGE_MENU = 28048;
const UINT IDM_MODE_MENU = 28051;

enum : UINT {
    // The speed ids must run without a gap in the order of SPEEDS, because subtracting the first
    // id gives the index: 32774 is entry 6, speed 4 as a fraction.
    ID_SPEED_FIRST = 32768,
    ID_SPEED_LAST = 32776,
    ID_SET_BEGIN = 32781,
    ID_SET_END = 32782,
    ID_PLAY_PREVIEW = 32783,
    ID_REMOVE_RANGE = 32784,
    ID_MERGE_RANGES = 32786,
    ID_EDIT_RANGE = 32788,
    ID_DELETE_MODE = 32792,
    ID_COPY_MODE = 32793,
};

// The speed menu's entries in order: the number and whether it divides.
const struct
{
    int nSpeed;
    bool bFraction;
} SPEEDS[] = {{16, false}, {8, false}, {4, false}, {2, false}, {1, false}, {2, true}, {4, true}, {8, true}, {16, true}};

// Indexed by the button number minus TL_BUTTON_PREVIOUS_KEY, so the two key buttons must stay
// adjacent and in this order.
const UINT_PTR STEP_TIMERS[] = {TL_PREVIOUS_KEY_TIMER, TL_NEXT_KEY_TIMER};

bool IsArrowKey(UINT nChar)
{
    return nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
}

}  // namespace

// Tries times ever further away until the adjusted one lies strictly beyond the start; on false,
// time is untouched. Forwards the candidate grows by step, backwards the distance from the start
// doubles. Suppose the owner rounds to the nearest 100 and the step is 20: from 100 forwards, 120
// and 140 fall back to 100 and 160 gives 200; backwards, 80 and 60 return to 100 and 20 gives 0.
// The step must be positive, or the candidate would never reach a span end and stop the loop.
bool CKORTimeline::StepTime(LONGLONG& time, LONGLONG step, bool bBackwards)
{
    const LONGLONG spanStart = m_Style.rtSpanStart, spanEnd = m_Style.rtSpanEnd;
    const LONGLONG before = std::min(std::max(time, spanStart), spanEnd);
    if (bBackwards ? before <= spanStart : before >= spanEnd)
        return false;
    LONGLONG candidate = before;
    for (;;) {
        candidate = bBackwards ? before - step : candidate + step;
        LONGLONG adjusted = candidate;
        // Without a callback the adjustment fails, and the plain candidate keeps stepping
        // possible.
        if (FAILED(AdjustTime(adjusted, bBackwards)))
            adjusted = candidate;
        if (bBackwards ? adjusted < before : adjusted > before) {
            time = std::min(std::max(adjusted, spanStart), spanEnd);
            return true;
        }
        if (candidate <= spanStart || candidate >= spanEnd)
            return false;
        if (bBackwards)
            step *= 2;
    }
}

void CKORTimeline::OnKeyDown(UINT nChar, LPARAM lParam)
{
    TLRange* pRange = SelectedRange();
    if (!IsArrowKey(nChar) || pRange == nullptr || m_bReadOnly) {
        Default();
        return;
    }
    const bool bBackwards = nChar == VK_LEFT || nChar == VK_DOWN;
    const bool bRepeat = (lParam & (1 << 30)) != 0;
    bool bFirst = false;
    // The first press fixes the limits and the time from which the hold is measured; later repeats
    // reuse both. It counts as a first press even if Windows marks it as a repeat, which happens
    // when the range became selected with the key already down.
    if (m_nDragged < 0) {
        bFirst = true;
        m_rtKeyHeldSince = CurrentTime();
        m_nDragged = pRange->nId;
        m_rtStartBegin = pRange->begin;
        m_rtStartEnd = pRange->end;
        m_Limits = LimitsOf(*pRange);
    } else if (!bRepeat) {
        // A fresh press during a change under way, such as a second arrow while the first is held,
        // closes the earlier change for the owner before the next step.
        Notify(TL_EVENT_CHANGE_DONE, *pRange);
    }
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    const LONGLONG length = pRange->end - pRange->begin;
    LONGLONG moved = bShift ? pRange->end : pRange->begin;
    const LONGLONG step = KorTimelineKeyStep(m_rtFrameDuration, KorPixelsToTime(BandStrip(), 1),
                                             CurrentTime() - m_rtKeyHeldSince,
                                             m_Style.rtVisibleEnd - m_Style.rtVisibleStart, bRepeat && !bFirst);
    if (StepTime(moved, step, bBackwards)) {
        const LONGLONG begin = bShift ? pRange->begin : moved;
        const LONGLONG end = bShift ? moved : moved + length;
        // Only the side being approached is checked, since a step cannot cross the other one. With
        // Shift the begin stays and the end moves; otherwise both move and the length is kept.
        // ApplyMove still refuses a range whose begin would not stay before its end.
        if ((bBackwards ? begin >= m_Limits.begin : end <= m_Limits.end) &&
            ApplyMove(*pRange, begin, end, !bShift, bShift ? TL_EVENT_END_MOVED : TL_EVENT_MOVED)) {
            m_nDragPart = TL_PART_BODY;
            UpdateHover(m_LastPoint);
            Redraw(true);
        }
    }
    // Drops key presses that piled up while the owner handled this step and the picture was
    // redrawn; otherwise the range would run on after the key is released.
    MSG queued;
    while (::PeekMessageA(&queued, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
}

void CKORTimeline::OnKeyUp(UINT nChar)
{
    TLRange* pRange = SelectedRange();
    if (!IsArrowKey(nChar) || pRange == nullptr) {
        Default();
        return;
    }
    m_nDragged = -1;
    m_nDragPart = TL_PART_NONE;
    m_rtKeyHeldSince = 0;
    Redraw();
    Notify(TL_EVENT_CHANGE_DONE, *pRange);
}

void CKORTimeline::RunButton(int nButton, UINT nFlags)
{
    const bool bCanPlay = !IsDragging() && SelectedRange() != nullptr;
    TLEvent event = {};
    switch (nButton) {
    case TL_BUTTON_AUDIO_ON:
    case TL_BUTTON_AUDIO_OFF:
        m_bAudio = nButton == TL_BUTTON_AUDIO_ON;
        event.nCode = m_bAudio ? TL_EVENT_AUDIO_ON : TL_EVENT_AUDIO_OFF;
        Notify(event, nullptr);
        break;
    case TL_BUTTON_ZOOM:
        RunButton((nFlags & MK_CONTROL) ? TL_BUTTON_ZOOM_OUT : TL_BUTTON_ZOOM_IN, nFlags);
        return;
    case TL_BUTTON_ZOOM_OUT:
    case TL_BUTTON_ZOOM_IN: {
        KorTimeSpan visible = {m_Style.rtVisibleStart, m_Style.rtVisibleEnd};
        // Zooming out is bounded by the whole span. When zooming in is refused, the window is
        // unchanged and the redraw is skipped.
        if (nButton == TL_BUTTON_ZOOM_OUT)
            KorTimelineZoomOut(visible, {m_Style.rtSpanStart, m_Style.rtSpanEnd});
        else if (!KorTimelineZoomIn(visible))
            return;
        m_Style.rtVisibleStart = visible.begin;
        m_Style.rtVisibleEnd = visible.end;
        break;
    }
    case TL_BUTTON_PREVIOUS_RANGE:
    case TL_BUTTON_NEXT_RANGE:
        GoToRange(nButton == TL_BUTTON_NEXT_RANGE);
        break;
    case TL_BUTTON_REVERSE:
        if (bCanPlay) {
            SetPlayState(TL_PLAYING_BACKWARDS);
            int nResult = 0;
            if (NotifyPlay(TL_EVENT_PLAY_BACKWARDS, -SpeedValue(), 0, &nResult) && nResult < 0)
                ShowError(30253);
        }
        break;
    case TL_BUTTON_STOP:
        if (bCanPlay) {
            SetPlayState(TL_STOPPED);
            NotifyPlay(TL_EVENT_STOP, 0.0, 0);
        }
        break;
    case TL_BUTTON_SPEED: {
        UINT nChecked = ID_SPEED_FIRST;
        // At speed 1 the fraction flag makes no difference, so it is ignored and entry 4 is found
        // either way. If nothing matches, the first entry stays checked.
        for (size_t i = 0; i < std::size(SPEEDS); ++i) {
            if (SPEEDS[i].nSpeed == m_nSpeed && (SPEEDS[i].bFraction == m_bSpeedFraction || m_nSpeed == 1))
                nChecked = ID_SPEED_FIRST + static_cast<UINT>(i);
        }
        ShowMenuBelow(IDM_SPEED_MENU, m_Buttons[TL_BUTTON_SPEED].rect, nChecked);
        break;
    }
    case TL_BUTTON_PAUSE:
        if (bCanPlay) {
            SetPlayState(TL_PAUSED);
            NotifyPlay(TL_EVENT_PAUSE, 0.0, 0);
        }
        break;
    case TL_BUTTON_PLAY:
        if (bCanPlay) {
            SetPlayState(TL_PLAYING);
            NotifyPlay(TL_EVENT_PLAY, SpeedValue(), 0);
        }
        break;
    case TL_BUTTON_PREVIOUS_KEY:
    case TL_BUTTON_NEXT_KEY:
        if (StepToKeyFrame(nButton)) {
            m_nStepButton = nButton;
            // The first repeat waits 500 ms, so that a short click makes one step; OnTimer goes on
            // at 200 ms. No timer starts when the step fails.
            SetTimer(STEP_TIMERS[nButton - TL_BUTTON_PREVIOUS_KEY], 500);
        }
        break;
    case TL_BUTTON_MODE:
        ShowMenuBelow(IDM_MODE_MENU, m_Buttons[TL_BUTTON_MODE].rect,
                      m_Style.bDeleteMode ? ID_DELETE_MODE : ID_COPY_MODE);
        break;
    default:
        break;
    }
    Redraw();
}

bool CKORTimeline::StepToKeyFrame(int nButton)
{
    if ((m_nPlayState != TL_PAUSED && m_nPlayState != TL_STOPPED) || m_pCallback == nullptr)
        return false;
    LONGLONG time = KorRefTimeIsSet(m_rtPosition) ? m_rtPosition : m_Style.rtVisibleStart;
    const LONGLONG step = KorTimelineKeyStep(m_rtFrameDuration, KorPixelsToTime(BandStrip(), 1), 0,
                                             m_Style.rtVisibleEnd - m_Style.rtVisibleStart, false);
    if (!StepTime(time, step, nButton == TL_BUTTON_PREVIOUS_KEY) || time == m_rtPosition)
        return false;
    SetPosition(time);
    return true;
}

void CKORTimeline::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TL_HELD_BACK_TIMER) {
        OnHeldBackTimer();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (nIDEvent != STEP_TIMERS[i])
            continue;
        // Each tick is used once: the timer is set again only after a successful step for the
        // button still recorded. Reaching the end of the span or starting playback thus ends the
        // repetition.
        KillTimerIfAny(nIDEvent);
        if (m_nStepButton == TL_BUTTON_PREVIOUS_KEY + i && StepToKeyFrame(m_nStepButton))
            SetTimer(nIDEvent, 200);
    }
}

void CKORTimeline::GoToRange(bool bNext)
{
    if (m_bSingleRange) {
        if (TLRange* pFirst = FindRange(0))
            SetPosition(bNext ? pFirst->end : pFirst->begin);
        return;
    }
    if (!KorRefTimeIsSet(m_rtPosition))
        return;
    RebuildSorted();
    TLRange* pTarget = nullptr;
    // Relies on m_Sorted being ordered by begin: backwards keeps the last match, forwards stops at
    // the first. The strict comparisons skip a range beginning at the position itself, so with
    // begins 10, 20 and 30 and position 20 the targets are 10 and 30.
    for (TLRange* pRange : m_Sorted) {
        if (!bNext && pRange->begin < m_rtPosition)
            pTarget = pRange;
        if (bNext && pRange->begin > m_rtPosition) {
            pTarget = pRange;
            break;
        }
    }
    if (pTarget == nullptr)
        return;
    if (pTarget->nId == m_nSelected)
        SetPosition(pTarget->begin);
    else
        SelectRange(pTarget->nId);
}

void CKORTimeline::ShowMenuBelow(UINT nMenuId, const Rect& button, UINT nChecked)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuId))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    pPopup->CheckMenuItem(nChecked, MF_BYCOMMAND | MF_CHECKED);
    CPoint below(button.X, button.GetBottom());
    ClientToScreen(&below);
    const UINT nCommand = TrackMenu(*pPopup, below);
    // The popup belongs to the local menu, which lives until this synchronous call returns.
    if (nCommand != 0)
        SendMessage(WM_COMMAND, nCommand);
}

void CKORTimeline::OnContextMenu(CPoint screen)
{
    SetFocus();
    CPoint point = screen;
    ScreenToClient(&point);
    if (!m_Geometry.inner.Contains(point.x, point.y))
        return;
    // The loop does not stop at a hit, so among overlapping ranges the later one in m_Ranges is
    // selected last. A click beside all ranges keeps the present selection, and the menu then
    // applies to that.
    for (const auto& pRange : m_Ranges) {
        if (KorRangePartAt(pRange->hit, point.x, point.y) != TL_PART_NONE)
            SelectRange(pRange->nId);
    }
    if (SelectedRange() == nullptr)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDM_RANGE_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    pPopup->DeleteMenu(ID_MERGE_RANGES, MF_BYCOMMAND);
    if (m_bReadOnly) {
        for (UINT nId : {ID_EDIT_RANGE, ID_PLAY_PREVIEW, ID_REMOVE_RANGE})
            pPopup->DeleteMenu(nId, MF_BYCOMMAND);
    }
    if (m_Style.bLocked)
        pPopup->DeleteMenu(ID_REMOVE_RANGE, MF_BYCOMMAND);
    // Deleting entries can leave separators at the top of the menu.
    while (pPopup->GetMenuItemCount() > 0 && (pPopup->GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR))
        pPopup->DeleteMenu(0, MF_BYPOSITION);
    const UINT nCommand = TrackMenu(*pPopup, screen);
    if (nCommand != 0)
        SendMessage(WM_COMMAND, nCommand);
}

bool CKORTimeline::OnMenuCommand(UINT nId)
{
    TLRange* pRange = SelectedRange();
    if (nId >= ID_SPEED_FIRST && nId <= ID_SPEED_LAST) {
        SetSpeed(SPEEDS[nId - ID_SPEED_FIRST].nSpeed, SPEEDS[nId - ID_SPEED_FIRST].bFraction);
        return true;
    }
    // True means the id is known, even if nothing could be done, for example without a selection.
    switch (nId) {
    case ID_EDIT_RANGE:
        if (!m_bReadOnly && pRange != nullptr)
            Notify(TL_EVENT_EDIT, *pRange);
        return true;
    case ID_REMOVE_RANGE:
        if (pRange != nullptr)
            RemoveRange(pRange->nId);
        return true;
    case ID_PLAY_PREVIEW:
        SetPlayState(TL_PLAYING);
        NotifyPlay(TL_EVENT_PLAY, SpeedValue(), 1);
        return true;
    case ID_SET_BEGIN:
    case ID_SET_END: {
        if (pRange == nullptr || !KorRefTimeIsSet(m_rtPosition))
            return true;
        const bool bBegin = nId == ID_SET_BEGIN;
        LONGLONG time = m_rtPosition;
        AdjustTime(time, bBegin);
        // A time that would leave the range empty or reversed is not taken.
        if (bBegin && time < pRange->end)
            pRange->begin = time;
        else if (!bBegin && time > pRange->begin)
            pRange->end = time;
        Redraw();
        // The range was changed here without a move event, so the code is recorded by hand; the
        // closing event can then tell the owner which end was concerned.
        m_nPrevCode = bBegin ? TL_EVENT_BEGIN_MOVED : TL_EVENT_END_MOVED;
        Notify(TL_EVENT_CHANGE_DONE, *pRange);
        return true;
    }
    case ID_COPY_MODE:
    case ID_DELETE_MODE:
        AskModeChange(nId == ID_COPY_MODE);
        return true;
    default:
        return false;
    }
}

void CKORTimeline::UpdateButtonHotStates(CPoint point)
{
    bool bChanged = false;
    for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton) {
        TLButton& button = m_Buttons[nButton];
        // Disabled buttons keep their state under the pointer; a pressed one becomes hot or normal
        // here.
        if (button.nState == TL_STATE_DISABLED)
            continue;
        const int nState = button.rect.Contains(point.x, point.y) ? TL_STATE_HOT : TL_STATE_NORMAL;
        bChanged |= nState != button.nState;
        button.nState = nState;
    }
    if (bChanged)
        Redraw();
}
