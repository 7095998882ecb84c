/*
 * Wraps the Win32 calls for opening, writing and moving files so that failure shows as a null File
 * or false.
 */
#include "RecorderFiles.h"

namespace cutlane {

File OpenFile(const std::string& path, DWORD access, DWORD disposition)
{
    HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    // CreateFileA signals failure with INVALID_HANDLE_VALUE, which is not null; mapping it lets
    // callers test the File itself.
    return File(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool WriteAll(void* file, const void* data, DWORD size)
{
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as failed.
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

bool Replace(const std::string& part, const std::string& target)
{
    return MoveFileExA(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace cutlane
