/*
 * Runs a derived filter's processing and draining under the stream lock, turns std::bad_alloc into
 * E_OUTOFMEMORY and reports failures that FromDownstream did not mark. The mark is cleared before
 * each call, whereas m_reported lasts until a flush or the next start from stopped.
 */
#include "StreamTransformFilter.h"

#include <new>

HRESULT STDMETHODCALLTYPE CStreamTransformFilter::Pause()
{
    {
        // The filter lock is taken before the stream lock, and both are released before the base
        // class pauses.
        CAutoLock lock(m_lock);
        if (m_state == State_Stopped) {
            CAutoLock stream(m_streamLock);
            DropStream();
            m_reported = false;
        }
    }
    return CTransformFilter::Pause();
}

HRESULT CStreamTransformFilter::Transform(IMediaSample*, IMediaSample*)
{
    return E_NOTIMPL;
}

HRESULT CStreamTransformFilter::FromDownstream(HRESULT hr)
{
    if (FAILED(hr))
        m_deliveryFailed = true;
    return hr;
}

HRESULT CStreamTransformFilter::ReceiveSample(IMediaSample* input)
{
    if (!OutputConnected())
        return S_OK;
    CAutoLock lock(m_streamLock);
    m_deliveryFailed = false;
    HRESULT hr;
    try {
        hr = ProcessSample(input);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) && !m_deliveryFailed)
        ReportFailure(hr);
    return hr;
}

HRESULT CStreamTransformFilter::EndOfStreamReached()
{
    CAutoLock lock(m_streamLock);
    if (!StreamRunning() || !OutputConnected())
        return S_OK;
    m_deliveryFailed = false;
    HRESULT hr;
    try {
        hr = DrainStream();
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) && !m_deliveryFailed)
        ReportFailure(hr);
    // The next run starts a new stream.
    DropStream();
    // A failed drain is not returned: the graph learns of it from the event alone, if one is sent.
    return S_OK;
}

void CStreamTransformFilter::FlushEnded()
{
    CAutoLock lock(m_streamLock);
    DropStream();
    m_reported = false;
}

void CStreamTransformFilter::ReportFailure(HRESULT hr)
{
    if (m_reported)
        return;
    m_reported = true;
    NotifyEvent(EC_ERRORABORT, hr, 0);
}
