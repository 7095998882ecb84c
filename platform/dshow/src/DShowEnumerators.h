// Enumerators over a snapshot taken when they are made.
#pragma once

#include "DShowComPtr.h"
#include "DShowMediaType.h"
#include "DShowUnknown.h"

#include <dshow.h>

#include <new>
#include <vector>

class CEnumPins : public CUnknown, public IEnumPins
{
public:
    explicit CEnumPins(std::vector<ComPtr<IPin>> pins, size_t position = 0);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins** clone) override;

private:
    std::vector<ComPtr<IPin>> m_pins;
    size_t m_position;
};

class CEnumMediaTypes : public CUnknown, public IEnumMediaTypes
{
public:
    explicit CEnumMediaTypes(std::vector<CMediaType> types, size_t position = 0);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** clone) override;

private:
    std::vector<CMediaType> m_types;
    size_t m_position;
};

// Hands out a new enumerator object with one reference.
template <class Enumerator, class Interface, class Items>
HRESULT MakeEnumerator(Items items, size_t position, Interface** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* enumerator = new (std::nothrow) Enumerator(std::move(items), position);
    if (!enumerator)
        return E_OUTOFMEMORY;
    return enumerator->NonDelegatingQueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
}
