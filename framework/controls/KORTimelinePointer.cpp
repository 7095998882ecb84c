/*
 * Turns a mouse position into the timeline's hover state, cursor and tooltip text. UpdateHover
 * first settles the hot button, overview window part and range; PointerAt then combines these with
 * the drag flags into a pointer kind, ApplyPointer sets the cursor for it, and UpdateToolTips
 * words the tips from the same members. This order matters, because the later steps read the hot
 * members that the first one writes. During a drag the hot members stay as they were, and only the
 * cursor and the tips follow the mouse.
 */
#include "KORTimeline.h"

#include <KorTimeText.h>

using namespace Gdiplus;

namespace {

// Indexes m_Cursors, so the order must match that of the ids in m_Style.cursors.
enum CursorSlot { CURSOR_REMOVE, CURSOR_GRABBING, CURSOR_GRAB, CURSOR_MARKER, CURSOR_INSERT };

}  // namespace

CString CKORTimeline::DurationText(LONGLONG time) const
{
    char text[KOR_DURATION_TEXT_SIZE] = {};
    KorFormatDuration(text, time, KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME | KOR_TIMETEXT_MILLISECONDS);
    return text;
}

// Gathers every difference in bChanged and redraws at most once, so that moves within the same
// part cost no painting.
void CKORTimeline::UpdateHover(CPoint point)
{
    if (!IsDragging()) {
        bool bChanged = false;
        bool bHotButton = false;
        for (int nButton = 0; nButton < TL_BUTTON_COUNT; ++nButton) {
            TLButton& button = m_Buttons[nButton];
            // A disabled button is passed over, since the assignment below would make it normal or
            // hot again.
            if (button.nState == TL_STATE_DISABLED)
                continue;
            // The two audio buttons exclude each other: while m_bAudio is set the "on" button
            // counts as hidden and cannot become hot, otherwise the "off" button.
            const bool bShown = !((nButton == TL_BUTTON_AUDIO_ON && m_bAudio) ||
                                  (nButton == TL_BUTTON_AUDIO_OFF && !m_bAudio));
            const int nState = bShown && button.rect.Contains(point.x, point.y) ? TL_STATE_HOT : TL_STATE_NORMAL;
            bHotButton |= nState == TL_STATE_HOT;
            bChanged |= nState != button.nState;
            button.nState = nState;
        }

        int nWindowPart = TL_PART_NONE;
        // The position marker wins over the window parts, so no part becomes hot inside the
        // marker's zone.
        if (!m_OverviewMarkerZone.Contains(point.x, point.y)) {
            const Rect window = KorOverviewWindowRect(OverviewStrip(), m_Geometry.overview, m_Style.rtVisibleStart,
                                                      m_Style.rtVisibleEnd);
            nWindowPart = KorOverviewWindowPart(window, point.x, point.y);
        }
        bChanged |= nWindowPart != m_nHotWindowPart;
        m_nHotWindowPart = nWindowPart;

        int nHotRange = -1, nHotPart = TL_PART_NONE;
        if (m_Geometry.inner.Contains(point.x, point.y) && m_nPlayState == TL_STOPPED && !m_bReadOnly) {
            // The range that is already hot is tried first and keeps the hover while the point is
            // on it. Where hit zones overlap, the highlight therefore does not jump to a range
            // that comes earlier in m_Ranges.
            const TLRange* pHovered = m_nHotRange >= 0 ? FindRange(m_nHotRange) : nullptr;
            if (pHovered != nullptr && KorRangePartAt(pHovered->hit, point.x, point.y) != TL_PART_NONE) {
                nHotRange = pHovered->nId;
                nHotPart = KorRangePartAt(pHovered->hit, point.x, point.y);
            } else {
                for (const auto& pRange : m_Ranges) {
                    // Assigned on each pass, so after a search without a hit the part is
                    // TL_PART_NONE and matches the range id of -1.
                    nHotPart = KorRangePartAt(pRange->hit, point.x, point.y);
                    if (nHotPart != TL_PART_NONE) {
                        nHotRange = pRange->nId;
                        break;
                    }
                }
            }
        }
        bChanged |= nHotRange != m_nHotRange || nHotPart != m_nHotRangePart;
        m_nHotRange = nHotRange;
        m_nHotRangePart = nHotPart;

        if (bHotButton || nWindowPart != TL_PART_NONE || nHotRange >= 0)
            Capture();
        else
            ReleaseCapture();
        if (bChanged)
            Redraw();
    }
    ApplyPointer(PointerAt(point));
    UpdateToolTips(point);
}

