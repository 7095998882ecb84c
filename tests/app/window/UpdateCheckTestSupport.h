// Test helpers of the update check's window tests: a launcher that records
// what the shell opens, the list's address in the test profile, and the
// file that an update check must never leave behind.
#pragma once

#include <ShellLauncher.h>

#include <afxwin.h>

#include <string>
#include <vector>

struct LaunchRecord
{
    HWND hOwner;
    std::string file;
    int nShow;
};

// Puts itself in place of the shell's launcher for its lifetime.
class RecordingLauncher : public IShellLauncher
{
public:
    RecordingLauncher() : m_pBefore(SetShellLauncher(this)) {}
    ~RecordingLauncher() override { SetShellLauncher(m_pBefore); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    bool Open(HWND hOwner, LPCSTR lpszFile, LPCSTR, LPCSTR, int nShow) override
    {
        m_opened.push_back({hOwner, lpszFile, nShow});
        return true;
    }
    const std::vector<LaunchRecord>& Opened() const { return m_opened; }

private:
    IShellLauncher* m_pBefore;
    std::vector<LaunchRecord> m_opened;
};

inline void SetUpdateListUrl(LPCSTR lpszUrl)
{
    AfxGetApp()->WriteProfileString("Settings", "UpdateListURL", lpszUrl);
}

// A list file in the current folder, which the check never writes.
inline bool ServerFileExists()
{
    return GetFileAttributesA("Server.txt") != INVALID_FILE_ATTRIBUTES;
}
