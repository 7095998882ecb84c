// The registry-key monitor: a change of a value reaches OnKeyChanged on the
// monitor's thread, and stopping ends the thread at once.
#include "KorRegKeyMonitor.h"

#include <gtest/gtest.h>

namespace {

// Turns the callback into something a test can wait for. The event resets itself, so one wait
// consumes one signal.
class EventMonitor : public CKorRegKeyMonitor
{
public:
    EventMonitor() : changed(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    // Stop has to run here: once this destructor is over, the OnKeyChanged override and its event
    // no longer exist, and the monitor's thread could still call them.
    ~EventMonitor() override
    {
        Stop();
        CloseHandle(changed);
    }
    void OnKeyChanged() override
    {
        // Stored before the event is set, so the test reads a finished value after its wait.
        thread = GetCurrentThreadId();
        SetEvent(changed);
    }

    HANDLE changed;
    DWORD thread = 0;
};

// The process id in the name keeps test runs that overlap off each other's key.
CString MonitorKey()
{
    CString key;
    key.Format("Software\\BravikTests\\Monitor-%lu", GetCurrentProcessId());
    return key;
}

TEST(CKorRegKeyMonitor, AChangedValueIsReportedOnTheMonitorsThread)
{
    EventMonitor monitor;
    ASSERT_EQ(S_OK, monitor.Start(HKEY_CURRENT_USER, MonitorKey()));
    EXPECT_TRUE(monitor.IsRunning());
    DWORD one = 1;
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueA(HKEY_CURRENT_USER, MonitorKey(), "Min2Tray", REG_DWORD, &one, sizeof(one)));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(monitor.changed, 5000));
    EXPECT_NE(0u, monitor.thread);
    EXPECT_NE(GetCurrentThreadId(), monitor.thread);
    // Opened while the thread still runs, because its id may be invalid or reused after Stop; the
    // open handle keeps the exit code readable.
    HANDLE hThread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, monitor.thread);
    ASSERT_NE(nullptr, hThread);
    EXPECT_EQ(0, monitor.Stop());
    EXPECT_FALSE(monitor.IsRunning());
    // The thread ended by itself: a thread ended by force has exit code 42.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hThread, 0));
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(hThread, &exitCode));
    EXPECT_EQ(0u, exitCode);
    CloseHandle(hThread);
    RegDeleteTreeA(HKEY_CURRENT_USER, MonitorKey());
}

TEST(CKorRegKeyMonitor, AKeyThatCannotBeMadeFails)
{
    EventMonitor monitor;
    EXPECT_EQ(E_FAIL, monitor.Start(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345)), "Software\\Bravik"));
    EXPECT_FALSE(monitor.IsRunning());
}

}  // namespace
