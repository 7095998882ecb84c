/*
 * Wraps a Windows file handle for the length of the object's life. Opening, reading, writing and
 * seeking throw on failure, while Position and Size return -1; SeekTo in DecodedFile.cpp relies on
 * this, as it calls them outside its try block.
 */
#include "DiskFile.h"

#include "AudioFileError.h"

namespace nctfile {

// Reading needs an existing file; the other mode empties or creates one and can read back as well.
// Meanwhile other programs may open the file only for reading.
DiskFile::DiskFile(const std::wstring& path, Mode mode)
    : m_handle(mode == Mode::Read ? CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr)
                                  : CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
{
    // A constructor that throws runs no destructor, so CloseHandle never gets the invalid handle.
    if (m_handle == INVALID_HANDLE_VALUE)
        throw AudioFileError(kErrorFileOpen, "The file could not be opened.");
}

DiskFile::~DiskFile()
{
    CloseHandle(m_handle);
}

void DiskFile::Write(const void* data, size_t size)
{
    DWORD written = 0;
    // A partial write, as on a full disk, counts as a failure too.
    if (!WriteFile(m_handle, data, static_cast<DWORD>(size), &written, nullptr) || written != size)
        throw AudioFileError(kErrorFileAccess, "The file could not be written.");
}

size_t DiskFile::Read(void* data, size_t size)
{
    DWORD read = 0;
    if (!ReadFile(m_handle, data, static_cast<DWORD>(size), &read, nullptr))
        throw AudioFileError(kErrorFileAccess, "The file could not be read.");
    // Fewer bytes than asked for is no error; 0 means the end of the file.
    return read;
}

void DiskFile::Seek(int64_t position)
{
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!SetFilePointerEx(m_handle, to, nullptr, FILE_BEGIN))
        throw AudioFileError(kErrorFileAccess, "The file could not be positioned.");
}

int64_t DiskFile::Position() const
{
    LARGE_INTEGER zero{}, at{};
    // Moving by zero from the current place reports the position without changing it.
    return SetFilePointerEx(m_handle, zero, &at, FILE_CURRENT) ? at.QuadPart : -1;
}

int64_t DiskFile::Size() const
{
    LARGE_INTEGER size{};
    return GetFileSizeEx(m_handle, &size) ? size.QuadPart : -1;
}

}  // namespace nctfile
