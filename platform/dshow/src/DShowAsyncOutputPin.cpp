/*
 * Serves a byte stream to the connected pin through IAsyncReader, with a sample's start and stop
 * times standing for byte offsets. Request queues a sample, and WaitForNext takes the oldest one
 * off and reads it on the caller's thread, while SyncRead and SyncReadAligned read at once without
 * touching the queue. The bytes come from ReadAt and the size from StreamLength. The queue and the
 * flushing flag share m_requestsLock, which is released before a read starts.
 */
#include "DShowAsyncOutputPin.h"

#include "DShowFilter.h"

namespace {

// IAsyncReader carries byte offsets in sample times multiplied by this factor; FillSample divides
// it out again.
constexpr LONGLONG kUnitsPerByte = 10000000;

}  // namespace

CAsyncOutputPin::CAsyncOutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, const CMediaType& type)
    : CBasePin(filter, lock, name, PINDIR_OUTPUT), m_type(type)
{
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAsyncReader)
        return GetInterface(static_cast<IAsyncReader*>(this), ppv);
    return CBasePin::QueryInterface(riid, ppv);
}

ULONG STDMETHODCALLTYPE CAsyncOutputPin::AddRef()
{
    return CBasePin::AddRef();
}

ULONG STDMETHODCALLTYPE CAsyncOutputPin::Release()
{
    return CBasePin::Release();
}

HRESULT CAsyncOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    // The peer may leave the subtype open but not the major type; the format type and block are
    // not compared.
    return type.majortype == m_type.majortype && (type.subtype == GUID_NULL || type.subtype == m_type.subtype)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAsyncOutputPin::GetMediaType(int position, CMediaType& type)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    return type.Set(m_type);
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props,
                                                            IMemAllocator** actual)
{
    if (!props || !actual)
        return E_POINTER;
    *actual = nullptr;
    ALLOCATOR_PROPERTIES wanted = *props;
    // Zero is replaced by one, an alignment that every address meets.
    if (wanted.cbAlign == 0)
        wanted.cbAlign = 1;
    ComPtr<IMemAllocator> allocator(preferred);
    // The caller's allocator is used when there is one; the standard memory allocator is created
    // as a fallback.
    if (!allocator) {
        const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                            allocator.PutVoid());
        if (FAILED(hr))
            return hr;
    }
    ALLOCATOR_PROPERTIES agreed = {};
    const HRESULT hr = allocator->SetProperties(&wanted, &agreed);
    if (FAILED(hr))
        return hr;
    *actual = allocator.Detach();
    return S_OK;
}

HRESULT CAsyncOutputPin::FillSample(IMediaSample* sample)
{
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT hr = sample->GetTime(&start, &stop);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    // A sample timed 5,120,000,000 to 10,240,000,000 asks for 512 bytes from offset 512.
    const LONGLONG position = start / kUnitsPerByte;
    const LONG wanted = static_cast<LONG>((stop - start) / kUnitsPerByte);
    // Checked before the read, since ReadAt is given the raw buffer and would write past its end.
    if (wanted > sample->GetSize())
        return E_INVALIDARG;
    const LONG read = ReadAt(position, wanted, buffer);
    // A read cut short, as at the end of the stream, still records the bytes it got; S_FALSE tells
    // the caller.
    sample->SetActualDataLength(read);
    return read == wanted ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::Request(IMediaSample* sample, DWORD_PTR user)
{
    if (!sample)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_requestsLock);
    if (m_flushing)
        return VFW_E_WRONG_STATE;
    m_requests.emplace_back(sample, user);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::WaitForNext(DWORD, IMediaSample** sample, DWORD_PTR* user)
{
    if (!sample || !user)
        return E_POINTER;
    *sample = nullptr;
    *user = 0;
    std::pair<IMediaSample*, DWORD_PTR> next;
    bool flushing;
    {
        std::lock_guard<std::mutex> lock(m_requestsLock);
        // An empty queue is answered at once, whatever the timeout.
        if (m_requests.empty())
            return m_flushing ? VFW_E_WRONG_STATE : VFW_E_TIMEOUT;
        next = m_requests.front();
        m_requests.pop_front();
        // Copied under the same lock as the removal, so the result fits the moment the sample left
        // the queue.
        flushing = m_flushing;
    }
    *sample = next.first;
    *user = next.second;
    // During a flush the sample goes back unread, so the caller can drain the queue and recover
    // its samples.
    return flushing ? VFW_E_WRONG_STATE : FillSample(next.first);
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::SyncReadAligned(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    return FillSample(sample);
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::SyncRead(LONGLONG position, LONG length, BYTE* buffer)
{
    if (!buffer)
        return E_POINTER;
    return ReadAt(position, length, buffer) == length ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::Length(LONGLONG* total, LONGLONG* available)
{
    if (!total || !available)
        return E_POINTER;
    *total = *available = StreamLength();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::BeginFlush()
{
    std::lock_guard<std::mutex> lock(m_requestsLock);
    m_flushing = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAsyncOutputPin::EndFlush()
{
    std::lock_guard<std::mutex> lock(m_requestsLock);
    m_flushing = false;
    return S_OK;
}
