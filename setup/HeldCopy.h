// A private copy of a file in a folder of its own, held open without write
// or delete sharing until the object goes: what was checked is what is used.
// The copy and its folder are deleted at the end.
#pragma once

#include <windows.h>

#include <string>

class HeldCopy
{
public:
    HeldCopy() = default;
    ~HeldCopy();
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;

    // Copies source into a new folder under parentFolder as name and opens
    // it. 0, ERROR_FILENAME_EXCED_RANGE when the path would be too long, or
    // the system error.
    DWORD Make(LPCSTR source, LPCSTR parentFolder, LPCSTR name);
    // Closes, deletes the copy and its folder.
    void Release();

    bool IsHeld() const { return m_file != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return m_path; }
    HANDLE Handle() const { return m_file; }

private:
    std::string m_folder;
    std::string m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};
