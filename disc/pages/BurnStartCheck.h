// Whether the recording page may start: the message that refuses the
// start, checked in this order, or 0.
#pragma once

#include <windows.h>

// An audio CD holds at most this many tracks.
constexpr int kMaxAudioTracks = 99;

struct BurnStartState
{
    bool overCapacity = false;  // the gauge's last paint
    int rows = 0;
    bool anyFileExists = false;
    bool audioMode = false;
    bool discBusy = false;
};

enum : UINT {
    IDS_BURN_TOO_MUCH_DATA = 2358,
    IDS_BURN_NO_FILE_SELECTED = 30058,
    IDS_BURN_FINISH_PROCESS_FIRST = 2111,
    IDS_BURN_TOO_MANY_TRACKS = 2950,
};

UINT BurnStartRefusal(const BurnStartState& state);
