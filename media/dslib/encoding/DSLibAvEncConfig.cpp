/*
 * Restores a fixed-size record from stored bytes, accepting an exact size only; for other sizes
 * the stored version merely selects the error code.
 */
#include "DSLibAvEncConfig.h"

#include <cstring>

HRESULT DSLibLoadAvEncConfig(DSLibAvEncConfig* config, const void* stored, size_t storedSize)
{
    if (!config || !stored)
        return E_POINTER;
    *config = DSLibAvEncConfig();
    if (storedSize == sizeof(DSLibAvEncConfig)) {
        std::memcpy(config, stored, sizeof(DSLibAvEncConfig));
        return S_OK;
    }
    if (storedSize < sizeof(LONG))
        return E_INVALIDARG;
    LONG version = 0;
    std::memcpy(&version, stored, sizeof(version));
    return version < 2 ? E_FAIL : E_INVALIDARG;
}
