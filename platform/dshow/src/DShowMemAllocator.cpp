/*
 * Implements a pool of reusable media buffers behind IMemAllocator. Properties are set first,
 * Commit builds the samples to match, and GetBuffer takes one from the free list, waiting if it
 * must. A sample's last Release doesn't destroy it but puts it back on the free list and wakes a
 * waiter. Each sample that is out holds a reference on the allocator, so the pool outlives its
 * users even after its creator has let go. One mutex guards the properties, the committed flag and
 * both lists.
 */
#include "DShowMemAllocator.h"

#include "DShowMediaType.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

class CMemAllocator;

class CMemSample final : public IMediaSample
{
public:
    // Allocates prefix, data and spare room in one block, then rounds the data start up to the
    // alignment. With align 16, prefix 0 and a block at 0x1004, base is 0x1004, adding 15 gives
    // 0x1013, and dividing and multiplying by 16 gives 0x1010. Rounding moves the start by at most
    // align - 1 bytes, which the extra align bytes cover, and the prefix bytes lie directly before
    // m_data. The align must be at least 1, which SetProperties ensures.
    CMemSample(CMemAllocator& owner, long size, long align, long prefix)
        : m_owner(owner), m_memory(static_cast<size_t>(prefix + size + align)), m_size(size)
    {
        const auto base = reinterpret_cast<ULONG_PTR>(m_memory.data()) + static_cast<ULONG_PTR>(prefix);
        const auto aligned = (base + static_cast<ULONG_PTR>(align) - 1) / static_cast<ULONG_PTR>(align) *
                             static_cast<ULONG_PTR>(align);
        m_data = reinterpret_cast<BYTE*>(aligned);
    }
    ~CMemSample() { ClearMediaType(); }
    CMemSample(const CMemSample&) = delete;
    CMemSample& operator=(const CMemSample&) = delete;

    // Handed out afresh: one reference, no properties.
    void HandOut()
    {
        // The count is set rather than raised, because a sample on the free list stands at zero.
        m_references = 1;
        m_timeSet = m_stopSet = m_mediaTimeSet = false;
        m_syncPoint = m_preroll = m_discontinuity = false;
        m_actual = m_size;
        ClearMediaType();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMediaSample) {
            *ppv = static_cast<IMediaSample*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override
    {
        if (!buffer)
            return E_POINTER;
        *buffer = m_data;
        return S_OK;
    }
    long STDMETHODCALLTYPE GetSize() override { return m_size; }
    // A start without a stop still succeeds: stop is filled with start + 1 and the code is
    // VFW_S_NO_STOP_TIME, so a start of 1000 yields 1000 and 1001. Callers that need a real stop
    // time must tell this code from S_OK.
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override
    {
        if (!start || !stop)
            return E_POINTER;
        if (!m_timeSet)
            return VFW_E_SAMPLE_TIME_NOT_SET;
        *start = m_start;
        *stop = m_stopSet ? m_stop : m_start + 1;
        return m_stopSet ? S_OK : VFW_S_NO_STOP_TIME;
    }
    // A null start clears both times, even if a stop is passed. A null stop keeps the start alone.
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override
    {
        m_timeSet = start != nullptr;
        m_stopSet = start != nullptr && stop != nullptr;
        if (start)
            m_start = *start;
        if (m_stopSet)
            m_stop = *stop;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return m_syncPoint ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL on) override
    {
        m_syncPoint = on != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return m_preroll ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL on) override
    {
        m_preroll = on != FALSE;
        return S_OK;
    }
    long STDMETHODCALLTYPE GetActualDataLength() override { return m_actual; }
    // The length must lie between 0 and the buffer size, both included. A refused length leaves
    // the earlier one in place.
    HRESULT STDMETHODCALLTYPE SetActualDataLength(long length) override
    {
        if (length < 0 || length > m_size)
            return VFW_E_BUFFER_OVERFLOW;
        m_actual = length;
        return S_OK;
    }
    // Having no type attached is not an error: the result is S_FALSE with a null pointer.
    // Otherwise the caller gets a structure made by CreateMediaType, not m_type itself, which this
    // sample deletes later.
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override
    {
        if (!type)
            return E_POINTER;
        *type = nullptr;
        if (!m_type)
            return S_FALSE;
        *type = CreateMediaType(m_type);
        return *type ? S_OK : E_OUTOFMEMORY;
    }
    // The old type goes first, so a failed allocation leaves the sample with no type rather than
    // the former one. Null just clears it.
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* type) override
    {
        ClearMediaType();
        if (!type)
            return S_OK;
        m_type = CreateMediaType(type);
        return m_type ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return m_discontinuity ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL on) override
    {
        m_discontinuity = on != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* stop) override
    {
        if (!start || !stop)
            return E_POINTER;
        if (!m_mediaTimeSet)
            return VFW_E_MEDIA_TIME_NOT_SET;
        *start = m_mediaStart;
        *stop = m_mediaStop;
        return S_OK;
    }
    // Media times are kept only as a pair. If either pointer is null, both count as unset.
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* stop) override
    {
        m_mediaTimeSet = start != nullptr && stop != nullptr;
        if (m_mediaTimeSet) {
            m_mediaStart = *start;
            m_mediaStop = *stop;
        }
        return S_OK;
    }

