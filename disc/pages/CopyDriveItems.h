// The copy page's drives as both the disc-copy engine and the device list
// know them: one item per engine device record, named by the device list's
// display text, and the capability bits that the engine reads from a record.
#pragma once

#include <afx.h>

#include "CutlaneDeviceInfo.h"
#include "Zelhorn.h"

#include <functional>
#include <vector>

struct CopyDriveItem
{
    CString name = "?";
    ZelhornLib::ZelhornDevice* owner = nullptr;  // the engine's record, not owned
};

// Sets the record's capability bits from the device's flags.
void WriteCapabilityBits(const Cutlane::DeviceInfo& device, ZelhornLib::ZelhornDevice& record);

class CopyDriveItems
{
public:
    // The device list's record of an address; false when it has none.
    using FindDevice = std::function<bool(const BYTE address[4], Cutlane::DeviceInfo& device)>;

    // Brings the items in step with the manager's records: each record the
    // device list knows updates the item of its display name, or a new one,
    // and gets its capability bits; items left without a record go.
    void Refresh(const ZelhornLib::ZelhornDeviceManager& manager, const FindDevice& findDevice);
    // The item of the name (exact comparison); else an item named noDevice without owner.
    CopyDriveItem Find(const CString& name, const CString& noDevice) const;

    const std::vector<CopyDriveItem>& Items() const { return m_items; }

private:
    std::vector<CopyDriveItem> m_items;
};
