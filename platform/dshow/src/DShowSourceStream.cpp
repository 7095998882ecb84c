/*
 * Feeds an output pin from its own thread: Active commits the allocator and starts the thread,
 * which fills and delivers samples until the stream ends, an error occurs or a stop is requested.
 */
#include "DShowSourceStream.h"

#include "DShowFilter.h"

CSourceStream::CSourceStream(CBaseFilter* filter, CCritSec& lock, LPCWSTR name) : CBaseOutputPin(filter, lock, name)
{
}

CSourceStream::~CSourceStream()
{
    StopThread();
}

HRESULT CSourceStream::Active()
{
    const HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    // Assigning to a thread that is still joinable would terminate the program. StopThread also
    // raises the stop flag, so the flag is cleared only afterwards.
    StopThread();
    m_stopRequested = false;
    try {
        m_thread = std::thread(&CSourceStream::StreamingThread, this);
    } catch (...) {
        // Undoes the commit made above.
        CBaseOutputPin::Inactive();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSourceStream::Inactive()
{
    m_stopRequested = true;
    // Decommitting wakes a thread that waits for a free sample.
    const HRESULT hr = CBaseOutputPin::Inactive();
    StopThread();
    return hr;
}

void CSourceStream::StopThread()
{
    m_stopRequested = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CSourceStream::StreamingThread()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT hr = OnThreadStart();
    while (SUCCEEDED(hr) && !m_stopRequested) {
        ComPtr<IMediaSample> sample;
        if (FAILED(GetDeliveryBuffer(sample.Put())))
            break;  // decommitted: the filter stops
        hr = FillBuffer(sample.Get());
        // S_FALSE is a success code, so it needs its own test: it marks the end of the data.
        if (hr == S_FALSE) {
            DeliverEndOfStream();
            break;
        }
        if (FAILED(hr))
            break;
        // S_FALSE from downstream asks us to stop sending.
        const HRESULT delivered = Deliver(sample.Get());
        if (delivered != S_OK)
            break;
    }
    if (FAILED(hr)) {
        m_filter->NotifyEvent(EC_ERRORABORT, hr, 0);
        DeliverEndOfStream();
    }
    // Only a successful CoInitializeEx may be balanced.
    if (SUCCEEDED(init))
        CoUninitialize();
}
