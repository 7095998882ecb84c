/*
 * Turns mouse input into gestures on the timeline: dragging a range, the visible window or the
 * position marker, inserting a range, and pressing buttons. A press tests the targets in a fixed
 * order, starts at most one gesture and saves the old values. Moves change the live data at once,
 * release finishes the gesture, and Cancel puts the saved values back. The gestures share
 * m_nDragPart, m_rtStartBegin, m_rtStartEnd and m_rtOffset, so two of them must not run together.
 */
#include "KORTimeline.h"
#include "KORTimelineTimers.h"

#include <KorTime.h>

#include <algorithm>
#include <cstdlib>

using namespace Gdiplus;

namespace {

const LONGLONG CLICK_RANGE_LENGTH = 3000000000LL;  // 300 seconds
const int CLICK_SLOP = 5;
const int LEAST_EDGE_PIXELS = 7;

bool IsSet(LONGLONG time)
{
    return time != KOR_REFTIME_NOT_SET;
}

}  // namespace

void CKORTimeline::Capture()
{
    if (!m_bCaptured && m_hWnd != nullptr) {
        SetCapture();
        m_bCaptured = true;
    }
}

// The flag is cleared before the Windows call, because ::ReleaseCapture sends WM_CAPTURECHANGED
// before it returns and a handler should already find m_bCaptured false. The ::GetCapture test
// leaves alone a capture that another window has taken meanwhile.
void CKORTimeline::ReleaseCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// The range itself is skipped by address; otherwise its own extent would count as an obstacle to
// its move.
KorTimeSpan CKORTimeline::LimitsOf(const TLRange& range) const
{
    std::vector<KorTimeSpan> others;
    for (const auto& pRange : m_Ranges) {
        if (pRange.get() != &range)
            others.push_back({pRange->begin, pRange->end});
    }
    return KorTimelineMoveLimits(others, {range.begin, range.end}, {m_Style.rtVisibleStart, m_Style.rtVisibleEnd},
                                 m_Style.bOverlapping);
}

KorTimeSpan CKORTimeline::LimitsAt(LONGLONG time) const
{
    std::vector<KorTimeSpan> all;
    for (const auto& pRange : m_Ranges)
        all.push_back({pRange->begin, pRange->end});
    return KorTimelineMoveLimits(all, {time, time}, {m_Style.rtVisibleStart, m_Style.rtVisibleEnd},
                                 m_Style.bOverlapping);
}

// A whole move adjusts begin first and rebuilds end from the old length, so that step shifts the
// range and does not stretch it. If the adjusted end no longer lies after begin, the range stays
// untouched and no event is sent.
bool CKORTimeline::ApplyMove(TLRange& range, LONGLONG begin, LONGLONG end, bool bWhole, int nCode)
{
    if (bWhole) {
        const LONGLONG length = end - begin;
        AdjustTime(begin, true);
        end = begin + length;
    }
    AdjustTime(end, false);
    if (begin >= end)
        return false;
    range.begin = begin;
    range.end = end;
    Notify(nCode, range);
    return true;
}

