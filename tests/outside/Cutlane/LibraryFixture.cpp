/*
 * Gives a test two recorder folders, a disc in the first and the loaded library. The environment
 * variable names both folders and each disc is a disc.ini in its folder, so a test changes the
 * medium by writing files. OpenDrive passes the fixture itself as the user pointer, and Collect
 * casts it back to file what the library reports into m_devices and m_events.
 */
#include "LibraryFixture.h"

#include <cstring>
#include <memory>

using namespace CutlaneLib;

void LibraryFixture::SetUp()
{
    CreateDirectoryA(RecorderFolder(0), nullptr);
    CreateDirectoryA(RecorderFolder(1), nullptr);
    // Set before the library loads, so the list is there even if it is read during loading.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0) + ";" + RecorderFolder(1));
    PutDisc(0, MEDIA_CD_RW, "blank", true, 737280000);
    m_module = LoadLibraryA(testsupport::ProgramFolder() + "Cutlane.dll");
    ASSERT_NE(nullptr, m_module);
}

void LibraryFixture::TearDown()
{
    // TearDown runs even when an assertion in SetUp failed, so the module may be null here.
    if (m_module != nullptr)
        FreeLibrary(m_module);
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
}

CString LibraryFixture::RecorderFolder(int index) const
{
    CString name;
    name.Format("recorder%d", index);
    return m_folder / name;
}

void LibraryFixture::PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity)
{
    const CString ini = RecorderFolder(index) + "\\disc.ini";
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=%d\r\nCapacity=%llu\r\n", mediaType, status,
                erasable ? 1 : 0, capacity);
    ASSERT_TRUE(testsupport::WriteFileBytes(ini, std::string(text.GetString())));
}

uint32_t LibraryFixture::OpenDrive(int index)
{
    uint32_t drive = 0;
    EXPECT_EQ(EN_SUCCESS, Ordinal<OpenFn>(ORD_OPEN)(&drive, m_errorText, sizeof(m_errorText), &m_systemError, &m_cdb,
                                                    Collect, this, 1, 0, index, 0, 0));
    return drive;
}

void LibraryFixture::CloseDrive(uint32_t& drive)
{
    EXPECT_EQ(EN_SUCCESS, Ordinal<CloseFn>(ORD_CLOSE)(&drive));
    EXPECT_EQ(0u, drive);
}

void CUTLANE_CALL LibraryFixture::Collect(int32_t code, void* user, void* p1, void* p2)
{
    auto* self = static_cast<LibraryFixture*>(user);
    if (code == EVENT_DEVICE_FOUND) {
        const auto* record = static_cast<const uint8_t*>(p1);
        // Copied byte by byte, so a test can look at the record after the callback has returned.
        self->m_devices.emplace_back(record, record + sizeof(DeviceFoundRecord));
        return;
    }
    Event event = {code, 0, 0};
    // For other codes p1 and p2 are not read, and both counts stay 0.
    if (code == EVENT_PROGRESS || code == EVENT_TRANSFER_PROGRESS) {
        event.total = *static_cast<const long long*>(p1);
        event.done = *static_cast<const long long*>(p2);
    }
    self->m_events.push_back(event);
}

int32_t LibraryFixture::RecordAudioCd(const CString& path)
{
    PutDisc(0, MEDIA_CD_R, "blank", false, 737280000);
    // Without this a disc.bin from an earlier recording could pass for the result of this one.
    DeleteFileA(RecorderFolder(0) + "\\disc.bin");
    auto table = std::make_unique<AudioTrackTable>();
    table->count = 1;
    strcpy(table->entries[0].path, path);
    uint32_t drive = OpenDrive(0);
    // The answer is kept until after the close, so a refused recording closes its drive too.
    const int32_t en = DRIVE_CALL(Ordinal<WriteAudioDiscAtOnceFn>(ORD_WRITE_AUDIO_DISC_AT_ONCE_PQ), drive, table.get(),
                                  0, 0, 0, 0, 1, 5);
    CloseDrive(drive);
    return en;
}
