// Enumerators over a snapshot taken when they are made.
#pragma once

#include "DShowComPtr.h"
#include "DShowMediaType.h"
#include "DShowUnknown.h"

#include <dshow.h>

#include <new>
#include <vector>

// An IEnumPins or IEnumMediaTypes over items; Hand makes the out value of
// one item (a new reference, a new copy) or null when it cannot.
template <class Interface, class Item, class Out, Out (*Hand)(const Item&)>
class CEnumSnapshot : public CUnknown, public Interface
{
public:
    // The position must not exceed the item count, because Skip subtracts it from the size. The
    // reference count starts at zero, so the first reference has to come from
    // NonDelegatingQueryInterface, as in Make.
    CEnumSnapshot(std::vector<Item> items, size_t position)
        : CUnknown(nullptr), m_items(std::move(items)), m_position(position)
    {
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The interface's own IID is taken from the template argument, so one body serves both
        // enumerators.
        if (ppv && riid == __uuidof(Interface))
            return GetInterface(static_cast<Interface*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Out* out, ULONG* fetched) override
    {
        if (!out)
            return E_POINTER;
        if (count > 1 && !fetched)
            return E_INVALIDARG;
        ULONG done = 0;
        while (done < count && m_position < m_items.size()) {
            out[done] = Hand(m_items[m_position]);
            // Hand failed: the items before this one are still delivered, and the position stays
            // here for the next call.
            if (!out[done])
                break;
            ++done;
            ++m_position;
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        // Compared with what is left rather than by adding count first. With five items and the
        // position at 3, Skip(2) reaches the end with S_OK, while Skip(3) also stops at 5 but
        // returns S_FALSE.
        if (count > m_items.size() - m_position) {
            m_position = m_items.size();
            return S_FALSE;
        }
        m_position += count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(Interface** clone) override { return Make(m_items, m_position, clone); }

    // A new enumerator with one reference.
    static HRESULT Make(std::vector<Item> items, size_t position, Interface** out)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Created with nothrow so that a failed allocation of the object becomes E_OUTOFMEMORY
        // instead of an exception crossing a COM call.
        auto* enumerator = new (std::nothrow) CEnumSnapshot(std::move(items), position);
        if (!enumerator)
            return E_OUTOFMEMORY;
        // This query takes the count from zero to one, and that reference belongs to the caller.
        return enumerator->NonDelegatingQueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
    }

private:
    std::vector<Item> m_items;
    size_t m_position;
};

// The added reference is the caller's to release; the snapshot keeps its own.
inline IPin* HandOutPin(const ComPtr<IPin>& pin)
{
    pin->AddRef();
    return pin.Get();
}

// Returns null when the copy cannot be allocated, which ends Next early.
inline AM_MEDIA_TYPE* HandOutMediaType(const CMediaType& type)
{
    return CreateMediaType(&type);
}

using CEnumPins = CEnumSnapshot<IEnumPins, ComPtr<IPin>, IPin*, &HandOutPin>;
using CEnumMediaTypes = CEnumSnapshot<IEnumMediaTypes, CMediaType, AM_MEDIA_TYPE*, &HandOutMediaType>;