void CKORTimeline::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    const bool bPlaying = m_nPlayState == TL_PLAYING || m_nPlayState == TL_PLAYING_BACKWARDS;
    // The marker is tested before the ranges, so it can be grabbed where the two overlap.
    // m_rtStartBegin holds the old position during this gesture, which Cancel restores.
    if (m_BandMarkerZones[0].Contains(point.x, point.y) || m_BandMarkerZones[1].Contains(point.x, point.y)) {
        if (bPlaying)
            RunButton(TL_BUTTON_PAUSE, 0);
        m_bDraggingBandPosition = true;
        m_rtStartBegin = m_rtPosition;
        Capture();
        return;
    }
    if (m_Geometry.inner.Contains(point.x, point.y)) {
        if (m_Geometry.band.Width < 10 || m_nPlayState != TL_STOPPED)
            return;
        m_nDragged = -1;
        // StartRangeDrag fails only when no range lies under the pointer, so an insertion begins
        // on empty ground.
        if (!StartRangeDrag(point) && !m_bReadOnly && !m_Style.bLocked) {
            m_bInserting = true;
            m_rtCurBegin = m_rtCurEnd = KorXToTime(BandStrip(), point.x, m_rtFrameDuration);
            m_InsertPoint = point;
            Capture();
            Redraw();
        }
        return;
    }
    if (m_Geometry.band.Contains(point.x, point.y))
        return;
    if (m_OverviewMarkerZone.Contains(point.x, point.y)) {
        if (bPlaying)
            RunButton(TL_BUTTON_PAUSE, 0);
        m_bDraggingOverviewPosition = true;
        m_rtStartBegin = m_rtPosition;
        Capture();
        return;
    }
    const Rect window = KorOverviewWindowRect(OverviewStrip(), m_Geometry.overview, m_Style.rtVisibleStart,
                                              m_Style.rtVisibleEnd);
    const int nWindowPart = KorOverviewWindowPart(window, point.x, point.y);
    if (nWindowPart != TL_PART_NONE) {
        m_bDraggingWindow = true;
        m_nDragPart = nWindowPart;
        m_rtStartBegin = m_Style.rtVisibleStart;
        m_rtStartEnd = m_Style.rtVisibleEnd;
        // Distance from the pointer's time to the window start. DragWindow adds the pointer time
        // again, so the grabbed spot stays under the pointer: with the start at 40 and a press at
        // 55 it is -15, and moving to 65 gives 50.
        m_rtOffset = m_Style.rtVisibleStart - KorXToTime(OverviewStrip(), point.x, KOR_REFTIME_NOT_SET);
        Capture();
        return;
    }
    for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton) {
        if ((nButton == TL_BUTTON_AUDIO_ON && m_bAudio) || (nButton == TL_BUTTON_AUDIO_OFF && !m_bAudio))
            continue;
        TLButton& button = m_Buttons[nButton];
        if (button.nState == TL_STATE_DISABLED || !button.rect.Contains(point.x, point.y))
            continue;
        button.nState = TL_STATE_PRESSED;
        Capture();
        Redraw();
        RunButton(nButton, nFlags);
        return;
    }
}

// Returns true when a range is hit, also in read-only mode, where the range is just selected. The
// first hit in m_Ranges wins. The limits are taken once, at the press, and reused by DragRange for
// the whole gesture.
bool CKORTimeline::StartRangeDrag(CPoint point)
{
    for (const auto& pRange : m_Ranges) {
        const int nPart = KorRangePartAt(pRange->hit, point.x, point.y);
        if (nPart == TL_PART_NONE)
            continue;
        if (m_bReadOnly) {
            SelectRange(pRange->nId);
            return true;
        }
        m_nDragged = pRange->nId;
        m_nDragPart = nPart;
        m_rtCurBegin = m_rtStartBegin = pRange->begin;
        m_rtCurEnd = m_rtStartEnd = pRange->end;
        m_rtOffset = pRange->begin - KorXToTime(BandStrip(), point.x, KOR_REFTIME_NOT_SET);
        m_Limits = LimitsOf(*pRange);
        SelectRange(pRange->nId);
        Capture();
        return true;
    }
    return false;
}

void CKORTimeline::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows can send a move message without any movement; letting it through would stop the key
    // timers for nothing.
    if (point == m_LastPoint)
        return;
    m_LastPoint = point;
    KillTimerIfAny(TL_PREVIOUS_KEY_TIMER);
    KillTimerIfAny(TL_NEXT_KEY_TIMER);
    m_nStepButton = -1;
    if (m_nDragged >= 0 && m_nDragPart != TL_PART_NONE && m_bCaptured) {
        DragRange(point);
    } else if (m_bDraggingWindow) {
        DragWindow(point);
    } else if (m_bDraggingOverviewPosition) {
        SetPosition(KorXToTime(OverviewStrip(), point.x, m_rtFrameDuration));
    } else if (m_bDraggingBandPosition) {
        SetPosition(KorXToTime(BandStrip(), point.x, m_rtFrameDuration));
    } else if (m_bInserting) {
        m_rtCurEnd = KorXToTime(BandStrip(), point.x, m_rtFrameDuration);
        SetPosition(m_rtCurEnd);
        Redraw(true);
    }
    UpdateHover(point);
    // A pending cancel waits until the drag step is over, so the step does not lose its state
    // halfway.
    if (m_bCancelPending)
        Cancel();
}