private:
    void ClearMediaType()
    {
        DeleteMediaType(m_type);
        m_type = nullptr;
    }

    // A plain reference is enough, since GetBuffer takes a reference on the allocator for as long
    // as the sample is out.
    CMemAllocator& m_owner;
    std::vector<BYTE> m_memory;
    BYTE* m_data = nullptr;
    long m_size;
    std::atomic<ULONG> m_references{0};
    long m_actual = 0;
    bool m_timeSet = false, m_stopSet = false, m_mediaTimeSet = false;
    bool m_syncPoint = false, m_preroll = false, m_discontinuity = false;
    REFERENCE_TIME m_start = 0, m_stop = 0;
    LONGLONG m_mediaStart = 0, m_mediaStop = 0;
    AM_MEDIA_TYPE* m_type = nullptr;
};

class CMemAllocator final : public IMemAllocator
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMemAllocator) {
            *ppv = static_cast<IMemAllocator*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // Stores the wanted properties without touching the samples, which Commit builds. Zero counts
    // and alignments are raised to 1, and actual reports the values in force. Negative values are
    // refused before anything is changed.
    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override
    {
        if (!request || !actual)
            return E_POINTER;
        if (request->cbBuffer < 0 || request->cBuffers < 0 || request->cbAlign < 0 || request->cbPrefix < 0)
            return E_INVALIDARG;
        const long align = request->cbAlign > 0 ? request->cbAlign : 1;
        // A power of two has a single bit set, so it shares no bit with the number below it: 16 &
        // 15 is 0, while 12 & 11 is 8 and is refused.
        if ((align & (align - 1)) != 0)
            return VFW_E_BADALIGN;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_committed)
            return VFW_E_ALREADY_COMMITTED;
        // With four samples made and three back, 3 differs from 4 and the change is refused.
        // Properties therefore stay fixed while any buffer built for them is in use.
        if (m_free.size() != m_samples.size())
            return VFW_E_BUFFERS_OUTSTANDING;
        m_properties.cBuffers = request->cBuffers > 0 ? request->cBuffers : 1;
        m_properties.cbBuffer = request->cbBuffer;
        m_properties.cbAlign = align;
        m_properties.cbPrefix = request->cbPrefix;
        m_propertiesSet = true;
        *actual = m_properties;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* properties) override
    {
        if (!properties)
            return E_POINTER;
        std::lock_guard<std::mutex> lock(m_mutex);
        *properties = m_properties;
        return S_OK;
    }
    // Needs SetProperties first, and does nothing if already committed. Samples from an earlier
    // commit are reused when they still fit. If building runs out of memory, both lists are
    // emptied and the allocator stays uncommitted, so a later call starts over.
    HRESULT STDMETHODCALLTYPE Commit() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_propertiesSet)
            return VFW_E_SIZENOTSET;
        if (m_committed)
            return S_OK;
        // Samples made for other properties go once they are all back.
        if (m_free.size() == m_samples.size() && !SamplesFitProperties()) {
            m_free.clear();
            m_samples.clear();
            try {
                for (long i = 0; i < m_properties.cBuffers; ++i) {
                    m_samples.push_back(std::make_unique<CMemSample>(*this, m_properties.cbBuffer, m_properties.cbAlign,
                                                                     m_properties.cbPrefix));
                    m_free.push_back(m_samples.back().get());
                }
            } catch (const std::bad_alloc&) {
                m_free.clear();
                m_samples.clear();
                return E_OUTOFMEMORY;
            }
            m_madeFor = m_properties;
        }
        m_committed = true;
        return S_OK;
    }
    // Ends the handing out but frees no memory: samples that are out stay valid and return to the
    // free list later. Every waiter has to be woken, since each must leave GetBuffer with
    // VFW_E_NOT_COMMITTED.
    HRESULT STDMETHODCALLTYPE Decommit() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_committed = false;
        }
        m_returned.notify_all();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags) override
    {
        if (!sample)
            return E_POINTER;
        *sample = nullptr;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait ends on decommit as well as on a returned sample, so the committed flag is
        // checked again below. An empty list after that is possible only with AM_GBF_NOWAIT.
        if ((flags & AM_GBF_NOWAIT) == 0)
            m_returned.wait(lock, [this] { return !m_committed || !m_free.empty(); });
        if (!m_committed)
            return VFW_E_NOT_COMMITTED;
        if (m_free.empty())
            return VFW_E_TIMEOUT;
        // The sample returned last goes out first.
        CMemSample* free = m_free.back();
        m_free.pop_back();
        free->HandOut();
        // A sample out keeps its allocator.
        AddRef();
        *sample = free;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample*) override
    {
        // Samples come back through their own Release.
        return S_OK;
    }

    // A sample's last reference went.
    void Return(CMemSample* sample)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(sample);
        }
        // One sample came back, so one waiter is enough.
        m_returned.notify_one();
        // Gives up the reference taken in GetBuffer. It may delete the allocator, mutex and
        // samples included, so it comes last and after the lock is gone.
        Release();
    }

