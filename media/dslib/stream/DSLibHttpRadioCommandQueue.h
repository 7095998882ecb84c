// The commands that wait in the radio stream driver until its station is
// connected: two slots, each of which serves once per run of the worker,
// and an overflow that drops every later command until the queue is reset.
// Not locked: the driver guards it with its queue lock.
#pragma once

class CDSLibHttpRadioCommandQueue
{
public:
    enum Command : int { kNoCommand = -1, kPlay = 1, kRecord = 2 };
    enum class Queued { kQueued, kAlready, kFull };

    // Puts the command into the first slot that has not served yet; kAlready
    // while the same command waits; kFull when no such slot is left, and from
    // then on for every command until Reset.
    Queued Add(Command command);
    // The first waiting command, taken out; kNoCommand when none waits.
    Command Take();
    // Drops the command when it waits; its slot has served all the same.
    void Drop(Command command);
    // Both slots free again, the overflow cleared.
    void Reset();

private:
    struct Slot
    {
        Command command = kNoCommand;
        bool taken = false;
    };

    Slot m_slots[2];
    bool m_overflow = false;
};
