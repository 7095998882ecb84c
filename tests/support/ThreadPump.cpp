/*
 * The waits alternate between testing a condition or the clock and a short sleep that new input
 * ends early, after which the queued messages are dispatched. The watchdog counts on a thread of
 * its own, so it can end the process even while the watched thread is blocked.
 */
#include "ThreadPump.h"

#include <cstdio>
#include <string>

namespace testsupport {

namespace {

void PumpOnce(DWORD waitMs)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
    PumpPending();
}

struct WatchdogStep
{
    std::string step;
    DWORD limitMs;
    HANDLE done;
};

DWORD WINAPI WatchStep(void* argument)
{
    const auto* watched = static_cast<const WatchdogStep*>(argument);
    if (WaitForSingleObject(watched->done, watched->limitMs) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "\n%s did not finish within %lu ms: the test program ends here.\n", watched->step.c_str(),
                     watched->limitMs);
        // TerminateProcess runs no C runtime cleanup, so the text is flushed before it.
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    delete watched;
    return 0;
}

}  // namespace

void PumpPending()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool PumpUntil(const std::function<bool()>& check, DWORD limitMs)
{
    const DWORD start = GetTickCount();
    while (!check()) {
        // The unsigned difference stays right when the tick count wraps around to zero.
        if (GetTickCount() - start > limitMs)
            return false;
        PumpOnce(10);
    }
    return true;
}

void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds)
        PumpOnce(10);
}

Watchdog::Watchdog(const char* step, DWORD limitMs) : m_done(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    // The watching thread owns the new WatchdogStep and deletes it when the step is done.
    m_thread = CreateThread(nullptr, 0, &WatchStep, new WatchdogStep{step, limitMs, m_done}, 0, nullptr);
}

Watchdog::~Watchdog()
{
    SetEvent(m_done);
    // The thread waits on m_done, so it must have ended before that handle is closed.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_done);
}

}  // namespace testsupport
