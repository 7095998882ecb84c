// A filter over the base class Base that also implements one interface of
// its own, which QueryInterface answers for Id.
#pragma once

#include "DShowUnknown.h"

template <class Base, class Interface, const IID& Id>
class CFilterWithInterface : public Base, public Interface
{
public:
    using Base::Base;

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == Id)
            return GetInterface(static_cast<Interface*>(this), ppv);
        return Base::NonDelegatingQueryInterface(riid, ppv);
    }

protected:
    using Base::GetOwner;
};
