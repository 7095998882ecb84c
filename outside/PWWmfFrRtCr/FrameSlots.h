// The output frames of a constant frame rate: slot n starts at n times the
// frame duration and shows the latest input picture that started no later
// than half a frame after it.
#pragma once

#include <dshow.h>

class CFrameSlots
{
public:
    explicit CFrameSlots(REFERENCE_TIME frameTime) : m_frameTime(frameTime) {}

    REFERENCE_TIME FrameTime() const { return m_frameTime; }
    // A picture starting at the time: how many slots the picture before it
    // fills (none before the first picture); the slots advance past them.
    LONGLONG SlotsBefore(REFERENCE_TIME start);
    // The end of the stream at the time: how many slots the last picture fills.
    LONGLONG SlotsUntil(REFERENCE_TIME end);
    // The next slot.
    LONGLONG Next() const { return m_next; }
    void Restart();

private:
    REFERENCE_TIME m_frameTime;
    LONGLONG m_next = 0;
    bool m_started = false;
};
