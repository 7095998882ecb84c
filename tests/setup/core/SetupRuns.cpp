/*
 * Starts child processes for the tests and lists what matches setup-* in the temporary folder. The
 * constructor launches the program and keeps its process handle, which Wait and the destructor
 * use. If the launch fails the handle stays null, and both then leave it alone.
 */
#include "SetupRuns.h"

#include <cstring>

namespace setuptest {

StartedProgram::StartedProgram(const std::string& program, const std::string& arguments,
                               const std::vector<std::string>& environment)
{
    // The quotes keep a path with spaces together, as CreateProcessA gets no separate application
    // name and takes the program from this line.
    std::string commandLine = "\"" + program + "\" " + arguments;
    std::string block;
    if (!environment.empty()) {
        // The given entries replace the inherited ones of the same name.
        auto replaced = [&](const char* entry) {
            // Compares up to and including the '=', ignoring case: "TMP=x" replaces "tmp=y" but
            // not "TMPDIR=y". Each given entry needs an '=', since npos + 1 is 0 and would match
            // everything.
            for (const std::string& given : environment)
                if (_strnicmp(entry, given.c_str(), given.find('=') + 1) == 0)
                    return true;
            return false;
        };
        char* own = GetEnvironmentStringsA();
        for (const char* entry = own; *entry; entry += strlen(entry) + 1)
            if (!replaced(entry))
                block.append(entry).push_back('\0');
        FreeEnvironmentStringsA(own);
        for (const std::string& entry : environment)
            block.append(entry).push_back('\0');
        // An empty string ends the block, after entries that each carry their own null.
        block.push_back('\0');
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, block.empty() ? nullptr : &block[0],
                       nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        m_id = process.dwProcessId;
    }
}

StartedProgram::~StartedProgram()
{
    if (m_process) {
        // A zero timeout only asks whether the process still runs.
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 1);
        CloseHandle(m_process);
    }
}

DWORD StartedProgram::Wait(DWORD waitMs)
{
    DWORD code = 0xFFFFFFFF;
    if (m_process && WaitForSingleObject(m_process, waitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_process, &code);
    return code;
}

std::vector<std::string> SetupFolders()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::vector<std::string> folders;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(temp) + "setup-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return folders;
    // FindFirstFileA has already filled in the first match, so it is stored before the next is
    // fetched.
    do
        folders.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return folders;
}

}  // namespace setuptest
