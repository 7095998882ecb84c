/*
 * Serves positioned reads from an upstream reader or from file ranges laid end to end.
 * FileRangeSource keeps one file open at a time and remembers its path, so consecutive reads from
 * the same file reuse the handle. Sizes come from the reader or the given range lengths, and a
 * position at or past the end reads as 0 bytes.
 */
#include "ByteSource.h"

#include <algorithm>

ReaderByteSource::ReaderByteSource(IAsyncReader* reader) : m_reader(reader)
{
}

LONGLONG ReaderByteSource::Size()
{
    LONGLONG total = 0, available = 0;
    return SUCCEEDED(m_reader->Length(&total, &available)) ? total : 0;
}

LONG ReaderByteSource::Read(LONGLONG position, LONG length, BYTE* buffer)
{
    const LONGLONG left = Size() - position;
    if (position < 0 || left <= 0)
        return 0;
    // The length is cut to what is left because SyncRead answers S_FALSE for a short read, which
    // would count as a failure here. With 100 bytes in all, a read of 30 at 90 asks for 10.
    const LONG take = static_cast<LONG>(std::min<LONGLONG>(length, left));
    return m_reader->SyncRead(position, take, buffer) == S_OK ? take : -1;
}

FileRangeSource::FileRangeSource(std::vector<FileRange> ranges) : m_ranges(std::move(ranges))
{
}

LONGLONG FileRangeSource::Size()
{
    LONGLONG total = 0;
    for (const FileRange& range : m_ranges)
        total += range.length;
    return total;
}

bool FileRangeSource::OpenFile(const std::wstring& path)
{
    // The handle is tested as well as the path, since the path is stored even when opening fails;
    // the next call then tries again.
    if (m_file && m_openPath == path)
        return true;
    m_file.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    m_openPath = path;
    return static_cast<bool>(m_file);
}

LONG FileRangeSource::Read(LONGLONG position, LONG length, BYTE* buffer)
{
    if (position < 0)
        return 0;
    LONG done = 0;
    // Position is made relative to each range in turn. With ranges of 100 and 50 bytes, a read of
    // 30 at 90 takes 10 from the first, resets position to 0 and takes 20 from the second. A short
    // file ends the read, as going on would put the next range's bytes at the wrong place.
    for (const FileRange& range : m_ranges) {
        if (done == length)
            break;
        if (position >= range.length) {
            position -= range.length;
            continue;
        }
        const DWORD take = static_cast<DWORD>(std::min<LONGLONG>(length - done, range.length - position));
        LARGE_INTEGER at;
        at.QuadPart = range.offset + position;
        DWORD read = 0;
        if (!OpenFile(range.path) || !SetFilePointerEx(m_file.Get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(m_file.Get(), buffer + done, take, &read, nullptr))
            return -1;
        done += static_cast<LONG>(read);
        if (read < take)
            break;  // the file is shorter than its range
        position = 0;
    }
    return done;
}

std::unique_ptr<ByteSource> OpenFileSource(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    FileRange whole;
    whole.path = path;
    // The high half is widened before the shift, so files of 4 GB and more keep their size. The
    // length is fixed here; bytes appended to the file later are not read.
    whole.length = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return std::make_unique<FileRangeSource>(std::vector<FileRange>{whole});
}
