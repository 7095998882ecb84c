// Starting the framework's programs as child processes of a test.
#pragma once

#include <afx.h>

namespace processtests {

// A started program; the handle is closed with the object.
class ChildProcess
{
public:
    // Starts "<program>" <arguments> in the program's folder; Started() tells whether it runs.
    ChildProcess(const CString& program, const CString& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_hProcess != nullptr; }
    // The exit code once it ended within the time, else STILL_ACTIVE.
    DWORD WaitForExit(DWORD milliseconds);
    // The processor time it used so far, user and kernel, in milliseconds.
    ULONGLONG CpuMilliseconds() const;

private:
    HANDLE m_hProcess = nullptr;
};

// Polls the condition every 50 ms until it holds or the time is up.
template <class CONDITION>
bool WaitUntil(CONDITION condition, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start >= milliseconds)
            return false;
        Sleep(50);
    }
}

}  // namespace processtests
