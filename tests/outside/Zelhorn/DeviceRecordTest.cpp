// The device manager's records as the program reads and writes them.
#include "EngineFixture.h"

#include "Cutlane.h"

#include <cstring>

using namespace ZelhornLib;
using testsupport::FileExistsAt;

namespace {

// The list through the manager's pointer at its architecture's offset.
const ZelhornDeviceList* ListAtItsOffset(const ZelhornDeviceManager* manager)
{
    // The list pointer sits at byte 144 where pointers take 8 bytes and at byte 140 where they
    // take 4. Reading raw bytes checks the layout without relying on the struct's own member, and
    // memcpy keeps the read free of alignment and aliasing trouble.
    const size_t offset = sizeof(void*) == 8 ? 144 : 140;
    const ZelhornDeviceList* list = nullptr;
    memcpy(&list, reinterpret_cast<const uint8_t*>(manager) + offset, sizeof(list));
    return list;
}

}  // namespace

class DeviceRecords : public EngineFixture
{
};

TEST_F(DeviceRecords, EveryRecorderHasARecordWithItsAddressAndName)
{
    const ZelhornDeviceList* list = ListAtItsOffset(m_manager);
    ASSERT_EQ(kRecorders, list->count);
    for (int i = 0; i < kRecorders; ++i) {
        const uint8_t* record = reinterpret_cast<const uint8_t*>(list->devices[i]);
        // Only the third byte follows the recorder's index, so recorder 2 must show 1, 0, 2, 0 at
        // byte 8 of its record.
        const uint8_t address[4] = {1, 0, static_cast<uint8_t>(i), 0};
        EXPECT_EQ(0, memcmp(address, record + 8, 4)) << i;
        char name[255] = {};
        m_engine.GetDeviceName(list->devices[i], 1, 1, name);
        EXPECT_EQ("CUTLANE VIRTUAL RW " + std::to_string(i), std::string(name));
    }
    // A zeroed record that is not in the list. The buffer starts with text, so an empty name
    // proves that the call wrote to it.
    ZelhornDevice stranger = {};
    char name[255] = "unchanged";
    m_engine.GetDeviceName(&stranger, 1, 1, name);
    EXPECT_STREQ("", name);
    // Asking again returns the manager that SetUp already holds, not a second one.
    EXPECT_EQ(m_manager, m_engine.InitDeviceManager());
}

TEST_F(DeviceRecords, ARescanKeepsTheRecordsOfRecordersThatStay)
{
    ZelhornDevice* second = Device(1);
    // Marks left in the record: one that was rebuilt in the same place would lose them.
    second->capabilities1[0] = 0x1B;
    second->capabilities2[1] = 0xC3;
    // Recorder 0 drops out, so the record of recorder 1 has to move from index 1 to index 0 while
    // its pointer stays the same.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(1) + ";" + RecorderFolder(2));
    m_engine.RescanDevices();

    ASSERT_EQ(2, m_manager->list->count);
    EXPECT_EQ(second, m_manager->list->devices[0]);
    EXPECT_EQ(0x1B, second->capabilities1[0]);
    EXPECT_EQ(0xC3, second->capabilities2[1]);
    // The recorder's address follows its place in the list.
    EXPECT_EQ(0, second->address[2]);
    EXPECT_EQ(1, m_manager->list->devices[1]->address[2]);
}

TEST_F(DeviceRecords, TheRecordsEraseOperationBlanksOnlyARewritableDisc)
{
    const struct
    {
        bool erasable;
        int32_t answer;
        const char* status;
    } cases[] = {{true, 1, "blank"}, {false, 0, "complete"}};
    for (const auto& c : cases) {
        PutAudioCd(0);
        // Replaces the disc.ini that PutAudioCd wrote and leaves its cue and binary in place; in
        // the other order the CD-RW settings would be overwritten.
        PutDisc(0, CutlaneLib::MEDIA_CD_RW, "complete", c.erasable, 737280000);
        ZelhornDevice* device = Device(0);
        EXPECT_EQ(c.answer, device->operations->Erase(device, 1, 1));
        EXPECT_EQ(c.status, DiscStatus(0));
        // The files must be gone exactly when the disc was erasable.
        EXPECT_EQ(!c.erasable, FileExistsAt(DiscFile(0, "disc.bin")));
        EXPECT_EQ(!c.erasable, FileExistsAt(DiscFile(0, "disc.cue")));
    }
    // A drive without a disc has nothing to erase.
    EXPECT_EQ(0, Device(1)->operations->Erase(Device(1), 1, 1));
}
