// Small COM helpers of the library's own sources.
#pragma once

#include "DShowComPtr.h"

#include <dshow.h>

// The filter that owns a pin; null when the pin does not say.
inline ComPtr<IBaseFilter> DSLibPinOwner(IPin* pin)
{
    PIN_INFO info = {};
    if (FAILED(pin->QueryPinInfo(&info)))
        return {};
    return ComPtr<IBaseFilter>::Adopt(info.pFilter);
}

// Whether two interface pointers belong to one COM object.
inline bool DSLibIsSameObject(IUnknown* a, IUnknown* b)
{
    ComPtr<IUnknown> identityA, identityB;
    if (FAILED(a->QueryInterface(IID_IUnknown, identityA.PutVoid())) ||
        FAILED(b->QueryInterface(IID_IUnknown, identityB.PutVoid())))
        return false;
    return identityA.Get() == identityB.Get();
}
