/*
 * Connects pins, agrees on a media type and an allocator, and passes samples from output to input.
 * A connecting pin tries types one by one. For each it records type and peer, asks the other pin
 * to accept, and then runs its own CompleteConnect, where an output pin settles the allocator. A
 * failed step undoes the ones before it. Once connected, Active commits the allocator,
 * GetDeliveryBuffer and Deliver move samples, and the input pin's state flags decide whether they
 * are taken.
 */
#include "DShowPins.h"

#include "DShowEnumerators.h"
#include "DShowFilter.h"
#include "DShowMemAllocator.h"

#include <cwchar>
#include <vector>

namespace {

// A type that names major type and format type needs no negotiation.
bool IsFullySpecified(const AM_MEDIA_TYPE& type)
{
    // The subtype is not looked at, so a type with a GUID_NULL subtype still skips the search in
    // Connect.
    return type.majortype != GUID_NULL && type.formattype != GUID_NULL;
}

}  // namespace

// --- CBasePin ---

CBasePin::CBasePin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, PIN_DIRECTION direction)
    : m_filter(filter), m_lock(lock), m_name(name ? name : L""), m_direction(direction)
{
}

CBasePin::~CBasePin() = default;

HRESULT STDMETHODCALLTYPE CBasePin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), ppv);
    return QueryPinInterface(riid, ppv);
}

// Pins keep no count of their own. A reference to a pin holds the whole filter, and releasing it
// may end the filter and the pin together.
ULONG STDMETHODCALLTYPE CBasePin::AddRef()
{
    return static_cast<IBaseFilter*>(m_filter)->AddRef();
}

ULONG STDMETHODCALLTYPE CBasePin::Release()
{
    return static_cast<IBaseFilter*>(m_filter)->Release();
}

HRESULT CBasePin::QueryPinInterface(REFIID, void** ppv)
{
    *ppv = nullptr;
    return E_NOINTERFACE;
}

bool CBasePin::FilterStopped()
{
    return m_filter->State() == State_Stopped;
}

// Shared by both sides of a connection, and called with the lock held. The pin must be free, its
// filter stopped, and the other pin of the opposite direction: two input pins give
// VFW_E_INVALID_DIRECTION, as does a pin that fails to tell its direction.
HRESULT CBasePin::CheckConnectable(IPin* other)
{
    if (m_peer)
        return VFW_E_ALREADY_CONNECTED;
    if (!FilterStopped())
        return VFW_E_NOT_STOPPED;
    PIN_DIRECTION otherDirection;
    if (FAILED(other->QueryDirection(&otherDirection)) || otherDirection == m_direction)
        return VFW_E_INVALID_DIRECTION;
    return S_OK;
}

bool CBasePin::IsConnected()
{
    CAutoLock lock(m_lock);
    return static_cast<bool>(m_peer);
}

