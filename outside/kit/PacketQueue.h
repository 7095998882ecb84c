// One output pin's packets delivered on a thread of its own, so that a
// renderer that holds its stream back (a video renderer paused on its first
// picture until every renderer has one) does not hold back the demultiplexer's
// other streams. The demultiplexer queues copies of the packets, up to a
// limit, then the end of the stream; the pin's peer gets the segment first.
#pragma once

#include "FFmpegDemux.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CStreamOutputPin;

class CPacketQueue
{
public:
    CPacketQueue(CStreamOutputPin* pin, LONGLONG segmentStart, LONGLONG segmentStop);
    // Cancels and waits for the thread.
    ~CPacketQueue();
    CPacketQueue(const CPacketQueue&) = delete;
    CPacketQueue& operator=(const CPacketQueue&) = delete;

    // Waits while the queue is full; false once the pin takes no more or the
    // queue is cancelled.
    bool Push(const DemuxPacket& packet);
    // The end of the stream follows what is queued.
    void End();
    // Stops: what is queued is dropped and the end of the stream is not delivered.
    void Cancel();

private:
    struct Queued
    {
        std::vector<BYTE> bytes;
        DemuxPacket packet;
    };

    void Run();

    CStreamOutputPin* m_pin;
    LONGLONG m_segmentStart;
    LONGLONG m_segmentStop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Queued> m_queued;
    bool m_ended = false;
    bool m_cancelled = false;
    bool m_closed = false;  // the pin took no more
    std::thread m_thread;
};