private:
    // An empty pool never fits, which makes the first Commit build the samples, as does one after
    // a failed build.
    bool SamplesFitProperties() const
    {
        return !m_samples.empty() && m_madeFor.cBuffers == m_properties.cBuffers &&
               m_madeFor.cbBuffer == m_properties.cbBuffer && m_madeFor.cbAlign == m_properties.cbAlign &&
               m_madeFor.cbPrefix == m_properties.cbPrefix;
    }

    std::atomic<ULONG> m_references{1};
    std::mutex m_mutex;
    std::condition_variable m_returned;
    ALLOCATOR_PROPERTIES m_properties = {};
    ALLOCATOR_PROPERTIES m_madeFor = {};
    bool m_propertiesSet = false;
    bool m_committed = false;
    std::vector<std::unique_ptr<CMemSample>> m_samples;
    // Points into m_samples, which owns the samples. The two sizes are equal exactly when no
    // sample is out.
    std::vector<CMemSample*> m_free;
};

// Defined here because it needs the complete allocator class. Return can delete the allocator and
// this sample with it, so the result comes from the local copy of the count, not from a member.
ULONG STDMETHODCALLTYPE CMemSample::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        m_owner.Return(this);
    return left;
}

}  // namespace

// The new allocator starts with one reference, which passes to the caller. It is uncommitted and
// has no properties yet.
HRESULT CreateMemAllocator(IMemAllocator** allocator)
{
    if (!allocator)
        return E_POINTER;
    *allocator = new (std::nothrow) CMemAllocator;
    return *allocator ? S_OK : E_OUTOFMEMORY;
}