// A fully specified type gets a single attempt, and its error goes back to the caller. Otherwise
// types are tried until one connects; errors of single attempts are dropped, and
// VFW_E_NO_ACCEPTABLE_TYPES is the answer if none works. A partial type serves as a filter on the
// candidates.
HRESULT STDMETHODCALLTYPE CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type)
{
    if (!receivePin)
        return E_POINTER;
    CAutoLock lock(m_lock);
    const HRESULT hr = CheckConnectable(receivePin);
    if (FAILED(hr))
        return hr;

    if (type && IsFullySpecified(*type))
        return TryConnect(receivePin, *type);

    // Our own types first, then what the other pin proposes.
    for (int position = 0;; ++position) {
        CMediaType candidate;
        // The end of the list is VFW_S_NO_MORE_ITEMS, a success code, so the test must be against
        // S_OK and not FAILED.
        if (GetMediaType(position, candidate) != S_OK)
            break;
        if (type && !MediaTypeMatchesPattern(candidate, *type))
            continue;
        if (SUCCEEDED(TryConnect(receivePin, candidate)))
            return S_OK;
    }
    ComPtr<IEnumMediaTypes> types;
    if (SUCCEEDED(receivePin->EnumMediaTypes(types.Put()))) {
        AM_MEDIA_TYPE* proposed = nullptr;
        while (types->Next(1, &proposed, nullptr) == S_OK) {
            const bool fits = proposed && (!type || MediaTypeMatchesPattern(*proposed, *type));
            // E_FAIL stands for a type that doesn't fit and merely keeps the loop going.
            const HRESULT hr = fits ? TryConnect(receivePin, *proposed) : E_FAIL;
            // Each structure from Next belongs to the caller, so it is freed whether or not the
            // connection succeeded, and after its last use.
            DeleteMediaType(proposed);
            if (SUCCEEDED(hr))
                return S_OK;
        }
    }
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// Runs one attempt with the lock held by Connect. On failure the pin is left without peer or type,
// ready for the next candidate.
HRESULT CBasePin::TryConnect(IPin* receivePin, const AM_MEDIA_TYPE& type)
{
    if (CheckMediaType(type) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT hr = m_connectedType.Set(type);
    if (FAILED(hr))
        return hr;
    // Type and peer are set before the other pin is called, so that code asking this pin during
    // ReceiveConnection finds both.
    m_peer = receivePin;
    hr = receivePin->ReceiveConnection(this, &type);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(receivePin);
        if (SUCCEEDED(hr))
            return S_OK;
        // The other pin has already accepted at this point, so it must be told to let go. Had
        // ReceiveConnection itself failed, only this side would need undoing.
        receivePin->Disconnect();
        BreakConnect();
    }
    m_peer.Reset();
    m_connectedType.Clear();
    return hr;
}

// The receiving half of TryConnect. This pin's CompleteConnect runs inside the connector's
// attempt, before the connector's own, and a failure here clears everything set so far, so the
// connector need not call Disconnect.
HRESULT STDMETHODCALLTYPE CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type)
{
    if (!connector || !type)
        return E_POINTER;
    CAutoLock lock(m_lock);
    HRESULT hr = CheckConnectable(connector);
    if (FAILED(hr))
        return hr;
    if (CheckMediaType(*type) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    hr = m_connectedType.Set(*type);
    if (FAILED(hr))
        return hr;
    m_peer = connector;
    hr = CompleteConnect(connector);
    if (FAILED(hr)) {
        BreakConnect();
        m_peer.Reset();
        m_connectedType.Clear();
    }
    return hr;
}

// Clears this side only; the other pin needs its own Disconnect. An unconnected pin gives S_FALSE,
// not an error.
HRESULT STDMETHODCALLTYPE CBasePin::Disconnect()
{
    CAutoLock lock(m_lock);
    if (!FilterStopped())
        return VFW_E_NOT_STOPPED;
    if (!m_peer)
        return S_FALSE;
    BreakConnect();
    m_peer.Reset();
    m_connectedType.Clear();
    return S_OK;
}

// The caller gets its own reference to the peer. When there is none, the pointer is set to null
// along with the error.
HRESULT STDMETHODCALLTYPE CBasePin::ConnectedTo(IPin** pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *pin = m_peer.Get();
    if (!*pin)
        return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (!m_peer) {
        // Zeroed so that a caller who frees the structure despite the error finds no stray
        // pointers in it.
        std::memset(type, 0, sizeof(*type));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(type, &m_connectedType);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryPinInfo(PIN_INFO* info)
{
    if (!info)
        return E_POINTER;
    info->pFilter = m_filter;
    // The filter pointer goes out with a reference that the caller must release.
    m_filter->AddRef();
    info->dir = m_direction;
    const size_t capacity = sizeof(info->achName) / sizeof(info->achName[0]);
    // wcsncpy writes no terminator when the name fills the space, so the last place is kept for
    // one and longer names are cut.
    wcsncpy(info->achName, m_name.c_str(), capacity - 1);
    info->achName[capacity - 1] = L'\0';
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction)
        return E_POINTER;
    *direction = m_direction;
    return S_OK;
}

// The name doubles as the pin's id. The size includes the terminator: a three-letter name takes (3
// + 1) * 2 = 8 bytes. The memory comes from CoTaskMemAlloc, so the caller frees it with
// CoTaskMemFree.
HRESULT STDMETHODCALLTYPE CBasePin::QueryId(LPWSTR* id)
{
    if (!id)
        return E_POINTER;
    const size_t bytes = (m_name.size() + 1) * sizeof(WCHAR);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*id)
        return E_OUTOFMEMORY;
    std::memcpy(*id, m_name.c_str(), bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryAccept(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    // Any result but S_OK, errors included, becomes a plain S_FALSE.
    return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

// Collects the types under the lock and builds the enumerator from that list after releasing it,
// so later changes to the pin's types don't disturb an enumeration in progress.
HRESULT STDMETHODCALLTYPE CBasePin::EnumMediaTypes(IEnumMediaTypes** types)
{
    std::vector<CMediaType> snapshot;
    {
        CAutoLock lock(m_lock);
        for (int position = 0;; ++position) {
            CMediaType type;
            if (GetMediaType(position, type) != S_OK)
                break;
            snapshot.push_back(std::move(type));
        }
    }
    return CEnumMediaTypes::Make(std::move(snapshot), 0, types);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

// Only input pins take the stream's end and flushes.
HRESULT STDMETHODCALLTYPE CBasePin::EndOfStream()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBasePin::BeginFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBasePin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT STDMETHODCALLTYPE CBasePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
    return S_OK;
}

// By default a pin offers no types of its own, and Connect then relies on what the other pin
// proposes.
HRESULT CBasePin::GetMediaType(int, CMediaType&)
{
    return VFW_S_NO_MORE_ITEMS;
}

// --- CBaseInputPin ---

CBaseInputPin::CBaseInputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name)
    : CBasePin(filter, lock, name, PINDIR_INPUT)
{
}

// IPin and IMemInputPin both bring the IUnknown methods. These overrides serve both, so either
// interface leads to the same identity and the same count.
HRESULT STDMETHODCALLTYPE CBaseInputPin::QueryInterface(REFIID riid, void** ppv)
{
    return CBasePin::QueryInterface(riid, ppv);
}

ULONG STDMETHODCALLTYPE CBaseInputPin::AddRef()
{
    return CBasePin::AddRef();
}

ULONG STDMETHODCALLTYPE CBaseInputPin::Release()
{
    return CBasePin::Release();
}

HRESULT CBaseInputPin::QueryPinInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), ppv);
    return CBasePin::QueryPinInterface(riid, ppv);
}

