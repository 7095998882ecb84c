/*
 * Maps a folder to a drive letter by sending Wine's mount manager a define request, and unmaps it
 * with the same request without a path.
 */
#include "support/MappedDrive.h"

#include "support/NativeTool.h"

#include <winioctl.h>

#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// Wine's request to define or remove a drive (its ddk/mountmgr.h).
const DWORD IOCTL_DEFINE_UNIX_DRIVE = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

// The binary layout of the request, so the order and sizes of the fields must stay. The text
// follows the struct, and an offset counts bytes from its start; offsets that are not set remain
// 0.
struct UnixDrive
{
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};

// DRIVE_NO_ROOT_DIR removes the drive.
bool DefineDrive(char letter, const char* unixPath, UINT type)
{
    // The zero-filled buffer has room for the path and its final zero, if there is a path.
    std::vector<char> request(sizeof(UnixDrive) + (unixPath != nullptr ? strlen(unixPath) + 1 : 0));
    auto* drive = reinterpret_cast<UnixDrive*>(request.data());
    drive->size = static_cast<ULONG>(request.size());
    drive->type = type;
    drive->letter = static_cast<WCHAR>(letter - 'A' + 'a');
    if (unixPath != nullptr) {
        drive->mountPointOffset = sizeof(UnixDrive);
        memcpy(request.data() + sizeof(UnixDrive), unixPath, strlen(unixPath) + 1);
    }
    HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(manager, IOCTL_DEFINE_UNIX_DRIVE, request.data(), drive->size, nullptr, 0,
                                    &returned, nullptr);
    CloseHandle(manager);
    return ok != FALSE;
}

}  // namespace

// Tries the letters R to Y, skips those in use (R is bit 17 of the mask) and moves on when the
// manager refuses one. Without a Unix path or a letter the object stays unmapped, so ask IsMapped
// first.
MappedDrive::MappedDrive(LPCSTR folder, UINT type)
{
    const std::string unixPath = UnixPathOf(folder);
    if (unixPath.empty())
        return;
    const DWORD used = GetLogicalDrives();
    for (char letter = 'R'; letter <= 'Y'; ++letter) {
        if ((used & (1u << (letter - 'A'))) == 0 && DefineDrive(letter, unixPath.c_str(), type)) {
            m_letter = letter;
            return;
        }
    }
}

MappedDrive::~MappedDrive()
{
    if (m_letter != 0)
        DefineDrive(m_letter, nullptr, DRIVE_NO_ROOT_DIR);
}

}  // namespace testsupport