// The first match wins: running drags come before markers, markers before hot parts, and the free
// area for inserting comes last.
CKORTimeline::PointerKind CKORTimeline::PointerAt(CPoint point) const
{
    if (m_nDragged >= 0 && m_nDragPart != TL_PART_NONE && m_bCaptured) {
        const Rect& band = m_Geometry.band;
        // A range dragged out of the band shows removal above or below it and the "no" sign beside
        // it. For a band from x = 10 to 110, a point under it at x = 50 gives POINTER_REMOVE and
        // one at x = 5 gives POINTER_NO.
        if (!band.Contains(point.x, point.y))
            return point.x > band.X && point.x < band.GetRight() ? POINTER_REMOVE : POINTER_NO;
        return m_nDragPart == TL_PART_BODY ? POINTER_GRABBING : POINTER_SIZE;
    }
    if (m_bInserting)
        return POINTER_SIZE;
    // m_nDragPart is shared: here it names the held part of the overview window, above that of a
    // range.
    if (m_bDraggingWindow)
        return m_nDragPart == TL_PART_BODY ? POINTER_GRABBING : POINTER_SIZE;
    if (m_bDraggingBandPosition)
        return POINTER_GRABBING;
    if (m_bDraggingOverviewPosition || m_OverviewMarkerZone.Contains(point.x, point.y))
        return POINTER_MARKER;
    if (m_BandMarkerZones[0].Contains(point.x, point.y) || m_BandMarkerZones[1].Contains(point.x, point.y))
        return POINTER_GRAB;
    if (m_nHotWindowPart != TL_PART_NONE)
        return m_nHotWindowPart == TL_PART_BODY ? POINTER_GRAB : POINTER_SIZE;
    if (m_nHotRange >= 0)
        return m_nHotRangePart == TL_PART_BODY ? POINTER_GRAB : POINTER_SIZE;
    // The conditions are those for a hot range in UpdateHover, with the lock added: a locked
    // timeline still highlights its ranges but offers no insertion.
    if (m_Geometry.inner.Contains(point.x, point.y) && m_nPlayState == TL_STOPPED && !m_bReadOnly && !m_Style.bLocked)
        return POINTER_INSERT;
    return POINTER_DEFAULT;
}

// Replaces the cursor while a special kind applies and puts the earlier one back on the return to
// POINTER_DEFAULT. m_hCursor holds the cursor in force, null for the default.
void CKORTimeline::ApplyPointer(PointerKind kind)
{
    HCURSOR hCursor = nullptr;
    switch (kind) {
    case POINTER_DEFAULT:
        // Without an earlier change there is nothing to restore, and the system cursor is left
        // alone.
        if (m_bPointerChanged) {
            ::SetCursor(m_hPreviousCursor);
            m_bPointerChanged = false;
            m_hPreviousCursor = nullptr;
        }
        m_hCursor = nullptr;
        return;
    case POINTER_SIZE:
        hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644));  // IDC_SIZEWE
        break;
    case POINTER_NO:
        hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32648));  // IDC_NO
        break;
    case POINTER_GRAB:
        hCursor = m_Cursors[CURSOR_GRAB];
        break;
    case POINTER_GRABBING:
        hCursor = m_Cursors[CURSOR_GRABBING];
        break;
    case POINTER_MARKER:
        hCursor = m_Cursors[CURSOR_MARKER];
        break;
    case POINTER_INSERT:
        hCursor = m_Cursors[CURSOR_INSERT];
        break;
    case POINTER_REMOVE:
        hCursor = m_Cursors[CURSOR_REMOVE];
        break;
    }
    // The earlier cursor is saved on the first change only; saving again when going from grab to
    // grabbing would make the timeline's own cursor the one to restore.
    if (!m_bPointerChanged) {
        m_hPreviousCursor = ::GetCursor();
        m_bPointerChanged = true;
    }
    m_hCursor = hCursor;
    ::SetCursor(hCursor);
}

void CKORTimeline::SetToolText(UINT nTool, const CString& text)
{
    if (m_ToolTip.m_hWnd != nullptr)
        m_ToolTip.UpdateTipText(text, this, nTool);
}

void CKORTimeline::HideToolTip()
{
    if (m_ToolTip.m_hWnd != nullptr)
        m_ToolTip.Pop();
}

// Tool 1 carries the texts for the band and tool 2 those for the overview. A dragged or hot range
// goes before the marker and window texts, and while inserting without such a range the tips stay
// untouched unless a marker or window part applies.
void CKORTimeline::UpdateToolTips(CPoint point)
{
    const TLRange* pRange = nullptr;
    if (m_nDragged >= 0 && m_nDragPart != TL_PART_NONE)
        pRange = FindRange(m_nDragged);
    else if (m_nHotRange >= 0)
        pRange = FindRange(m_nHotRange);
    const CString forEditing = m_bReadOnly ? CString() : CString(MAKEINTRESOURCEA(30268));
    if (pRange != nullptr) {
        CString text;
        // The casts are needed because Format takes variable arguments; the temporary strings live
        // until the call ends.
        text.Format("%s - %s (%s)", static_cast<LPCSTR>(DurationText(pRange->begin)),
                    static_cast<LPCSTR>(DurationText(pRange->end)),
                    static_cast<LPCSTR>(DurationText(pRange->end - pRange->begin)));
        SetToolText(1, text);
    } else if (m_OverviewMarkerZone.Contains(point.x, point.y)) {
        SetToolText(2, forEditing);
    } else if (m_nHotWindowPart != TL_PART_NONE) {
        SetToolText(2, m_bReadOnly ? CString() : CString(MAKEINTRESOURCEA(30254)));
    } else if (m_BandMarkerZones[0].Contains(point.x, point.y) || m_BandMarkerZones[1].Contains(point.x, point.y)) {
        SetToolText(1, forEditing);
    } else if (m_bInserting) {
    } else if (m_Geometry.inner.Contains(point.x, point.y) && m_nPlayState == TL_STOPPED) {
        // The text stays empty when read-only or locked, which replaces the time left from an
        // earlier move.
        CString text;
        if (!m_bReadOnly && !m_Style.bLocked)
            text.Format(CString(MAKEINTRESOURCEA(30269)),
                        static_cast<LPCSTR>(DurationText(KorXToTime(BandStrip(), point.x, m_rtFrameDuration))));
        SetToolText(1, text);
    } else if (m_Geometry.band.Contains(point.x, point.y) || m_Geometry.overview.Contains(point.x, point.y)) {
        // Nothing is left to say at this place, so a tip that is still open is closed.
        HideToolTip();
    }
}
