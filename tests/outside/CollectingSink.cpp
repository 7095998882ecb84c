/*
 * Records the samples that a graph delivers so that a test can inspect them from its own thread.
 * The streaming thread enters RenderSample, announces the sample, waits at the gate and then
 * stores it under the mutex. A test can therefore catch a stream with a sample held, and look at
 * the records meanwhile.
 */
#include "CollectingSink.h"

// Both events are manual-reset: once opened the gate stays open, and m_arrived stays set after the
// first sample.
CCollectingSink::CCollectingSink(bool gateOpen, const GUID& majorType)
    : CBaseRenderer(L"Collecting Sink", nullptr, GUID_NULL),
      m_majorType(majorType),
      m_gate(CreateEventW(nullptr, TRUE, gateOpen, nullptr)),
      m_arrived(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CCollectingSink::~CCollectingSink()
{
    CloseHandle(m_gate);
    CloseHandle(m_arrived);
}

bool CCollectingSink::WaitForSample(DWORD limitMs)
{
    return WaitForSingleObject(m_arrived, limitMs) == WAIT_OBJECT_0;
}

bool CCollectingSink::WaitForEndOfStream(DWORD limitMs)
{
    auto* pin = static_cast<CBaseInputPin*>(GetPin(0));
    // The unsigned difference stays right even when the tick count wraps around to 0.
    for (const DWORD start = GetTickCount(); !pin->AtEndOfStream(); Sleep(10))
        if (GetTickCount() - start > limitMs)
            return false;
    return true;
}

void CCollectingSink::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bytes.clear();
    m_samples.clear();
}

std::string CCollectingSink::Bytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

std::vector<CollectedSample> CCollectingSink::Samples()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

HRESULT STDMETHODCALLTYPE CCollectingSink::Stop()
{
    // A held sample must not keep the streaming thread from stopping.
    SetEvent(m_gate);
    return CBaseRenderer::Stop();
}

HRESULT CCollectingSink::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == m_majorType ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CCollectingSink::RenderSample(IMediaSample* sample)
{
    SetEvent(m_arrived);
    WaitForSingleObject(m_gate, INFINITE);
    CollectedSample entry;
    entry.size = static_cast<size_t>(sample->GetActualDataLength());
    entry.timed = SUCCEEDED(sample->GetTime(&entry.start, &entry.stop));
    entry.sync = sample->IsSyncPoint() == S_OK;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // Locked only after the gate, so Bytes, Samples and Clear do not block while a sample is held.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bytes.append(reinterpret_cast<const char*>(data), entry.size);
    m_samples.push_back(entry);
    return S_OK;
}

ComPtr<IBaseFilter> MakeCollectingSink(CCollectingSink** sink, bool gateOpen, const GUID& majorType)
{
    auto* made = new CCollectingSink(gateOpen, majorType);
    *sink = made;
    return ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(made));
}
