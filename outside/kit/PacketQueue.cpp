/*
 * Moves packets from the demultiplexer's thread to a delivery thread. Push, End and Cancel change
 * the queue and its flags under m_mutex and signal m_changed, on which Run waits too. Run takes
 * out one packet at a time and delivers it without the lock, so a blocked renderer stalls only
 * this thread until the queue is full.
 */
#include "PacketQueue.h"

#include "StandInSplitter.h"

#include <algorithm>
#include <cstring>

namespace {

// Two seconds and more of any stream's packets: more than the streams of a
// file are interleaved apart.
constexpr size_t kMostQueued = 100;

// One packet in samples of the pin's buffers: false when the allocator was
// decommitted (the filter stops) or the pin takes no more.
bool DeliverPacket(CStreamOutputPin* pin, const DemuxPacket& packet, LONGLONG segmentStart, bool& discontinuity)
{
    // A packet larger than a buffer is split: 10000 bytes in buffers of 4096 go out as 4096, 4096
    // and 1808. An empty packet still makes one sample.
    size_t done = 0;
    do {
        ComPtr<IMediaSample> sample;
        if (FAILED(pin->GetDeliveryBuffer(sample.Put())))
            return false;
        BYTE* buffer = nullptr;
        sample->GetPointer(&buffer);
        const size_t take = std::min<size_t>(packet.size - done, static_cast<size_t>(sample->GetSize()));
        std::memcpy(buffer, packet.data + done, take);
        sample->SetActualDataLength(static_cast<long>(take));
        // Only the first piece carries the time, counted from the segment start; a duration of at
        // least 1 keeps the end after the beginning.
        if (done == 0 && packet.timed) {
            REFERENCE_TIME begin = packet.start - segmentStart;
            REFERENCE_TIME end = begin + std::max<LONGLONG>(packet.duration, 1);
            sample->SetTime(&begin, &end);
        }
        sample->SetSyncPoint(done == 0 && packet.sync);
        sample->SetDiscontinuity(discontinuity);
        discontinuity = false;
        // S_FALSE is a refusal as well, so only S_OK goes on.
        if (pin->Deliver(sample.Get()) != S_OK)
            return false;
        done += take;
    } while (done < packet.size);
    return true;
}

}  // namespace

// The thread starts here, which works because m_thread is declared last: the mutex, queue and
// flags exist before Run uses them.
CPacketQueue::CPacketQueue(CStreamOutputPin* pin, LONGLONG segmentStart, LONGLONG segmentStop)
    : m_pin(pin), m_segmentStart(segmentStart), m_segmentStop(segmentStop), m_thread(&CPacketQueue::Run, this)
{
}

CPacketQueue::~CPacketQueue()
{
    // Without this the join could wait forever; a delivery already under way is still waited for.
    Cancel();
    m_thread.join();
}

bool CPacketQueue::Push(const DemuxPacket& packet)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_cancelled || m_closed || m_queued.size() < kMostQueued; });
    if (m_cancelled || m_closed)
        return false;
    Queued queued{std::vector<BYTE>(packet.data, packet.data + packet.size), packet};
    // The copied packet still points at the caller's bytes. Moving a vector keeps its buffer, so
    // the new pointer survives the moves through the queue.
    queued.packet.data = queued.bytes.data();
    m_queued.push_back(std::move(queued));
    m_changed.notify_all();
    return true;
}

void CPacketQueue::End()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

void CPacketQueue::Cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    m_queued.clear();
    m_changed.notify_all();
}

void CPacketQueue::Run()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_pin->Peer()->NewSegment(m_segmentStart, m_segmentStop >= 0 ? m_segmentStop : MAXLONGLONG, 1.0);
    bool discontinuity = true;
    for (;;) {
        Queued queued;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_cancelled || m_ended || !m_queued.empty(); });
            if (m_cancelled)
                break;
            // The end goes out only once the queue is empty, and without the lock, as the call may
            // block downstream.
            if (m_queued.empty()) {
                lock.unlock();
                m_pin->DeliverEndOfStream();
                break;
            }
            queued = std::move(m_queued.front());
            m_queued.pop_front();
            m_changed.notify_all();
        }
        // After a refusal the thread stays until End or Cancel, while Push returns false.
        if (!DeliverPacket(m_pin, queued.packet, m_segmentStart, discontinuity)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
            m_queued.clear();
            m_changed.notify_all();
        }
    }
    if (SUCCEEDED(init))
        CoUninitialize();
}
