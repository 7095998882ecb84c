// A file on disk through a Windows handle, closed with the object. Failures
// throw AudioFileError.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace nctfile {

class DiskFile
{
public:
    enum class Mode { Read, Create };

    DiskFile(const std::wstring& path, Mode mode);
    ~DiskFile();
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    void Write(const void* data, size_t size);
    // Reads up to size bytes; the count read, 0 at the end.
    size_t Read(void* data, size_t size);
    void Seek(int64_t position);
    int64_t Position() const;
    int64_t Size() const;

private:
    HANDLE m_handle;
};

}  // namespace nctfile
