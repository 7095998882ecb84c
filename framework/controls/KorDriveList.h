// The optical drives as the drive choosers read them: the application's
// device list, unless a test put a list of its own in its place.
#pragma once

#include <afxwin.h>

#include "CutlaneDevices.h"

class IKorDriveList
{
public:
    // The records of the kind (0 all, 1 recorders, ...), in list order.
    virtual void GetDevices(Cutlane::DeviceInfoList& devices, int kind) = 0;
    // The drive text of the device with the address; empty when none.
    virtual CString GetDriveOfDevice(const BYTE address[4]) = 0;

protected:
    ~IKorDriveList() = default;
};

// The list the choosers read now.
IKorDriveList& KorDriveList();

// Puts another list in place of the current one while it lives.
class KorScopedDriveList
{
public:
    explicit KorScopedDriveList(IKorDriveList& list);
    ~KorScopedDriveList();
    KorScopedDriveList(const KorScopedDriveList&) = delete;
    KorScopedDriveList& operator=(const KorScopedDriveList&) = delete;

private:
    IKorDriveList* m_pPrevious;
};

// A device address as one number, the first byte in the highest 8 bits;
// 0xFFFFFFFF (FF FF FF FF) is no device.
const DWORD KOR_NO_DEVICE = 0xFFFFFFFF;
DWORD KorPackDeviceAddress(const BYTE address[4]);
void KorUnpackDeviceAddress(DWORD packed, BYTE address[4]);

// Appends the devices of the kind to the combo box: each device's name with
// its address as item data. Answers how many were added.
int KorAddDevices(CComboBox& combo, int kind);
