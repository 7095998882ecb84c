// Waiting in tests of objects that call back through the thread's message
// loop: the calling thread's messages run while it waits, and a step that
// never finishes ends the test program instead of hanging it.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Runs the thread's messages until the check holds; false when it did not
// within the limit.
bool PumpUntil(const std::function<bool()>& check, DWORD limitMs = 10000);
// Runs the messages already queued for the thread, without waiting.
void PumpPending();
// Runs the thread's messages for a while.
void PumpFor(DWORD milliseconds);

// While it lives, a step must finish within the limit, or the program ends
// with exit code 3 after naming the step: a deadlock fails the run.
class Watchdog
{
public:
    Watchdog(const char* step, DWORD limitMs);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    HANDLE m_done;
    HANDLE m_thread;
};

}  // namespace testsupport
