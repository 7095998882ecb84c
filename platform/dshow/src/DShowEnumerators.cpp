/*
 * Steps through a vector of pins or media types held by the enumerator, with m_position as the
 * index of the next item. Both enumerators share NextItems and SkipItems and differ in how an item
 * is handed out: a pin gets a new reference, a media type is copied. Clone passes on the items and
 * the current position, so the copy continues from the same place.
 */
#include "DShowEnumerators.h"

#include <new>

namespace {

// The common stepping of both enumerators.
template <class Item, class Out, class Hand>
HRESULT NextItems(const std::vector<Item>& items, size_t& position, ULONG count, Out* out, ULONG* fetched,
                  Hand hand)
{
    if (!out)
        return E_POINTER;
    // Without a fetched count, a caller asking for several items could not tell how many entries
    // were filled.
    if (count > 1 && !fetched)
        return E_INVALIDARG;
    ULONG done = 0;
    while (done < count && position < items.size()) {
        out[done] = hand(items[position]);
        // A null item could not be made, for example for lack of memory. The position stays on it,
        // so the next call tries it again.
        if (!out[done])
            break;
        ++done;
        ++position;
    }
    if (fetched)
        *fetched = done;
    // With three items and the position at 2, a request for two hands out one, sets fetched to 1
    // and returns S_FALSE.
    return done == count ? S_OK : S_FALSE;
}

HRESULT SkipItems(size_t size, size_t& position, ULONG count)
{
    // Relies on the position never being past the size; otherwise the unsigned difference would
    // wrap to a huge value.
    const size_t left = size - position;
    if (count > left) {
        position = size;
        return S_FALSE;
    }
    position += count;
    return S_OK;
}

}  // namespace

CEnumPins::CEnumPins(std::vector<ComPtr<IPin>> pins, size_t position)
    : CUnknown(nullptr), m_pins(std::move(pins)), m_position(position)
{
}

HRESULT STDMETHODCALLTYPE CEnumPins::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IEnumPins)
        return GetInterface(static_cast<IEnumPins*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    return NextItems(m_pins, m_position, count, pins, fetched, [](const ComPtr<IPin>& pin) {
        pin->AddRef();
        return pin.Get();
    });
}

HRESULT STDMETHODCALLTYPE CEnumPins::Skip(ULONG count)
{
    return SkipItems(m_pins.size(), m_position, count);
}

HRESULT STDMETHODCALLTYPE CEnumPins::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumPins::Clone(IEnumPins** clone)
{
    return MakeEnumerator<CEnumPins>(m_pins, m_position, clone);
}

CEnumMediaTypes::CEnumMediaTypes(std::vector<CMediaType> types, size_t position)
    : CUnknown(nullptr), m_types(std::move(types)), m_position(position)
{
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IEnumMediaTypes)
        return GetInterface(static_cast<IEnumMediaTypes*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
    // The caller owns each copy and frees it with DeleteMediaType.
    return NextItems(m_types, m_position, count, types, fetched,
                     [](const CMediaType& type) { return CreateMediaType(&type); });
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Skip(ULONG count)
{
    return SkipItems(m_types.size(), m_position, count);
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Clone(IEnumMediaTypes** clone)
{
    return MakeEnumerator<CEnumMediaTypes>(m_types, m_position, clone);
}
