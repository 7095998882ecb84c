/*
 * Works out what the timeline's editing actions may do from plain values alone, with no state kept
 * between calls. The zoom functions change the window passed to them by reference, while the
 * others return their result. Lengths and centres are halved in floating point and rounded by
 * KorRoundTime, so an odd length loses no half unit to integer division. Begin and end are handled
 * as a pair, and a new window's end is its begin plus the new length.
 */
#include "KorTimelineRules.h"

#include "KorTime.h"

#include <algorithm>

namespace {

const LONGLONG ONE_SECOND = 10000000;

}  // namespace

KorTimeSpan KorTimelineMoveLimits(const std::vector<KorTimeSpan>& others, KorTimeSpan range, KorTimeSpan visible,
                                  bool bOverlapping)
{
    KorTimeSpan limits = visible;
    if (bOverlapping)
        return limits;
    // The flags tell a limit taken from a neighbour from the initial visible edge. The first
    // neighbour on a side replaces that edge even when it lies outside the window; later ones
    // replace it only when nearer. With the range at 40 to 50 and others ending at 10 and 30, the
    // lower limit becomes 10, then 30.
    bool bLower = false, bUpper = false;
    for (const KorTimeSpan& other : others) {
        // A range that merely touches counts as a neighbour, which leaves no room on that side.
        // One that overlaps the moved range passes neither test and sets no limit.
        if (other.end <= range.begin && (!bLower || other.end > limits.begin)) {
            limits.begin = other.end;
            bLower = true;
        }
        if (other.begin >= range.end && (!bUpper || other.begin < limits.end)) {
            limits.end = other.begin;
            bUpper = true;
        }
    }
    return limits;
}

bool KorTimelineZoomIn(KorTimeSpan& visible)
{
    const LONGLONG length = visible.end - visible.begin;
    const LONGLONG shorter = KorRoundTime(length / 2.0);
    // The test comes before any write, so a refused zoom leaves the window as it was. A window of
    // exactly two seconds may still shrink to one.
    if (shorter < ONE_SECOND)
        return false;
    const LONGLONG centre = visible.begin + KorRoundTime(length / 2.0);
    visible.begin = centre - KorRoundTime(shorter / 2.0);
    visible.end = visible.begin + shorter;
    return true;
}

void KorTimelineZoomOut(KorTimeSpan& visible, KorTimeSpan span)
{
    const LONGLONG length = visible.end - visible.begin;
    const LONGLONG longer = KorRoundTime(2.0 * length);
    // This also guarantees that the clamping below has room: past this point the new window is
    // shorter than the span.
    if (longer >= span.end - span.begin) {
        visible = span;
        return;
    }
    const LONGLONG centre = visible.begin + KorRoundTime(length / 2.0);
    LONGLONG begin = centre - KorRoundTime(longer / 2.0);
    // As the new length is less than the span's, lowering begin to fit the end cannot push it
    // below span.begin again. In a span of 0 to 100, a window of 80 to 100 doubles to 40 around
    // 90, begins at 70, is lowered to 60 and ends at 100.
    begin = std::max(begin, span.begin);
    begin = std::min(begin, span.end - longer);
    visible = {begin, begin + longer};
}

LONGLONG KorTimelineKeyStep(LONGLONG frameDuration, LONGLONG pixelTime, LONGLONG heldFor, LONGLONG visibleLength,
                            bool bRepeat)
{
    // The not-set marker is tested apart from the sign. The floor of 1 keeps a key press from
    // standing still when a pixel stands for no time.
    LONGLONG step = frameDuration > 0 && frameDuration != KOR_REFTIME_NOT_SET ? frameDuration
                                                                              : std::max<LONGLONG>(1, pixelTime);
    if (!bRepeat)
        return step;
    // Taking the larger value means that holding the key never makes the step smaller than a
    // frame. With 60 seconds visible the step grows to at least 0.6 seconds, then to at least 3.
    if (heldFor > ONE_SECOND)
        step = std::max(step, visibleLength / 100);
    if (heldFor > 5 * ONE_SECOND)
        step = std::max(step, visibleLength * 5 / 100);
    return step;
}

std::array<int, TL_BUTTON_COUNT> KorTimelineButtonStates(int nPlayState, bool bReadOnly)
{
    std::array<int, TL_BUTTON_COUNT> states;
    states.fill(bReadOnly ? TL_STATE_DISABLED : TL_STATE_NORMAL);
    // Read-only decides before the play state is looked at, so these three buttons stay usable
    // during playback too.
    if (bReadOnly) {
        for (int button : {TL_BUTTON_ZOOM, TL_BUTTON_PREVIOUS_RANGE, TL_BUTTON_NEXT_RANGE})
            states[button] = TL_STATE_NORMAL;
        return states;
    }
    std::vector<int> disabled;
    switch (nPlayState) {
    case TL_PLAYING:
        disabled = {TL_BUTTON_PLAY, TL_BUTTON_PREVIOUS_KEY, TL_BUTTON_NEXT_KEY, TL_BUTTON_MODE};
        break;
    case TL_PLAYING_BACKWARDS:
        disabled = {TL_BUTTON_REVERSE, TL_BUTTON_PREVIOUS_KEY, TL_BUTTON_NEXT_KEY, TL_BUTTON_MODE};
        break;
    case TL_PAUSED:
        disabled = {TL_BUTTON_PAUSE, TL_BUTTON_MODE};
        break;
    case TL_STOPPED:
        disabled = {TL_BUTTON_STOP, TL_BUTTON_PAUSE};
        break;
    // An unknown play state disables nothing.
    default:
        break;
    }
    for (int button : disabled)
        states[button] = TL_STATE_DISABLED;
    return states;
}