void CKORTimeline::DragRange(CPoint point)
{
    TLRange* pRange = FindRange(m_nDragged);
    if (pRange == nullptr)
        return;
    const KorTimeStrip band = BandStrip();
    if (m_nDragPart == TL_PART_BODY) {
        const LONGLONG length = m_rtStartEnd - m_rtStartBegin;
        LONGLONG begin = m_rtOffset + KorXToTime(band, point.x, KOR_REFTIME_NOT_SET);
        LONGLONG end = begin + length;
        // Shifts the range back inside the limits at unchanged length: with limits 100 to 200,
        // length 20 and begin 190, end becomes 210, is cut to 200, and begin becomes 180.
        if (begin < m_Limits.begin) {
            begin = m_Limits.begin;
            end = begin + length;
        }
        if (end > m_Limits.end) {
            end = m_Limits.end;
            begin = end - length;
        }
        // The m_rtCur values keep the pointer's place while ApplyMove may adjust the stored range;
        // PaintRange draws the dragged range from them.
        m_rtCurBegin = begin;
        m_rtCurEnd = end;
        if (ApplyMove(*pRange, begin, end, true, TL_EVENT_MOVED))
            Redraw(true);
        return;
    }
    LONGLONG time = KorXToTime(band, point.x, m_rtFrameDuration);
    // An edge must stay at least 7 pixels of time away from the opposite edge, and at least one
    // frame if a frame duration is set.
    LONGLONG least = KorPixelsToTime(band, LEAST_EDGE_PIXELS);
    if (IsSet(m_rtFrameDuration))
        least = std::max(least, m_rtFrameDuration);
    if (m_nDragPart == TL_PART_BEGIN) {
        if (m_rtCurEnd - time < least)
            return;
        time = std::max(time, m_Limits.begin);
        if (time == m_rtCurBegin || time >= m_rtCurEnd)
            return;
        m_rtCurBegin = time;
        AdjustTime(time, true);
        // The adjustment may have pushed the time past the other edge, so it is checked again, now
        // against the stored range.
        if (time < pRange->end) {
            pRange->begin = time;
            Notify(TL_EVENT_BEGIN_MOVED, *pRange);
            Redraw(true);
        }
    } else {
        if (time - m_rtCurBegin < least)
            return;
        time = std::min(time, m_Limits.end);
        if (time == m_rtCurEnd || time <= m_rtCurBegin)
            return;
        m_rtCurEnd = time;
        AdjustTime(time, false);
        if (time > pRange->begin) {
            pRange->end = time;
            Notify(TL_EVENT_END_MOVED, *pRange);
            Redraw(true);
        }
    }
}

void CKORTimeline::DragWindow(CPoint point)
{
    const KorTimeStrip overview = OverviewStrip();
    const bool bBody = m_nDragPart == TL_PART_BODY;
    // Moving the whole window needs the unsnapped time, since m_rtOffset was measured that way;
    // snapping follows at the end.
    const LONGLONG time = KorXToTime(overview, point.x, bBody ? KOR_REFTIME_NOT_SET : m_rtFrameDuration);
    LONGLONG least = KorPixelsToTime(overview, LEAST_EDGE_PIXELS);
    if (IsSet(m_rtFrameDuration))
        least = std::max(least, m_rtFrameDuration);
    if (m_nDragPart == TL_PART_BEGIN) {
        if (m_Style.rtVisibleEnd - time >= least)
            m_Style.rtVisibleStart = std::max(time, m_Style.rtSpanStart);
    } else if (m_nDragPart == TL_PART_END) {
        if (time - m_Style.rtVisibleStart >= least)
            m_Style.rtVisibleEnd = std::min(time, m_Style.rtSpanEnd);
    } else {
        // The length comes from the values at the press, so rounding does not add up from move to
        // move. With a span of 0 to 100 and length 30, start 85 is cut to 70. The span start is
        // applied last and wins if both limits apply.
        const LONGLONG length = m_rtStartEnd - m_rtStartBegin;
        LONGLONG start = m_rtOffset + time;
        start = std::min(start, m_Style.rtSpanEnd - length);
        start = std::max(start, m_Style.rtSpanStart);
        m_Style.rtVisibleStart = KorSnapTime(start, m_rtFrameDuration);
        m_Style.rtVisibleEnd = KorSnapTime(start + length, m_rtFrameDuration);
    }
    Redraw(true);
}

void CKORTimeline::OnLButtonUp(UINT nFlags, CPoint point)
{
    KillTimerIfAny(TL_PREVIOUS_KEY_TIMER);
    KillTimerIfAny(TL_NEXT_KEY_TIMER);
    m_nStepButton = -1;
    if (m_bInserting)
        EndInsertion(nFlags, point);
    else if (m_nDragged >= 0 && m_nDragPart != TL_PART_NONE && m_bCaptured)
        EndRangeDrag(point);
    if (m_bDraggingWindow || m_bDraggingOverviewPosition || m_bDraggingBandPosition) {
        m_bDraggingWindow = m_bDraggingOverviewPosition = m_bDraggingBandPosition = false;
        m_nDragPart = TL_PART_NONE;
        ReleaseCapture();
    }
    UpdateButtonHotStates(point);
}

