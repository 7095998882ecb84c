// The stored encoder-configuration record of the conversion page's
// configuration list: 180 bytes whose first field is the version (1); the
// other bytes belong to that list.
#pragma once

#include <windows.h>

struct DSLibAvEncConfig
{
    LONG version = 1;
    BYTE data[176] = {};
};
static_assert(sizeof(DSLibAvEncConfig) == 180, "the stored record is 180 bytes");

// Resets the record (all zero, version 1) and copies exactly 180 stored
// bytes over it. Another size leaves it reset: E_INVALIDARG below 4 bytes or
// when the stored version is 2 or more, else E_FAIL.
HRESULT DSLibLoadAvEncConfig(DSLibAvEncConfig* config, const void* stored, size_t storedSize);
