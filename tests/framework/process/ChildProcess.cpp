#include "ChildProcess.h"

namespace processtests {

ChildProcess::ChildProcess(const CString& program, const CString& arguments)
{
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

}  // namespace processtests
