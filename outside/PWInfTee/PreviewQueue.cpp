/*
 * Delivers one output's samples, segments and ends of stream on a thread of its own, in the order
 * they were queued. Callers push items under m_mutex and wake Run, which takes one at a time and
 * delivers it with the mutex released, so a slow receiver does not block pushing. After Stop, new
 * items are discarded until Start runs again.
 */
#include "PreviewQueue.h"

CPreviewQueue::~CPreviewQueue()
{
    Stop();
}

void CPreviewQueue::Start()
{
    // Ends a thread still running; assigning over a joinable std::thread would terminate the
    // program.
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
    m_thread = std::thread(&CPreviewQueue::Run, this);
}

void CPreviewQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_items.clear();
    }
    m_wake.notify_all();
    // Joined without the mutex, which Run needs in order to see m_stopping.
    if (m_thread.joinable())
        m_thread.join();
}

void CPreviewQueue::Sample(const ComPtr<IMediaSample>& sample)
{
    Item item;
    item.sample = sample;
    Push(std::move(item));
}

void CPreviewQueue::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    Item item;
    item.kind = Kind::Segment;
    item.start = start;
    item.stop = stop;
    item.rate = rate;
    Push(std::move(item));
}

void CPreviewQueue::EndOfStream()
{
    Item item;
    item.kind = Kind::End;
    Push(std::move(item));
}

void CPreviewQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An item that Run has already taken out is not recalled.
    m_items.clear();
}

void CPreviewQueue::Push(Item item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_items.push_back(std::move(item));
    }
    m_wake.notify_one();
}

void CPreviewQueue::Run()
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        Item item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            // Stopping wins over items still queued.
            if (m_stopping)
                break;
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        switch (item.kind) {
        case Kind::Sample:
            m_pin.Deliver(item.sample.Get());
            break;
        case Kind::Segment:
            if (IPin* peer = m_pin.Peer())
                peer->NewSegment(item.start, item.stop, item.rate);
            break;
        case Kind::End:
            m_pin.DeliverEndOfStream();
            break;
        }
    }
    // CoUninitialize may only balance a CoInitializeEx that succeeded.
    if (SUCCEEDED(init))
        CoUninitialize();
}