void CKORTimeline::EndInsertion(UINT nFlags, CPoint point)
{
    m_bInserting = false;
    ReleaseCapture();
    const KorTimeStrip band = BandStrip();
    TLRange range = {};
    range.nId = m_nNextRangeId;
    // A click makes a range of 300 seconds, cut short by the limits and the visible end: at 100 s
    // with a limit at 250 s it becomes 100 to 250. Shift lays it before the click instead.
    if (std::abs(point.x - m_InsertPoint.x) < CLICK_SLOP) {
        const LONGLONG time = KorXToTime(band, m_InsertPoint.x, KOR_REFTIME_NOT_SET);
        const KorTimeSpan limits = LimitsAt(time);
        if (nFlags & MK_SHIFT) {
            range.begin = std::max(std::max(time - CLICK_RANGE_LENGTH, limits.begin), m_Style.rtVisibleStart);
            range.end = time;
        } else {
            range.begin = time;
            range.end = std::min(std::min(time + CLICK_RANGE_LENGTH, limits.end), m_Style.rtVisibleEnd);
        }
    } else {
        const LONGLONG pressed = KorXToTime(band, m_InsertPoint.x, m_rtFrameDuration);
        // Limits are taken at the press point and applied to the release point, so a drag in
        // either direction stops at the limit on that side.
        const KorTimeSpan limits = LimitsAt(pressed);
        const LONGLONG released = std::min(std::max(KorXToTime(band, point.x, m_rtFrameDuration), limits.begin),
                                           limits.end);
        range.begin = std::min(pressed, released);
        range.end = std::max(pressed, released);
    }
    Redraw();
    if (m_pCallback == nullptr)
        return;
    TLEvent proposal = {};
    proposal.nCode = TL_EVENT_PROPOSE;
    // The answer starts as yes; a callback refuses by setting it to 0.
    proposal.range.nAnswer = 1;
    Notify(proposal, &range);
    if (proposal.range.nAnswer == 0)
        return;
    AdjustTime(range.begin, true);
    AdjustTime(range.end, false);
    if (range.begin == range.end) {
        ShowError(30277);
        return;
    }
    ++m_nNextRangeId;
    if (range.begin >= range.end)
        return;
    m_Ranges.push_back(std::make_unique<TLRange>(range));
    RebuildSorted();
    Redraw();
    Notify(TL_EVENT_INSERTED, *m_Ranges.back());
    SelectRange(range.nId);
}

// Dropping above or below the band, but between its left and right edges, removes the range. If
// RemoveRange does not succeed, the drop ends like a normal one, with a change-done event for the
// range looked up by id.
void CKORTimeline::EndRangeDrag(CPoint point)
{
    const Rect& band = m_Geometry.band;
    const bool bRemoving = !band.Contains(point.x, point.y) && point.x > band.X && point.x < band.GetRight();
    const int nDragged = m_nDragged;
    if (!bRemoving || RemoveRange(nDragged) != S_OK) {
        m_nDragPart = TL_PART_NONE;
        if (TLRange* pRange = FindRange(nDragged))
            Notify(TL_EVENT_CHANGE_DONE, *pRange);
        Redraw();
    }
    HideToolTip();
    m_nDragged = -1;
    m_nDragPart = TL_PART_NONE;
    ReleaseCapture();
}

// Undoes the running gesture from the values saved at the press. Each gesture's own flag is
// cleared before events or SetPosition go out, so code called from there does not find it still
// set.
void CKORTimeline::Cancel()
{
    m_bCancelPending = false;
    if (m_nDragged >= 0) {
        TLRange* pRange = FindRange(m_nDragged);
        m_nDragged = -1;
        m_nDragPart = TL_PART_NONE;
        if (pRange != nullptr) {
            pRange->begin = m_rtStartBegin;
            pRange->end = m_rtStartEnd;
            Notify(TL_EVENT_CHANGE_DONE, *pRange);
        }
        Redraw();
        HideToolTip();
    }
    if (m_bInserting) {
        m_bInserting = false;
        Redraw();
    }
    if (m_bDraggingWindow) {
        m_bDraggingWindow = false;
        m_nDragPart = TL_PART_NONE;
        m_Style.rtVisibleStart = m_rtStartBegin;
        m_Style.rtVisibleEnd = m_rtStartEnd;
        Redraw();
    }
    if (m_bDraggingOverviewPosition || m_bDraggingBandPosition) {
        m_bDraggingOverviewPosition = m_bDraggingBandPosition = false;
        SetPosition(m_rtStartBegin);
    }
    ReleaseCapture();
}
