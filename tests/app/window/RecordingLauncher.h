// Test helper of the shell's window tests: stands in for the shell's
// launcher while it lives and keeps what it was asked to open.
#pragma once

#include <ShellLauncher.h>

#include <string>
#include <vector>

class RecordingLauncher : public IShellLauncher
{
public:
    struct Call
    {
        HWND hOwner;
        std::string file;
        std::string folder;
        std::string parameters;
        int nShow;
    };

    RecordingLauncher() : m_pPrevious(SetShellLauncher(this)) {}
    ~RecordingLauncher() override { SetShellLauncher(m_pPrevious); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    bool Open(HWND hOwner, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder, int nShow) override
    {
        auto text = [](LPCSTR lpsz) { return std::string(lpsz != nullptr ? lpsz : ""); };
        calls.push_back({hOwner, text(lpszFile), text(lpszFolder), text(lpszParameters), nShow});
        return true;
    }

    std::vector<Call> calls;

private:
    IShellLauncher* m_pPrevious;
};