// The allocator is made on first request and kept, so repeated calls return the same one until
// NotifyAllocator replaces it or the connection breaks.
HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (!m_allocator) {
        const HRESULT hr = CreateMemAllocator(m_allocator.Put());
        if (FAILED(hr))
            return hr;
    }
    *allocator = m_allocator.Get();
    (*allocator)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL)
{
    if (!allocator)
        return E_POINTER;
    CAutoLock lock(m_lock);
    m_allocator = allocator;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

// Checks whether a sample may come in; it does no processing. An override calls this first and
// goes on only for S_OK, since S_FALSE during a flush is a success code that still means the
// sample must be dropped.
HRESULT STDMETHODCALLTYPE CBaseInputPin::Receive(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    if (!m_active)
        return VFW_E_WRONG_STATE;
    if (m_flushing)
        return S_FALSE;
    if (m_endOfStream)
        return VFW_E_SAMPLE_REJECTED_EOS;
    return S_OK;
}

// Stops at the first result other than S_OK, and processed counts the samples before it. If the
// second of three gives S_FALSE, processed is 1 and S_FALSE is returned. A count of zero gives
// S_OK.
HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveMultiple(IMediaSample** samples, long count, long* processed)
{
    if (!samples || !processed)
        return E_POINTER;
    *processed = 0;
    HRESULT hr = S_OK;
    while (*processed < count) {
        hr = Receive(samples[*processed]);
        if (hr != S_OK)
            break;
        ++*processed;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::ReceiveCanBlock()
{
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndOfStream()
{
    m_endOfStream = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::BeginFlush()
{
    m_flushing = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseInputPin::EndFlush()
{
    m_flushing = false;
    // A flush discards the old end of stream too; otherwise Receive would reject the samples that
    // follow a seek.
    m_endOfStream = false;
    return S_OK;
}

// Clears what an earlier run left behind before samples are let in.
HRESULT CBaseInputPin::Active()
{
    m_endOfStream = false;
    m_flushing = false;
    m_active = true;
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_active = false;
    m_endOfStream = false;
    return S_OK;
}

void CBaseInputPin::BreakConnect()
{
    m_allocator.Reset();
}

// --- CBaseOutputPin ---

CBaseOutputPin::CBaseOutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name)
    : CBasePin(filter, lock, name, PINDIR_OUTPUT)
{
}

// Tries the input pin's allocator first and falls back on the system's memory allocator if that
// one is missing or refused.
HRESULT CBaseOutputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = receivePin->QueryInterface(IID_IMemInputPin, m_input.PutVoid());
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES wanted = {};
    // The result is ignored on purpose of the zeros above: a pin without requirements leaves
    // wanted empty.
    m_input->GetAllocatorRequirements(&wanted);

    ComPtr<IMemAllocator> allocator;
    if (SUCCEEDED(m_input->GetAllocator(allocator.Put()))) {
        hr = TryAllocator(allocator.Get(), wanted);
        if (SUCCEEDED(hr))
            return hr;
    }
    hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator, allocator.PutVoid());
    if (SUCCEEDED(hr))
        hr = TryAllocator(allocator.Get(), wanted);
    if (FAILED(hr))
        m_input.Reset();
    return hr;
}

HRESULT CBaseOutputPin::TryAllocator(IMemAllocator* allocator, const ALLOCATOR_PROPERTIES& wanted)
{
    // Works on a copy, so a second attempt with another allocator starts from the same
    // requirements.
    ALLOCATOR_PROPERTIES request = wanted;
    if (request.cbAlign == 0)
        request.cbAlign = 1;
    HRESULT hr = DecideBufferSize(allocator, &request);
    if (SUCCEEDED(hr))
        hr = m_input->NotifyAllocator(allocator, FALSE);
    // Kept only once the size is settled and the input pin has agreed to it.
    if (SUCCEEDED(hr))
        m_allocator = allocator;
    return hr;
}

// Also runs after a half-finished connection, hence the check for an allocator. Decommit comes
// before the reset because others may still hold the allocator.
void CBaseOutputPin::BreakConnect()
{
    if (m_allocator)
        m_allocator->Decommit();
    m_allocator.Reset();
    m_input.Reset();
}

// Without this commit GetBuffer would hand out nothing. An unconnected pin fails here, whereas
// Inactive accepts it, so stopping works either way.
HRESULT CBaseOutputPin::Active()
{
    return m_allocator ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive()
{
    return m_allocator ? m_allocator->Decommit() : S_OK;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, DWORD flags)
{
    if (!m_allocator)
        return VFW_E_NO_ALLOCATOR;
    return m_allocator->GetBuffer(sample, nullptr, nullptr, flags);
}

// The input pin's answer is passed on unchanged; the sender must treat S_FALSE as a request to
// stop.
HRESULT CBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!m_input)
        return VFW_E_NOT_CONNECTED;
    return m_input->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    IPin* peer = Peer();
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    return peer->EndOfStream();
}
