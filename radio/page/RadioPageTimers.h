// The radio page's timer ids.
#pragma once

#include <afx.h>

// Ends timed recordings, then runs the schedule.
inline constexpr UINT_PTR kRecordingTimer = 75;
inline constexpr UINT_PTR kIdleTimer = 76;
// Scans the station list: saves now and then, then plays the next row.
inline constexpr UINT_PTR kScanTimer = 78;
// A pending reconnect takes the next id from here on.
inline constexpr UINT_PTR kFirstReconnectTimer = 0x5200;
