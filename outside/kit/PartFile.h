// A file that is written under its name + ".part" and takes its own name only
// when it is committed: one that is given up, or dropped without a commit,
// is deleted, so that no half-written file is left under the real name.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

class CPartFile
{
public:
    CPartFile() = default;
    ~CPartFile();
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    // Creates path + ".part" (replacing an earlier one); the Windows error as HRESULT.
    HRESULT Create(const std::wstring& path);
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // Appends at the end.
    HRESULT Write(const void* data, DWORD size);
    // Overwrites bytes written before; later writes still go to the end.
    HRESULT WriteAt(LONGLONG offset, const void* data, DWORD size);
    // The bytes in the file (after a commit: in the committed file; after a
    // discard: 0); any thread may ask.
    LONGLONG Size() const { return m_size; }
    // Closes the file and moves it to its own name, replacing a file there.
    // On failure the part file is deleted.
    HRESULT Commit();
    // Closes and deletes the part file.
    void Discard();

private:
    HRESULT WriteFrom(LONGLONG offset, const void* data, DWORD size);
    void Close();

    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    std::atomic<LONGLONG> m_size{0};
};
