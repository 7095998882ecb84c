// Integer PCM as the audio kit's filters take and offer it: the format of a
// media type (plain or extensible wave format), the media type of a format,
// and single samples of 8 to 32 bits read and written as 32-bit values.
#pragma once

#include "DShowMediaType.h"

#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <string>

struct PcmFormat
{
    DWORD sampleRate = 0;
    WORD channels = 0;
    WORD bitsPerSample = 0;  // 8, 16, 24 or 32, all bits valid
    DWORD channelMask = 0;   // speaker positions; 0 when the type named none

    WORD BlockAlign() const { return static_cast<WORD>(channels * (bitsPerSample / 8)); }
    DWORD BytesPerSecond() const { return sampleRate * BlockAlign(); }
    bool operator==(const PcmFormat& other) const;
    bool operator!=(const PcmFormat& other) const { return !(*this == other); }
};

// The format of an audio type that carries integer PCM; false for any other.
bool PcmFormatOf(const AM_MEDIA_TYPE& type, PcmFormat& format);
// The audio type of a format: a plain wave format for up to two channels of
// 8 or 16 bits, an extensible one otherwise.
CMediaType PcmMediaType(const PcmFormat& format);
// The speaker positions that Windows gives a channel count by default.
DWORD DefaultChannelMask(WORD channels);
// Whether a subtype is the one of a wave format tag ({tag-0000-0010-8000-00AA00389B71}).
bool IsWaveTagSubtype(REFGUID subtype, WORD tag);

// Joins a sample's bytes to the part of a frame that the last sample left:
// the whole frames go into whole (replacing what it held), the rest stays in
// partial. Returns the count of whole frames.
size_t TakeWholeFrames(std::string& partial, const BYTE* data, long size, WORD blockAlign, std::string& whole);

// A sample scaled to the full 32-bit range (8-bit samples are unsigned in
// the data, signed here).
int32_t ReadPcmSample(const BYTE* p, WORD bitsPerSample);
// The sample at the width, from the full 32-bit range: the top bits, rounded
// to the nearest step and held within the range.
void WritePcmSample(BYTE* p, WORD bitsPerSample, int32_t value);
