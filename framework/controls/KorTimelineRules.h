// The timeline's editing rules: the limits of a range's move, zooming, the
// step of a held arrow key and the tool buttons' states per play state.
#pragma once

#include "KorTimelineLayout.h"

#include <array>
#include <vector>

struct KorTimeSpan
{
    LONGLONG begin;
    LONGLONG end;
};

// How far a range [begin, end] may move: the end of the nearest other range
// that ends at or before begin (else the visible start) and the begin of the
// nearest that begins at or after end (else the visible end); the visible
// window itself when ranges may overlap.
KorTimeSpan KorTimelineMoveLimits(const std::vector<KorTimeSpan>& others, KorTimeSpan range, KorTimeSpan visible,
                                  bool bOverlapping);

// Zoom in: half the length around the old centre; false (window unchanged)
// when that is shorter than one second.
bool KorTimelineZoomIn(KorTimeSpan& visible);
// Zoom out: twice the length around the old centre, kept inside the span;
// the whole span when it would not fit.
void KorTimelineZoomOut(KorTimeSpan& visible, KorTimeSpan span);

// The step of an arrow key: the frame duration, without one the time of one
// pixel of the band (at least 1); on a repeat, after the key was held longer
// than one second at least 1 % of the visible length, longer than five
// seconds at least 5 %.
LONGLONG KorTimelineKeyStep(LONGLONG frameDuration, LONGLONG pixelTime, LONGLONG heldFor, LONGLONG visibleLength,
                            bool bRepeat);

// Tool button states.
enum KorTimelineButtonState : int {
    TL_STATE_NORMAL,
    TL_STATE_HOT,
    TL_STATE_PRESSED,
    TL_STATE_DISABLED,
};
// Play states.
enum KorTimelinePlayState : int {
    TL_PLAYING,
    TL_PLAYING_BACKWARDS,
    TL_PAUSED,
    TL_STOPPED,
};
// The buttons' states for a play state; read-only leaves only zoom and the range buttons.
std::array<int, TL_BUTTON_COUNT> KorTimelineButtonStates(int nPlayState, bool bReadOnly);
