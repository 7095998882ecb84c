/*
 * Asks an optional module whether the disc in a drive is protected. The checks run from the
 * plainest to the costliest: form of the path, drive type, presence of the module, SCSI address,
 * and only then loading the module and calling it. A step that fails ends the probe with 0, so 0
 * also stands for "could not tell".
 */
#include "DvdProtection.h"

#include <KorAppHelpers.h>

#include <ntddscsi.h>
#include <shlwapi.h>

#include <memory>

namespace {

// "X:" or "X:\".
bool IsDriveRoot(const CString& path)
{
    const int length = path.GetLength();
    // The cast matters, as isalpha is undefined for a negative char.
    return (length == 2 || (length == 3 && path[2] == '\\')) && isalpha(static_cast<unsigned char>(path[0])) &&
           path[1] == ':';
}

bool ReadScsiAddress(char letter, SCSI_ADDRESS& address)
{
    CString device;
    device.Format("\\\\.\\%c:", letter);
    // Access 0 is enough to query the device and needs no right to read it.
    HANDLE drive = CreateFileA(device, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (drive == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(drive, IOCTL_SCSI_GET_ADDRESS, nullptr, 0, &address, sizeof(address), &returned,
                                    nullptr);
    CloseHandle(drive);
    return ok && returned >= sizeof(address);
}

struct ModuleFree
{
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

}  // namespace

namespace Cutlane {

int CheckDvdProtection(LPCSTR lpszPath)
{
    const CString path = lpszPath != nullptr ? lpszPath : "";
    if (!IsDriveRoot(path))
        return 0;
    // GetDriveTypeA expects the trailing backslash, so both accepted forms are brought to the
    // longer one.
    const CString root = path.Left(2) + "\\";
    if (GetDriveTypeA(root) != DRIVE_CDROM)
        return 0;
    const CString modulePath = GetExeFolder() + "Marrowby.dll";
    if (!PathFileExistsA(modulePath))
        return 0;
    SCSI_ADDRESS address = {};
    if (!ReadScsiAddress(path[0], address))
        return 0;
    // Keeps the module loaded until the check has returned.
    std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree> module(LoadLibraryA(modulePath));
    if (!module)
        return 0;
    using CheckFunction = int(__cdecl*)(int, int, int, int);
    const auto check = reinterpret_cast<CheckFunction>(GetProcAddress(module.get(), "CheckForDVDProtection"));
    if (check == nullptr)
        return 0;
    return check(address.PortNumber, address.PathId, address.TargetId, address.Lun) == 1 ? 1 : 0;
}

}  // namespace Cutlane
