// The output pin of the radio source: it offers the stream's audio type
// once the stream is connected and delivers the audio units that the
// stream's thread hands it, on a delivery thread of its own while the filter
// is active. Units that arrive while delivery lags far behind are dropped.
#pragma once

#include "DShowPins.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CHttpRadioOutputPin : public CBaseOutputPin
{
public:
    // Larger units are cut into pieces of this size.
    static const long kBufferBytes = 16384;

    CHttpRadioOutputPin(CBaseFilter* filter, CCritSec& lock);
    ~CHttpRadioOutputPin() override;

    // The type of the connected stream; the pin offers it from now on.
    void SetStreamType(const CMediaType& type);
    // Queues whole audio units (one or more) for delivery; nothing happens
    // while the pin is inactive or when they are not of the connected type.
    void Push(const std::string& unit);
    // Whether pushed audio goes downstream (the filter runs and is connected).
    bool IsDelivering();

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetMediaType(int position, CMediaType& type) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    void DeliveryThread();
    void StopThread();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    CMediaType m_streamType;
    std::deque<std::string> m_queue;
    bool m_delivering = false;
    std::thread m_thread;
};
