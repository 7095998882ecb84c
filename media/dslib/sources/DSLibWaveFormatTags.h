// The table of wave format tags with which the audio tools name a file's
// audio format: the names of the Windows multimedia headers without their
// common prefix (Windows Media, AAC and Ogg Vorbis named as users know them).
#pragma once

#include <windows.h>

struct DSLibWaveFormatTag
{
    DWORD tag;
    LPCSTR name;
};

enum : int { DSLIB_WAVE_FORMAT_TAG_COUNT = 152 };

// Row 0 and the last row are "UNKNOWN".
extern const DSLibWaveFormatTag DSLibWaveFormatTags[DSLIB_WAVE_FORMAT_TAG_COUNT];

// The index of the first of the first count rows with the tag, else 0.
int DSLibFindWaveFormatTag(int count, DWORD tag);
