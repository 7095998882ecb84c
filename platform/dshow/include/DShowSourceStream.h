// An output pin with its own streaming thread: while the filter is active
// the thread fills samples and delivers them downstream.
#pragma once

#include "DShowPins.h"

#include <atomic>
#include <thread>

class CSourceStream : public CBaseOutputPin
{
public:
    CSourceStream(CBaseFilter* filter, CCritSec& lock, LPCWSTR name);
    ~CSourceStream() override;

    // Commits the allocator and starts the thread; Inactive stops and joins it.
    HRESULT Active() override;
    HRESULT Inactive() override;

protected:
    // Called on the streaming thread before the first sample.
    virtual HRESULT OnThreadStart() { return S_OK; }
    // Fills one sample: S_OK delivers it, S_FALSE ends the stream, a failure
    // aborts it (EC_ERRORABORT). Runs on the streaming thread, which must
    // not take the filter lock (a state change holds it while it joins).
    virtual HRESULT FillBuffer(IMediaSample* sample) = 0;

private:
    void StreamingThread();
    void StopThread();

    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
};
