/*
 * Lists the wave formats that an output pin offers and connects the pin again when one is
 * selected. SetPin comes first and empties the list, RefreshFormatList fills it, and GetFormat and
 * SelectFormat then address its entries by position. The pin, the list and the selection share
 * m_lock, which nested calls do not take again.
 */
#include "DSLibAudioFormatSelector.h"

#include "DSLibEnumerate.h"
#include "DSLibGraph.h"

#include <cstring>

namespace {

// The first 18 bytes of an audio type's wave format block (zeros after a
// shorter block); false for any other type.
bool WaveFormatOf(const AM_MEDIA_TYPE& type, WAVEFORMATEX& format)
{
    return type.majortype == MEDIATYPE_Audio && CopyFormatPrefix(type, FORMAT_WaveFormatEx, format) != 0;
}

}  // namespace

CDSLibAudioFormatSelector::CDSLibAudioFormatSelector(HRESULT* result, CDSLibGraph* graph)
    : CDSLibBaseObject(nullptr), m_graph(graph)
{
    if (result)
        *result = graph ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (riid == IID_IDSLibAudioFormatSelector)
        return GetInterface(static_cast<IDSLibAudioFormatSelector*>(this), ppv);
    if (riid == IID_DSLibAudioStreamConfigRequest) {
        *ppv = nullptr;
        // The pin itself answers, so the caller's reference is on the pin's object and not on this
        // selector.
        return m_pin ? m_pin->QueryInterface(IID_IAMStreamConfig, ppv) : E_POINTER;
    }
    if (riid == IID_IUnknown)
        return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
    *ppv = nullptr;
    return E_NOTIMPL;
}

HRESULT CDSLibAudioFormatSelector::SetPin(IPin* pin)
{
    CAutoLock lock(m_lock);
    // The old state goes before the new pin is checked, so after a failure the selector is
    // detached with an empty list.
    m_selected = -1;
    m_pin.Reset();
    m_formats.clear();
    if (!pin)
        return E_POINTER;
    PIN_DIRECTION direction;
    HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    if (direction == PINDIR_OUTPUT) {
        m_pin = pin;
        // Position 0 counts as selected as soon as an output pin is set, while the list is still
        // empty; the input pin's route below leaves -1.
        m_selected = 0;
        return S_OK;
    }
    // For an input pin the formats come from the pin upstream, so an unconnected one fails here.
    hr = pin->ConnectedTo(m_pin.Put());
    if (FAILED(hr))
        m_pin.Reset();
    return hr;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::RefreshFormatList()
{
    CAutoLock lock(m_lock);
    if (!m_pin)
        return E_INVALIDARG;
    m_formats.clear();
    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = m_pin->EnumMediaTypes(types.Put());
    if (FAILED(hr))
        return hr;
    AM_MEDIA_TYPE* type = nullptr;
    // Running out of types makes Next return S_FALSE, which is also what a complete refresh
    // returns; test the result with SUCCEEDED, not against S_OK.
    while ((hr = types->Next(1, &type, nullptr)) == S_OK) {
        if (!type)
            continue;
        WAVEFORMATEX format;
        // Other types are skipped, so list positions are not the pin's own type numbers: for wave,
        // other, wave, entry 1 is the pin's third type.
        if (WaveFormatOf(*type, format))
            m_formats.push_back(format);
        // Next hands over ownership of the type, so it is freed whether or not it was listed.
        DeleteMediaType(type);
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::GetFormatCount(LONG* count)
{
    CAutoLock lock(m_lock);
    if (!m_pin)
        return E_INVALIDARG;
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_formats.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::GetFormat(LONG index, WAVEFORMATEX* format)
{
    CAutoLock lock(m_lock);
    if (!format || !m_pin)
        return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= m_formats.size())
        return E_FAIL;
    *format = m_formats[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::SelectFormat(LONG index)
{
    CAutoLock lock(m_lock);
    if (!m_pin)
        return E_INVALIDARG;
    if (index < 0 || static_cast<size_t>(index) >= m_formats.size())
        return E_FAIL;
    const WAVEFORMATEX& wanted = m_formats[static_cast<size_t>(index)];
    bool offered = false;
    const HRESULT hr = DSLibForEachMediaType(m_pin.Get(), [&](const AM_MEDIA_TYPE& type) {
        WAVEFORMATEX format;
        // The 18 bytes are packed without gaps, so memcmp is exact, but data behind cbSize is not
        // compared. Each type sets offered anew, so the walk has to end at the first match, which
        // the returned value asks for.
        offered = WaveFormatOf(type, format) && std::memcmp(&format, &wanted, sizeof(format)) == 0;
        return offered;
    });
    if (FAILED(hr))
        return hr;
    if (!offered)
        return E_FAIL;
    const HRESULT reconnected = Reconnect();
    // S_FALSE from Reconnect counts as success; after a failure the former selection stays.
    if (SUCCEEDED(reconnected))
        m_selected = index;
    return reconnected;
}

HRESULT STDMETHODCALLTYPE CDSLibAudioFormatSelector::GetSelectedFormat(LONG* index)
{
    CAutoLock lock(m_lock);
    if (!index)
        return E_POINTER;
    *index = m_selected;
    return S_OK;
}

HRESULT CDSLibAudioFormatSelector::Reconnect()
{
    IGraphBuilder* builder = m_graph ? m_graph->GraphBuilder() : nullptr;
    if (!m_pin || !builder)
        return E_POINTER;
    ComPtr<IPin> peer;
    // The peer has to be fetched first, because a disconnected pin can no longer name it.
    HRESULT hr = m_pin->ConnectedTo(peer.Put());
    if (FAILED(hr))
        return hr;
    hr = m_pin->Disconnect();
    if (FAILED(hr))
        return hr;
    // Disconnect frees only the pin it is called on, so the peer needs its own call. A failure is
    // held back until the connection has been tried.
    const HRESULT peerDisconnected = peer->Disconnect();
    hr = builder->Connect(m_pin.Get(), peer.Get());
    if (FAILED(hr))
        return hr;
    // A full success gives S_FALSE, not S_OK; a peer that failed to disconnect is reported even
    // though Connect succeeded.
    return SUCCEEDED(peerDisconnected) ? S_FALSE : peerDisconnected;
}
