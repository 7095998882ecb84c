// A navigation call on a disc source filter's IDvdPlusControls2.
#pragma once

#include "DShowComPtr.h"
#include "IDvdPlusControls2.h"

#include <dshow.h>

// E_POINTER without a filter; the query's failure; else the call's result.
template <class Call>
HRESULT DSLibCallDvdControls(IBaseFilter* filter, Call call)
{
    if (!filter)
        return E_POINTER;
    ComPtr<IDvdPlusControls2> controls;
    const HRESULT hr = filter->QueryInterface(IID_IDvdPlusControls2, controls.PutVoid());
    return FAILED(hr) ? hr : call(controls.Get());
}
