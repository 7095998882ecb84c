#include "CopyDriveItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

using ZelhornLib::ZelhornDevice;

namespace {

// The four capability bytes of a record.
std::array<BYTE, 4> CapabilityBytes(const ZelhornDevice& record)
{
    return {record.capabilities1[0], record.capabilities1[1], record.capabilities2[0], record.capabilities2[1]};
}

// Only the target varies; it is the byte by which the lookup in Engine finds a name.
ZelhornDevice Record(BYTE target)
{
    ZelhornDevice record = {};
    record.address[0] = 1;
    record.address[2] = target;
    return record;
}

// Engine records and the device list's names by target.
struct Engine
{
    // The list points into the member vector, not into the argument, so the array stays valid
    // after the call. The records themselves belong to the caller.
    void Set(std::vector<ZelhornDevice*> records)
    {
        pointers = std::move(records);
        list.devices = pointers.data();
        list.count = static_cast<int32_t>(pointers.size());
        manager.list = &list;
    }
    // The function refers to this Engine and its names, so the Engine must outlive it.
    CopyDriveItems::FindDevice Lookup()
    {
        return [this](const BYTE address[4], Cutlane::DeviceInfo& device) {
            const auto known = names.find(address[2]);
            if (known == names.end())
                return false;
            device.displayName = known->second;
            // Flag 8 becomes bit 0x01 of capabilities1[1], which lets a test see whether a record
            // was written to.
            device.capabilities[8] = true;
            return true;
        };
    }

    std::vector<ZelhornDevice*> pointers;
    ZelhornLib::ZelhornDeviceList list = {};
    ZelhornLib::ZelhornDeviceManager manager = {};
    std::map<BYTE, CString> names;
};

}  // namespace

TEST(CopyDriveItems, EachFlagSetsItsBitsInTheRecord)
{
    const struct
    {
        int flag;
        std::array<BYTE, 4> bytes;  // 334, 335, 356, 357
    } cases[] = {
        {0, {0x01, 0, 0x01, 0}}, {1, {0x02, 0, 0x02, 0}}, {2, {0x08, 0, 0, 0x01}},  {3, {0x10, 0, 0, 0x06}},
        {4, {0x20, 0, 0, 0x08}}, {5, {0, 0, 0, 0}},       {6, {0, 0, 0, 0}},        {7, {0, 0, 0, 0}},
        {8, {0, 0x01, 0x04, 0}}, {9, {0, 0x02, 0x08, 0}}, {10, {0, 0x10, 0, 0x30}}, {11, {0, 0x20, 0, 0x80}},
        {12, {0, 0, 0, 0x40}},   {13, {0, 0, 0, 0}},      {14, {0, 0, 0, 0}},       {15, {0, 0, 0, 0}},
    };
    // Each case starts from a zeroed record with one flag on, so a stray bit from another flag
    // would show. Flags with four zeros have no bits in these bytes.
    for (const auto& c : cases) {
        Cutlane::DeviceInfo device;
        device.capabilities[c.flag] = true;
        ZelhornDevice record = {};
        WriteCapabilityBits(device, record);
        EXPECT_EQ(c.bytes, CapabilityBytes(record)) << "flag " << c.flag;
    }
}

TEST(CopyDriveItems, FlagsThatAreOffClearTheirBitsAndLeaveTheOthers)
{
    ZelhornDevice record = {};
    std::fill(std::begin(record.capabilities1), std::end(record.capabilities1), 0xFF);
    std::fill(std::begin(record.capabilities2), std::end(record.capabilities2), 0xFF);
    WriteCapabilityBits(Cutlane::DeviceInfo(), record);
    // What remains are the bits no flag owns. In the first byte the flags own 0x01, 0x02, 0x08,
    // 0x10 and 0x20, together 0x3B, and 0xFF without 0x3B is 0xC4.
    EXPECT_EQ((std::array<BYTE, 4>{0xC4, 0xCC, 0xF0, 0x00}), CapabilityBytes(record));
}

TEST(CopyDriveItems, ItemsFollowTheEnginesRecordsThatTheDeviceListKnows)
{
    ZelhornDevice first = Record(0), second = Record(1), unknown = Record(7);
    Engine engine;
    engine.names = {{0, "(E:) CUTLANE VIRTUAL RW 0"}, {1, "(F:) CUTLANE VIRTUAL RW 1"}};
    // The unknown record stands between the known ones, so skipping it must not end the walk or
    // shift the owners.
    engine.Set({&first, &unknown, &second});
    CopyDriveItems items;
    items.Refresh(engine.manager, engine.Lookup());
    ASSERT_EQ(2u, items.Items().size());
    EXPECT_EQ(&first, items.Find("(E:) CUTLANE VIRTUAL RW 0", "No device").owner);
    EXPECT_EQ(&second, items.Find("(F:) CUTLANE VIRTUAL RW 1", "No device").owner);
    EXPECT_EQ(0x01, second.capabilities1[1]);
    EXPECT_EQ(0, unknown.capabilities1[1]);

    // A record the engine replaced keeps its item; a record that went takes its item along.
    ZelhornDevice renewed = Record(1);
    // Same address as the second record but another object: the item must point to the new one.
    engine.Set({&renewed});
    items.Refresh(engine.manager, engine.Lookup());
    ASSERT_EQ(1u, items.Items().size());
    EXPECT_EQ(&renewed, items.Find("(F:) CUTLANE VIRTUAL RW 1", "No device").owner);

    const CopyDriveItem missing = items.Find("(E:) CUTLANE VIRTUAL RW 0", "No device");
    EXPECT_EQ(CString("No device"), missing.name);
    EXPECT_EQ(nullptr, missing.owner);
    // Names are compared exactly.
    EXPECT_EQ(nullptr, items.Find("(f:) cutlane virtual rw 1", "No device").owner);
}
