// The process-wide account of the bit rates of the connected stations,
// checked against the application's Bandwidth setting. The filter threads of
// several stations update it at once.
#pragma once

#include <afx.h>

#include <atomic>

class CRadioBandwidth
{
public:
    // The Bandwidth setting in Kbit/s; 1000, its default, until the application sets it.
    void SetLimit(LONG kbps) { m_limit = kbps; }
    LONG GetLimit() const { return m_limit; }
    LONG GetTotal() const { return m_total; }

    // A station connected at kbps: its share becomes kbps (replacing what it
    // counted before). True when the total is then above the limit.
    bool Connect(std::atomic<LONG>& share, LONG kbps);
    // A station disconnected or went away: its share leaves the total.
    void Disconnect(std::atomic<LONG>& share);

private:
    std::atomic<LONG> m_total{0};
    std::atomic<LONG> m_limit{1000};
};

CRadioBandwidth& RadioBandwidth();
