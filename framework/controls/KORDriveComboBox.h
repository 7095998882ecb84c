// A combo box of the optical drives in the device list (all drives or
// recorders only), refilled on every device change; the chosen drive is
// remembered in the profile section "MRU".
#pragma once

#include <afxwin.h>

#include "KorDeviceChangeObserver.h"

class CKORDriveComboBox : public CComboBox, public DeviceChangeObserver
{
    DECLARE_DYNAMIC(CKORDriveComboBox)
public:
    // Listens to the application's device-change window while it lives.
    CKORDriveComboBox();
    ~CKORDriveComboBox() override;
    CKORDriveComboBox(const CKORDriveComboBox&) = delete;
    CKORDriveComboBox& operator=(const CKORDriveComboBox&) = delete;

    // Lists the devices of the kind with their addresses as item data and
    // selects the remembered one, else the first; answers the number of devices.
    int FillDrives();
    // The address of the selected drive; KOR_NO_DEVICE without a selection.
    DWORD GetSelectedDevice() const;

    // Refills the list on changed device nodes, arrivals and removals once the window exists.
    void OnDeviceChange(WPARAM wParam, LPARAM lParam) override;

    int m_nDeviceKind = 0;      // 0 all drives, 1 recorders
    int m_nDialogNumber = 134;  // the key of the remembered drive: dialog number,
    int m_nSubNumber = 0;       // sub number and the control id

protected:
    // Remembers the chosen drive; the parent is told too.
    afx_msg BOOL OnSelChange();

    DECLARE_MESSAGE_MAP()
};
