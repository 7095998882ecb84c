/*
 * Collects what a worker reports until the display's thread fetches it. Writers change one pending
 * snapshot under the mutex, and TakeSnapshot copies it out and empties the parts that must be
 * shown just once. Progress is overwritten by newer values, while reports, rate events and
 * countdown events queue up in order.
 */
#include "DiscProgressRecord.h"

void DiscProgressRecord::SetProgress(double current, double overall, const LONGLONG* pRemaining)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.hasProgress = true;
    m_pending.current = current;
    m_pending.overall = overall;
    m_pending.remainingKnown = DiscRemainingKnown(pRemaining);
    // The time is copied here, so the caller's pointer is not needed after the call.
    m_pending.remaining = m_pending.remainingKnown ? *pRemaining : 0;
}

void DiscProgressRecord::AddReport(const KOR::ReportEntry& entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.newReports.push_back(entry);
}

void DiscProgressRecord::SetEnd(int state)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A cancel that arrives after completion changes nothing, and the reverse holds too.
    if (m_pending.state != DISC_PROGRESS_RUNNING)
        return;
    m_pending.state = state;
    m_nMediaType = 0;
    m_dUnitRate = 1.0;
    m_previousTime = 0;
    m_previousDone = -1;
}

int DiscProgressRecord::GetState() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pending.state;
}

bool DiscProgressRecord::IsMediaKnown() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_nMediaType != 0;
}

void DiscProgressRecord::SetMedia(int mediaType, double unitRate)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_nMediaType = mediaType;
    m_dUnitRate = unitRate;
}

void DiscProgressRecord::AddTransfer(int64_t done, LONGLONG now, int blockSize)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A previous count of 0 is no usable base, so the sample after it is again a restart.
    const bool earlier = m_previousTime != 0 && m_previousDone > 0;
    double kbps = 0;
    if (DiscTransferRate(m_previousTime, m_previousDone, now, done, blockSize, kbps))
        AddRateEvent(DiscRateEvent::Point, kbps);
    else if (!earlier)
        AddRateEvent(DiscRateEvent::Restart, 0);
    // A sample at the same time as the earlier one counts with the next.
    if (earlier && now <= m_previousTime)
        return;
    // The base also moves when the count went back or stood still while time passed; no point is
    // recorded then.
    m_previousTime = now;
    m_previousDone = done;
}

void DiscProgressRecord::AddMarker()
{
    std::lock_guard<std::mutex> hold(m_lock);
    AddRateEvent(DiscRateEvent::Marker, 0);
}

// The caller must hold m_lock, which is not recursive. Each event carries its own medium because
// SetEnd may forget it before the event is fetched.
void DiscProgressRecord::AddRateEvent(DiscRateEvent::Kind kind, double kbps)
{
    m_pending.rateEvents.push_back({kind, kbps, m_nMediaType, m_dUnitRate});
}

void DiscProgressRecord::StartCountdown(int seconds)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Lengths below 0 become 0, since -1 in this queue means a stop.
    m_pending.countdownEvents.push_back(seconds > 0 ? seconds : 0);
}

void DiscProgressRecord::StopCountdown()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.countdownEvents.push_back(-1);
}

// Copying and clearing under one lock means no event is lost or delivered twice. The state is not
// cleared, so each later snapshot still tells of the end.
DiscProgressSnapshot DiscProgressRecord::TakeSnapshot()
{
    std::lock_guard<std::mutex> hold(m_lock);
    DiscProgressSnapshot taken = m_pending;
    m_pending.hasProgress = false;
    m_pending.newReports.clear();
    m_pending.rateEvents.clear();
    m_pending.countdownEvents.clear();
    return taken;
}
