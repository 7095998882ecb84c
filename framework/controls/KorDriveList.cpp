/*
 * Sends device queries through one replaceable pointer and stores device addresses as combo box
 * item data. KorAddDevices asks whichever list is current at the time of the call.
 */
#include "KorDriveList.h"

namespace {

class ApplicationDriveList : public IKorDriveList
{
public:
    void GetDevices(Cutlane::DeviceInfoList& devices, int kind) override
    {
        Cutlane::g_Devices.GetDevices(devices, kind);
    }
    CString GetDriveOfDevice(const BYTE address[4]) override { return Cutlane::g_Devices.GetDriveOfDevice(address); }
};

ApplicationDriveList g_applicationList;
IKorDriveList* g_pCurrentList = &g_applicationList;

}  // namespace

IKorDriveList& KorDriveList()
{
    return *g_pCurrentList;
}

// Scopes may nest but must end in reverse order, since each puts back the pointer it found; the
// list must outlive its scope.
KorScopedDriveList::KorScopedDriveList(IKorDriveList& list) : m_pPrevious(g_pCurrentList)
{
    g_pCurrentList = &list;
}

KorScopedDriveList::~KorScopedDriveList()
{
    g_pCurrentList = m_pPrevious;
}

DWORD KorPackDeviceAddress(const BYTE address[4])
{
    // The bytes 1, 2, 3, 4 become 0x01020304; KorUnpackDeviceAddress reverses this with shifts of
    // 24, 16, 8 and 0.
    return (static_cast<DWORD>(address[0]) << 24) | (static_cast<DWORD>(address[1]) << 16) |
           (static_cast<DWORD>(address[2]) << 8) | address[3];
}

void KorUnpackDeviceAddress(DWORD packed, BYTE address[4])
{
    for (int i = 0; i < 4; ++i)
        address[i] = static_cast<BYTE>(packed >> (24 - 8 * i));
}

int KorAddDevices(CComboBox& combo, int kind)
{
    Cutlane::DeviceInfoList devices;
    KorDriveList().GetDevices(devices, kind);
    // The address is stored at the index AddString returns, which in a sorted combo box need not
    // be the last.
    for (const Cutlane::DeviceInfo& device : devices)
        combo.SetItemData(combo.AddString(device.displayName), KorPackDeviceAddress(device.address));
    return static_cast<int>(devices.size());
}
