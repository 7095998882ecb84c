/*
 * Each slot records both the command that waits in it and whether it has served, so taking or
 * dropping a command frees nothing until Reset.
 */
#include "DSLibHttpRadioCommandQueue.h"

#include <utility>

CDSLibHttpRadioCommandQueue::Queued CDSLibHttpRadioCommandQueue::Add(Command command)
{
    if (m_overflow)
        return Queued::kFull;
    for (const Slot& slot : m_slots)
        if (slot.command == command)
            return Queued::kAlready;
    for (Slot& slot : m_slots) {
        if (!slot.taken) {
            slot.command = command;
            slot.taken = true;
            return Queued::kQueued;
        }
    }
    m_overflow = true;
    return Queued::kFull;
}

CDSLibHttpRadioCommandQueue::Command CDSLibHttpRadioCommandQueue::Take()
{
    // Slots fill in index order, so the first waiting one is the oldest. Add, Take, Add, Take
    // leaves both slots served, and a third Add returns kFull.
    for (Slot& slot : m_slots)
        if (slot.command != kNoCommand)
            return std::exchange(slot.command, kNoCommand);
    return kNoCommand;
}

void CDSLibHttpRadioCommandQueue::Drop(Command command)
{
    for (Slot& slot : m_slots)
        if (slot.command == command)
            slot.command = kNoCommand;
}

void CDSLibHttpRadioCommandQueue::Reset()
{
    for (Slot& slot : m_slots)
        slot = Slot();
    m_overflow = false;
}
