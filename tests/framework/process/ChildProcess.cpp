/*
 * Starts a program, waits for its end and measures its processor time, all through the one process
 * handle the object owns. If the start fails the handle stays null, and the other methods then
 * answer STILL_ACTIVE or 0 instead of failing.
 */
#include "ChildProcess.h"

#include <winternl.h>

#include <vector>

namespace processtests {

ChildProcess::ChildProcess(const CString& program, const CString& arguments)
{
    // The quotes keep a path with spaces together, as CreateProcess gets no separate program name.
    CString commandLine = "\"" + program + "\"";
    if (!arguments.IsEmpty())
        commandLine += " " + arguments;
    CString folder = program.Left(program.ReverseFind('\\') + 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        m_hProcess = process.hProcess;
    }
}

ChildProcess::~ChildProcess()
{
    if (m_hProcess != nullptr) {
        // A program still running is ended here, so a failed test leaves none behind.
        if (WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_hProcess, 1);
        CloseHandle(m_hProcess);
    }
}

DWORD ChildProcess::WaitForExit(DWORD milliseconds)
{
    DWORD exitCode = STILL_ACTIVE;
    if (m_hProcess != nullptr && WaitForSingleObject(m_hProcess, milliseconds) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_hProcess, &exitCode);
    return exitCode;
}

ULONGLONG ChildProcess::CpuMilliseconds() const
{
    // Wine answers GetProcessTimes for the calling process only; the system's process list has every one's.
    using QuerySystemInformation = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    const DWORD processId = m_hProcess != nullptr ? GetProcessId(m_hProcess) : 0;
    if (query == nullptr || processId == 0)
        return 0;
    const int kProcessInformation = 5;
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    // Negative results are errors. If the buffer was too small it grows to twice the needed size,
    // since the process list may grow before the next call; any other error gives 0.
    while (query(kProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) < 0) {
        if (needed <= buffer.size())
            return 0;
        buffer.resize(needed * 2);
    }
    for (size_t offset = 0;;) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (reinterpret_cast<DWORD_PTR>(entry->UniqueProcessId) == processId) {
            // The times count units of 100 ns, so 25,000,000 of them give 2500 ms.
            return static_cast<ULONGLONG>(entry->UserTime.QuadPart + entry->KernelTime.QuadPart) / 10000;
        }
        if (entry->NextEntryOffset == 0)
            return 0;
        // Each offset is relative to its own entry, so they are added up.
        offset += entry->NextEntryOffset;
    }
}

}  // namespace processtests
