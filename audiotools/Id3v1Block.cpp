// The handle owners pull in the framework's headers, which come before the system's.
#include <KorHandle.h>

#include "Id3v1Block.h"

#include <cstring>

namespace {

// Never creates a file, and allows others to hold it open for reading or writing.
KorHandle OpenExisting(LPCSTR path, DWORD access)
{
    return KorHandle(::CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

// False means the file could not be read. A readable file without a tag gives true and an empty
// block, so callers must look at both.
bool ReadId3v1Block(LPCSTR path, std::optional<Id3v1Block>& block)
{
    block.reset();
    const KorHandle file = OpenExisting(path, GENERIC_READ);
    if (!file)
        return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size))
        return false;
    Id3v1Block tail{};
    if (size.QuadPart < static_cast<LONGLONG>(tail.size()))
        return true;
    LARGE_INTEGER at{};
    // The tag is the last block of the file: with 128 bytes, as ID3v1 uses, a file of 1000 is read
    // from offset 872.
    at.QuadPart = size.QuadPart - static_cast<LONGLONG>(tail.size());
    DWORD read = 0;
    if (!::SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.Get(), tail.data(), static_cast<DWORD>(tail.size()), &read, nullptr) || read != tail.size())
        return false;
    if (std::memcmp(tail.data(), "TAG", 3) == 0)
        block = tail;
    return true;
}

bool AppendId3v1Block(LPCSTR path, const Id3v1Block& block)
{
    const KorHandle file = OpenExisting(path, GENERIC_WRITE);
    if (!file)
        return false;
    LARGE_INTEGER end{};
    DWORD written = 0;
    // The zero offset counts from the file's end, so the block lands behind the existing data. A
    // short write counts as failure.
    return ::SetFilePointerEx(file.Get(), end, nullptr, FILE_END) &&
           ::WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size();
}
