// Calls on the NCT interfaces raise their failures as the COM error
// (_com_error), as the controls' generated wrappers do.
#pragma once

#include <afx.h>

#include <comdef.h>

// Throws _com_error for a failed HRESULT, with the object's error
// information when the object offers it for the interface.
void NctRaiseError(HRESULT hr, IUnknown* pObject, REFIID iid);

template <class I>
inline void NctCheck(HRESULT hr, I* pObject)
{
    if (FAILED(hr))
        NctRaiseError(hr, pObject, __uuidof(I));
}
