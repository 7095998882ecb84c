/*
 * Passes audio from the thread that calls Push to a delivery thread through a bounded queue, so
 * that a slow graph downstream does not hold up the caller. Active starts the delivery thread, and
 * Inactive or the destructor ends it. The mutex guards the queue, the delivering flag and the
 * offered type. A unit is queued only while the flag is set and the offered type still equals the
 * connected one.
 */
#include "HttpRadioOutputPin.h"

#include <cstring>

namespace {

// A few seconds of the stream: a read of it comes as one piece (a few of a
// fast stream) every quarter of a second.
const size_t kMaxQueuedUnits = 24;

// With no format bytes the comparison stops before memcmp, as the format pointers may then be
// null.
bool SameType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b)
{
    return a.majortype == b.majortype && a.subtype == b.subtype && a.formattype == b.formattype &&
           a.cbFormat == b.cbFormat && (a.cbFormat == 0 || std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0);
}

}  // namespace

CHttpRadioOutputPin::CHttpRadioOutputPin(CBaseFilter* filter, CCritSec& lock) : CBaseOutputPin(filter, lock, L"Output")
{
}

CHttpRadioOutputPin::~CHttpRadioOutputPin()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    StopThread();
}

void CHttpRadioOutputPin::SetStreamType(const CMediaType& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamType = type;
    // Units still queued belong to the previous type.
    m_queue.clear();
}

void CHttpRadioOutputPin::Push(const std::string& unit)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_delivering || !SameType(m_streamType, ConnectedType()))
            return;
        // At the limit the oldest unit goes, so playback skips ahead instead of lagging further:
        // the 25th waiting unit pushes out the first.
        if (m_queue.size() >= kMaxQueuedUnits)
            m_queue.pop_front();
        m_queue.push_back(unit);
    }
    m_wake.notify_one();
}

bool CHttpRadioOutputPin::IsDelivering()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivering;
}

HRESULT CHttpRadioOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_streamType.majortype == GUID_NULL || !SameType(type, m_streamType))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CHttpRadioOutputPin::GetMediaType(int position, CMediaType& type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (position != 0 || m_streamType.majortype == GUID_NULL)
        return VFW_S_NO_MORE_ITEMS;
    return type.Set(m_streamType);
}

HRESULT CHttpRadioOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    if (request->cBuffers < 16)
        request->cBuffers = 16;
    if (request->cbBuffer < kBufferBytes)
        request->cbBuffer = kBufferBytes;
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // The allocator may grant less than was asked. DeliveryThread copies up to kBufferBytes into a
    // sample without checking its size, so smaller buffers must be refused here.
    return actual.cbBuffer < kBufferBytes ? E_FAIL : S_OK;
}

HRESULT CHttpRadioOutputPin::Active()
{
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    // Joins a thread that ended by itself after a failed delivery; assigning to a joinable
    // std::thread would terminate the process.
    StopThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        // Set before the thread starts, which would otherwise see false and leave at once.
        m_delivering = true;
    }
    try {
        m_thread = std::thread(&CHttpRadioOutputPin::DeliveryThread, this);
    } catch (...) {
        StopThread();
        CBaseOutputPin::Inactive();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CHttpRadioOutputPin::Inactive()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The order matters: clear the flag, decommit, then join. Joining first could wait forever
        // for a thread that is blocked on a free sample.
        m_delivering = false;
    }
    m_wake.notify_all();
    // Decommitting wakes a thread that waits for a free sample.
    const HRESULT hr = CBaseOutputPin::Inactive();
    StopThread();
    return hr;
}

void CHttpRadioOutputPin::StopThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_delivering = false;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CHttpRadioOutputPin::DeliveryThread()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        std::string unit;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_delivering || !m_queue.empty(); });
            if (!m_delivering)
                break;
            // Taken out under the lock, so that the delivery itself runs without it and Push is
            // not blocked.
            unit = std::move(m_queue.front());
            m_queue.pop_front();
        }
        bool stopped = false;
        // A unit of 40000 bytes goes out as samples of 16384, 16384 and 7232 bytes.
        for (size_t offset = 0; offset < unit.size() && !stopped; offset += kBufferBytes) {
            ComPtr<IMediaSample> sample;
            BYTE* data = nullptr;
            if (FAILED(GetDeliveryBuffer(sample.Put())) || FAILED(sample->GetPointer(&data))) {
                stopped = true;  // decommitted: the filter stops
                break;
            }
            const size_t size = unit.size() - offset < static_cast<size_t>(kBufferBytes) ? unit.size() - offset
                                                                                         : kBufferBytes;
            std::memcpy(data, unit.data() + offset, size);
            sample->SetActualDataLength(static_cast<long>(size));
            sample->SetSyncPoint(TRUE);
            sample->SetTime(nullptr, nullptr);
            // S_FALSE from downstream asks us to stop sending.
            stopped = Deliver(sample.Get()) != S_OK;
        }
        if (stopped)
            break;
    }
    // Only a successful CoInitializeEx, S_FALSE included, must be balanced.
    if (SUCCEEDED(init))
        CoUninitialize();
}
