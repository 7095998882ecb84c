/*
 * Keeps the total exact without a lock: a station's share is swapped atomically and only the
 * difference reaches the total.
 */
#include "RadioBandwidth.h"

bool CRadioBandwidth::Connect(std::atomic<LONG>& share, LONG kbps)
{
    // A share going from 128 to 192 adds 64.
    const LONG change = kbps - share.exchange(kbps);
    return m_total.fetch_add(change) + change > m_limit;
}

void CRadioBandwidth::Disconnect(std::atomic<LONG>& share)
{
    m_total.fetch_sub(share.exchange(0));
}

CRadioBandwidth& RadioBandwidth()
{
    static CRadioBandwidth account;
    return account;
}
