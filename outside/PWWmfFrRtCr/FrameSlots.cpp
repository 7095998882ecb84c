/*
 * Counts the slots whose middle lies before a given time and moves past them. Both counting
 * methods share m_next, so no slot is counted twice until Restart returns to slot 0.
 */
#include "FrameSlots.h"

LONGLONG CFrameSlots::SlotsBefore(REFERENCE_TIME start)
{
    LONGLONG count = 0;
    while (m_next * m_frameTime + m_frameTime / 2 < start) {
        ++m_next;
        ++count;
    }
    // Slots before the first picture stay empty.
    const LONGLONG filled = m_started ? count : 0;
    m_started = true;
    return filled;
}

LONGLONG CFrameSlots::SlotsUntil(REFERENCE_TIME end)
{
    if (!m_started)
        return 0;
    LONGLONG count = 0;
    while (m_next * m_frameTime + m_frameTime / 2 < end) {
        ++m_next;
        ++count;
    }
    return count;
}

void CFrameSlots::Restart()
{
    m_next = 0;
    m_started = false;
}
