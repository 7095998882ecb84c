// The timeline's timer ids.
#pragma once

#include <afx.h>

// Reports the range change that the throttle held back.
inline constexpr UINT_PTR TL_HELD_BACK_TIMER = 42;
// Repeat the previous and next key-frame steps while their button is held.
inline constexpr UINT_PTR TL_PREVIOUS_KEY_TIMER = 43;
inline constexpr UINT_PTR TL_NEXT_KEY_TIMER = 44;
