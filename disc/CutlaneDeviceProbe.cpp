// The probe of one drive: its drive letter, identity, capabilities and speeds.
#include "CutlaneDevices.h"
#include "KorHandle.h"

#include <ntddscsi.h>

#include <atomic>
#include <cstring>

namespace Cutlane {

namespace {

// Atomic because a probe on the device-change thread may read them while another thread calls
// SetSpeedProbing.
std::atomic<bool> g_bProbeWriteSpeeds{true};
std::atomic<bool> g_bProbeReadSpeeds{false};

// A probe without an owner cannot be cancelled.
bool Cancelled(const OperationOwner* pOwner)
{
    return pOwner != nullptr && pOwner->cancelRequested;
}

KorHandle OpenDrive(char letter)
{
    CString device;
    device.Format("\\\\.\\%c:", letter);
    HANDLE handle = CreateFileA(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // When the first open fails, reading alone is tried; if that fails too, the caller finds the
    // handle invalid.
    if (handle == INVALID_HANDLE_VALUE)
        handle = CreateFileA(device, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    return KorHandle(handle);
}

// The value of "SYSTEM\MountedDevices" into a zeroed 260-byte buffer.
bool ReadMountedDevice(HKEY key, LPCSTR name, BYTE (&data)[MAX_PATH])
{
    // The zeroes behind a shorter value let the caller compare whole buffers with memcmp. A value
    // longer than the buffer fails the query and counts as missing.
    memset(data, 0, sizeof(data));
    DWORD size = sizeof(data);
    return RegQueryValueExA(key, name, nullptr, nullptr, data, &size) == ERROR_SUCCESS;
}

// The letter whose "\DosDevices\X:" entry holds the same data as the device path's entry.
CString LetterOfDevicePath(CString path)
{
    if (path.GetLength() > 1 && path[1] == '\\')
        path.SetAt(1, '?');
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\MountedDevices", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    CString letter;
    BYTE wanted[MAX_PATH];
    // Two missing values read alike: only values that exist are compared.
    if (ReadMountedDevice(key, path, wanted)) {
        for (char c = 'A'; c <= 'Z' && letter.IsEmpty(); ++c) {
            CString name;
            name.Format("\\DosDevices\\%c:", c);
            BYTE data[MAX_PATH];
            if (ReadMountedDevice(key, name, data) && memcmp(wanted, data, sizeof(data)) == 0)
                letter = CString(c);
        }
    }
    RegCloseKey(key);
    return letter;
}

// Windows NT: the first CD-ROM drive letter that can be opened answers.
HRESULT FindDriveLetter(BurnerGrabber& grabber, DeviceInfo& device)
{
    // E_FAIL comes only from a cancel request; when no letter fits, the result is still S_OK and
    // device.drive keeps its value.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (Cancelled(device.owner))
            return E_FAIL;
        CString root;
        root.Format("%c:\\", letter);
        if (GetDriveTypeA(root) != DRIVE_CDROM)
            continue;
        KorHandle drive = OpenDrive(letter);
        if (!drive)
            continue;
        CString name;
        if (grabber.QueryDeviceName(device.address, name)) {
            // A name ending in "E:" gives the letter before the colon; other names are looked up
            // in the registry.
            if (!name.IsEmpty() && name[name.GetLength() - 1] == ':')
                device.drive = name.GetLength() > 1 ? CString(name[name.GetLength() - 2]) : CString();
            else
                device.drive = LetterOfDevicePath(name);
            return S_OK;
        }
        // The library could not name the address, so the letter's own port, target and LUN are
        // compared with the device's.
        SCSI_ADDRESS address = {};
        address.Length = sizeof(address);
        DWORD returned = 0;
        if (DeviceIoControl(drive.Get(), IOCTL_SCSI_GET_ADDRESS, &address, sizeof(address), &address, sizeof(address),
                            &returned, nullptr) &&
            address.PortNumber == device.address[0] && address.TargetId == device.address[2] &&
            address.Lun == device.address[3]) {
            device.drive = CString(letter);
            return S_OK;
        }
    }
    return S_OK;
}

// Steps down through the speeds the drive takes, fastest first, until it
// has taken the same speed three times in a row.
HRESULT ProbeSpeeds(BurnerGrabber& grabber, const OperationOwner* pOwner, bool write, std::vector<DWORD>& speeds)
{
    // Signed, so that a step below zero ends the loop instead of wrapping to a large request.
    int64_t requested = 0xFFFF;
    DWORD last = 0xFFFF;
    DWORD maximum = 0xFFFF;
    int repeats = 0;
    // Speeds are positive: the probing ends when the request would reach 0.
    while (requested > 0) {
        if (Cancelled(pOwner))
            return E_FAIL;
        DWORD current = static_cast<DWORD>(requested);
        // current is passed by address to take the drive's answer. If the call fails, SetSpeeds
        // makes the request instead and GetSpeeds reads back what the drive took.
        if (!(write ? grabber.SetWriteSpeed(&current) : grabber.SetReadSpeed(&current))) {
            if (write)
                grabber.SetSpeeds(0xFFFF, static_cast<DWORD>(requested));
            else
                grabber.SetSpeeds(static_cast<DWORD>(requested), 0xFFFF);
            DWORD currentRead = 0, maximumRead = 0, currentWrite = 0, maximumWrite = 0;
            if (grabber.GetSpeeds(&currentRead, &maximumRead, &currentWrite, &maximumWrite)) {
                current = write ? currentWrite : currentRead;
                maximum = write ? maximumWrite : maximumRead;
            }
        }
        if (current == 0)
            current = maximum;
        bool repeat = current == last;
        // An answer above the last one is cut to it and counts as a repeat, so the list falls
        // strictly. A first answer of 0xFFFF equals the start value and is not recorded either.
        if (last < current) {
            current = last;
            repeat = true;
        }
        if (repeat) {
            ++repeats;
        } else {
            repeats = 0;
            speeds.push_back(current);
            requested = last = current;
        }
        // A new speed above 2112 is followed by a step of 528, anything else by 176. If the drive
        // answers 8448, the next request is 7920; should it answer 8448 again, 7744 follows, and a
        // third repeat in a row ends the probing.
        requested -= !repeat && requested > 2112 ? 528 : 176;
        if (repeats > 2)
            break;
    }
    return S_OK;
}

}  // namespace

void SetSpeedProbing(bool writeSpeeds, bool readSpeeds)
{
    g_bProbeWriteSpeeds = writeSpeeds;
    g_bProbeReadSpeeds = readSpeeds;
}

// Fields are filled as they are learned, so after E_FAIL device may hold a mix of old and new
// values.
HRESULT Devices::ProbeDevice(DeviceInfo& device)
{
    if (Cancelled(device.owner))
        return E_FAIL;
    BurnerGrabber grabber(device.owner);
    if (!grabber.Open(device.address, 4, false))
        return E_FAIL;
    if (FAILED(FindDriveLetter(grabber, device)))
        return E_FAIL;
    if (device.drive.IsEmpty()) {
        CString name;
        if (grabber.QueryDeviceName(device.address, name) && name.GetLength() > 1 && name[1] == '?')
            name.SetAt(1, '\\');
        device.drive = name;
    }
    if (Cancelled(device.owner))
        return E_FAIL;
    grabber.GetIdentification(device.vendor, device.product, device.revision);
    device.vendor.Trim(" ");
    device.product.Trim(" ");
    device.revision.Trim(" ");
    device.displayName.Format("(%s:) %s %s", device.drive.GetString(), device.vendor.GetString(),
                              device.product.GetString());

    if (Cancelled(device.owner))
        return E_FAIL;
    // The ten pointers scatter the answers: flags[5], for example, fills capability 7. The slots
    // left out come from the two calls that follow, 5, 6, 12 and 13 from the first, 14 and 15 from
    // the second.
    bool* flags[10];
    const int basic[10] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11};
    for (int i = 0; i < 10; ++i)
        flags[i] = &device.capabilities[basic[i]];
    grabber.GetCapabilities(flags);
    bool* extended[4] = {&device.capabilities[5], &device.capabilities[6], &device.capabilities[12],
                         &device.capabilities[13]};
    grabber.GetCapabilitiesEx(extended);
    grabber.GetBUP(&device.capabilities[14], &device.capabilities[15]);

    if (Cancelled(device.owner))
        return E_FAIL;
    // Must come after the capabilities, because IsWriteCapable reads them.
    if (device.IsWriteCapable() && g_bProbeWriteSpeeds) {
        device.writeSpeeds.clear();
        if (FAILED(ProbeSpeeds(grabber, device.owner, true, device.writeSpeeds)))
            return E_FAIL;
        // The probing leaves the drive at the last speed tried, so both speeds are set anew.
        grabber.SetSpeeds(0xFFFF, 0xFFFF);
    }
    if (Cancelled(device.owner))
        return E_FAIL;
    if (g_bProbeReadSpeeds) {
        device.readSpeeds.clear();
        if (FAILED(ProbeSpeeds(grabber, device.owner, false, device.readSpeeds)))
            return E_FAIL;
        grabber.SetSpeeds(0xFFFF, 0xFFFF);
    }
    grabber.Close();
    return Cancelled(device.owner) ? E_FAIL : S_OK;
}

}  // namespace Cutlane
