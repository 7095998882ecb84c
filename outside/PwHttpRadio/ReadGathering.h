// How long a station's bytes gather before the stream's next read. Each read
// costs more than its bytes: playback reads four times a second, a
// recording alone when about one pin buffer has gathered at the pace of the
// last read, at least once a second.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>

// bytesRead came readMs after the read before; a read that filled its
// buffer leaves more waiting.
inline DWORD GatherMsAfterRead(size_t bytesRead, DWORD readMs, bool filledBuffer, bool playing)
{
    const unsigned long long kShortestMs = 250;
    const unsigned long long kLongestMs = 1000;
    const unsigned long long kGatherBytes = 16384;
    if (filledBuffer)
        return 0;
    if (playing)
        return static_cast<DWORD>(kShortestMs);
    if (bytesRead == 0)
        return static_cast<DWORD>(kLongestMs);
    const unsigned long long ms = kGatherBytes * readMs / bytesRead;
    return static_cast<DWORD>(std::clamp(ms, kShortestMs, kLongestMs));
}
