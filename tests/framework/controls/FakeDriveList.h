// A device list that the test fills, put in place of the application's for
// the drive choosers while it lives.
#pragma once

#include "KorDriveList.h"

class FakeDriveList : public IKorDriveList
{
public:
    FakeDriveList() : m_scope(*this) {}

    // A recorder (CD-R and DVD writing) or a DVD reader.
    void Add(BYTE port, BYTE target, LPCSTR name, LPCSTR drive, bool recorder)
    {
        Cutlane::DeviceInfo device;
        const BYTE address[4] = {port, 0, target, 0};
        memcpy(device.address, address, sizeof(address));
        device.displayName = name;
        device.drive = drive;
        device.capabilities[2] = true;
        device.capabilities[8] = recorder;
        device.capabilities[10] = recorder;
        records.push_back(device);
    }

    void GetDevices(Cutlane::DeviceInfoList& devices, int kind) override
    {
        ++requests;
        devices.clear();
        for (const Cutlane::DeviceInfo& device : records) {
            if (Cutlane::IsDeviceOfKind(device, kind))
                devices.push_back(device);
        }
    }
    CString GetDriveOfDevice(const BYTE address[4]) override
    {
        for (const Cutlane::DeviceInfo& device : records) {
            if (memcmp(device.address, address, sizeof(device.address)) == 0)
                return device.drive;
        }
        return CString();
    }

    Cutlane::DeviceInfoList records;
    int requests = 0;

private:
    KorScopedDriveList m_scope;
};
