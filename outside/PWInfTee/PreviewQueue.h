// The delivery of a tee's preview output: samples, segments and the end of
// the stream that the input's thread queues are delivered in order on a
// thread of their own, which alone waits while the downstream is slow.
#pragma once

#include "DShowComPtr.h"
#include "DShowPins.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class CPreviewQueue
{
public:
    explicit CPreviewQueue(CBaseOutputPin& pin) : m_pin(pin) {}
    ~CPreviewQueue();
    CPreviewQueue(const CPreviewQueue&) = delete;
    CPreviewQueue& operator=(const CPreviewQueue&) = delete;

    void Start();
    // Ends the thread; what is still queued is dropped.
    void Stop();

    void Sample(const ComPtr<IMediaSample>& sample);
    void NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    void EndOfStream();
    // Drops what is queued, as a flush begins.
    void Clear();

private:
    enum class Kind { Sample, Segment, End };
    struct Item
    {
        Kind kind = Kind::Sample;
        ComPtr<IMediaSample> sample;
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        double rate = 1.0;
    };

    void Push(Item item);
    void Run();

    CBaseOutputPin& m_pin;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_items;
    bool m_stopping = false;
    std::thread m_thread;
};
