// Programs that setup's tests start (setup copies, the installed program),
// and the folders setup leaves in the temporary folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace setuptest {

// A started program; ended when it still runs as the object goes.
class StartedProgram
{
public:
    // environment: extra "NAME=value" entries for the child.
    StartedProgram(const std::string& program, const std::string& arguments,
                   const std::vector<std::string>& environment = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return m_process != nullptr; }
    DWORD Id() const { return m_id; }
    // The exit code; 0xFFFFFFFF when it did not end within waitMs.
    DWORD Wait(DWORD waitMs = 60000);

private:
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// The folders setup made in the temporary folder.
std::vector<std::string> SetupFolders();

}  // namespace setuptest
