// The extraction page's timer ids.
#pragma once

#include <afx.h>

// Hands the title or chapter chosen last to the player.
inline constexpr UINT_PTR kPreviewTimer = 42;
// Updates the run's statistics.
inline constexpr UINT_PTR kDvdStatisticsTimer = 43;
// Scans a typed source path once the typing pauses.
inline constexpr UINT_PTR kSourceTypingTimer = 44;
