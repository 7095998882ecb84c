// One CD or DVD drive of the device list.
#pragma once

#include <afx.h>

#include <vector>

namespace Cutlane {

struct OperationOwner;

struct DeviceInfo
{
    BYTE address[4] = {255, 255, 255, 255};  // port, path, target, LUN
    CString vendor;
    CString product;
    CString displayName;  // "(E:) Vendor Product"
    CString revision;
    CString drive;  // the drive letter without colon, or the device path
    bool capabilities[16] = {};
    std::vector<DWORD> readSpeeds;   // KB/s, falling
    std::vector<DWORD> writeSpeeds;  // KB/s, falling
    // Whose cancel request a probe of this drive obeys; none for the list's records.
    OperationOwner* owner = nullptr;

    // Any of the recording flags 8 to 13.
    bool IsWriteCapable() const;
    // Any of the DVD flags 2 to 6 and 10 to 13.
    bool IsDvdCapable() const;
};

typedef std::vector<DeviceInfo> DeviceInfoList;

// Which records a list of this kind holds: 0 all, 1 recorders, 2 DVD
// drives, 3 DVD recorders; any other kind none.
bool IsDeviceOfKind(const DeviceInfo& device, int kind);

}  // namespace Cutlane
