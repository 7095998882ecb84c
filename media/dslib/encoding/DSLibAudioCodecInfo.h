// One audio compressor that the codec selection offers. A default record is
// the reset one: empty texts, kind -1, no class id, index -1.
#pragma once

#include <windows.h>

// Kinds of compressor.
enum : LONG {
    DSLIB_CODEC_SYSTEM = 0,    // found in the system's audio-compressor category
    DSLIB_CODEC_BUILT_IN = 3,  // a built-in encoder created by class id
};

struct DSLibAudioCodecInfo
{
    WCHAR name[256] = {};         // friendly name
    WCHAR description[256] = {};  // empty when the compressor has none
    LONG kind = -1;
    GUID clsid = GUID_NULL;  // of a built-in encoder
    BYTE reserved[52] = {};
    LONG index = -1;
};
