// An owner's audio parameters as the encoder settings objects read and
// apply them.
#pragma once

#include <windows.h>

struct DSLibAudioParams
{
    LONG bitrate = 0;     // kbit/s
    LONG sampleRate = 0;  // Hz
    LONG channels = 0;
};
