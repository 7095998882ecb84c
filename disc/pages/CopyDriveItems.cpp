/*
 * Ties the engine's device records to the device list's names and flags. Refresh walks the
 * engine's records, looks each one up by address through the callback, files it under its display
 * name and has WriteCapabilityBits copy the flags into the record. Find then turns a name chosen
 * on the page back into a record. The items hold plain pointers into the engine's list, so they
 * have to be refreshed after each rescan.
 */
#include "CopyDriveItems.h"

#include <algorithm>

using ZelhornLib::ZelhornDevice;

namespace {

// Record byte, bit, and the capability flag whose value the bit takes.
constexpr struct
{
    size_t offset;
    int bit;
    int flag;
} kCapabilityBits[] = {
    {334, 0, 0},  {334, 1, 1},  {334, 3, 2}, {334, 4, 3},  {334, 5, 4},  {335, 0, 8},  {335, 1, 9},
    {335, 4, 10}, {335, 5, 11}, {356, 0, 0}, {356, 1, 1},  {356, 2, 8},  {356, 3, 9},  {357, 0, 2},
    {357, 1, 3},  {357, 2, 3},  {357, 3, 4}, {357, 4, 10}, {357, 5, 10}, {357, 6, 12}, {357, 7, 11},
};

}  // namespace

void WriteCapabilityBits(const Cutlane::DeviceInfo& device, ZelhornDevice& record)
{
    auto* bytes = reinterpret_cast<BYTE*>(&record);
    for (const auto& entry : kCapabilityBits) {
        // For {335, 4, 10} the mask is 0x10: flag 10 sets that bit of byte 335 or clears it with
        // 0xEF. Bits not in the table, such as bit 2 of byte 334, keep their value.
        const BYTE mask = static_cast<BYTE>(1u << entry.bit);
        if (device.capabilities[entry.flag])
            bytes[entry.offset] |= mask;
        else
            bytes[entry.offset] &= static_cast<BYTE>(~mask);
    }
}

void CopyDriveItems::Refresh(const ZelhornLib::ZelhornDeviceManager& manager, const FindDevice& findDevice)
{
    // Dropping the old pointers first marks every item as unclaimed; those still null after the
    // loop are erased. A null list therefore empties the items.
    for (CopyDriveItem& item : m_items)
        item.owner = nullptr;
    const ZelhornLib::ZelhornDeviceList* list = manager.list;
    for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
        ZelhornDevice* record = list->devices[i];
        Cutlane::DeviceInfo device;
        if (record == nullptr || !findDevice(record->address, device))
            continue;
        // Known items keep their place and new ones go to the end. Records with the same display
        // name share one item, which ends up pointing to the last of them.
        auto item = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const CopyDriveItem& known) { return known.name == device.displayName; });
        if (item == m_items.end()) {
            m_items.push_back(CopyDriveItem{device.displayName, nullptr});
            // push_back may move the vector's storage, so the iterator is taken anew.
            item = m_items.end() - 1;
        }
        item->owner = record;
        WriteCapabilityBits(device, *record);
    }
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(), [](const CopyDriveItem& item) { return item.owner == nullptr; }),
        m_items.end());
}

CopyDriveItem CopyDriveItems::Find(const CString& name, const CString& noDevice) const
{
    for (const CopyDriveItem& item : m_items) {
        if (item.name == name)
            return item;
    }
    return CopyDriveItem{noDevice, nullptr};
}
