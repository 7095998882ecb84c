/*
 * Gives each test a freshly loaded engine and virtual recorders that are plain folders. SetUp
 * makes the folders, names them in an environment variable, loads the library and binds its
 * functions; TearDown undoes this. A disc is a set of files in a recorder's folder: disc.ini holds
 * its state, and the content lies beside it as disc.bin with disc.cue, or as disc.iso. Dump and
 * Record run one operation each through Prepare, and both work on the image path in m_image, which
 * links reading to writing.
 */
#include "EngineFixture.h"

#include "Cutlane.h"
#include "support/IsoImageCheck.h"

using namespace ZelhornLib;

void EngineFixture::SetUp()
{
    CString recorders;
    for (int i = 0; i < kRecorders; ++i) {
        CreateDirectoryA(RecorderFolder(i), nullptr);
        // The list is separated by semicolons and ends with one, which the engine has to accept.
        recorders += RecorderFolder(i) + ";";
    }
    // Set before the library is loaded and the manager created, so that the recorders can be found
    // there.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", recorders);
    m_image = m_folder / "temp.xmd";
    m_module = LoadLibraryA(testsupport::ProgramFolder() + "Zelhorn.dll");
    ASSERT_NE(nullptr, m_module);
    // Bound in the program's order; the last two are the engine's own additions.
#define BIND(name)                                                                                                     \
    m_engine.name = reinterpret_cast<decltype(m_engine.name)>(GetProcAddress(m_module, #name));                        \
    ASSERT_NE(nullptr, m_engine.name) << #name;
    // Each function has its own pointer type, so a macro does the cast and the check. A missing
    // export ends SetUp at once and is named in the failure.
    BIND(InitDeviceManager)
    BIND(DeleteDeviceManager)
    BIND(InitOperateDialog)
    BIND(DeleteOperateDialog)
    BIND(RescanDevices)
    BIND(RecordingProcedure)
    BIND(DumpingProcedure)
    BIND(GetDeviceName)
    BIND(SupportedWritingMode)
    BIND(GetImageInfoList)
    BIND(GetFailedCount)
    BIND(ToggleCancelClose)
    BIND(BringToTop)
    BIND(SetResource)
    BIND(GetLastResult)
    BIND(GetProgress)
#undef BIND
    m_engine.SetResource(GetModuleHandleA(nullptr));
    m_manager = m_engine.InitDeviceManager();
    ASSERT_NE(nullptr, m_manager);
}

void EngineFixture::TearDown()
{
    // TearDown also runs when SetUp stopped early, possibly with no library loaded. The engine's
    // own cleanup has to come before FreeLibrary, since its code is gone afterwards.
    if (m_module != nullptr) {
        m_engine.DeleteOperateDialog();
        m_engine.DeleteDeviceManager();
        FreeLibrary(m_module);
    }
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
    SetEnvironmentVariableA("BRAVIK_ZELHORN_SPEED", nullptr);
}

CString EngineFixture::RecorderFolder(int index) const
{
    CString name;
    name.Format("recorder%d", index);
    return m_folder / name;
}

void EngineFixture::PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity)
{
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=%d\r\nCapacity=%llu\r\n", mediaType, status,
                erasable ? 1 : 0, capacity);
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.ini"), std::string(text.GetString())));
}

std::string EngineFixture::DiscStatus(int index) const
{
    char status[32] = {};
    // A missing file or key yields the empty default, so a recorder without a disc has an empty
    // status.
    GetPrivateProfileStringA("Disc", "Status", "", status, sizeof(status), DiscFile(index, "disc.ini"));
    return status;
}

void EngineFixture::PutAudioCd(int index)
{
    PutDisc(index, CutlaneLib::MEDIA_CD_R, "complete", false, 737280000);
    // 311 sectors of 2352 bytes make 731,472 bytes. The cue below must agree: at 75 sectors a
    // second, 00:01:00 is sector 75 and 00:04:01 is 4 * 75 + 1 = 301, which leaves 10 sectors for
    // track 3. The pregaps are not stored in the binary.
    ASSERT_TRUE(
        testsupport::WriteFileBytes(DiscFile(index, "disc.bin"), testsupport::PatternBytes((75 + 226 + 10) * 2352, 7)));
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.cue"),
                                            "FILE \"disc.bin\" BINARY\r\n"
                                            "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                            "  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:01:00\r\n"
                                            "  TRACK 03 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:04:01\r\n"));
}

void EngineFixture::PutDataDisc(int index, size_t bytes)
{
    PutDisc(index, CutlaneLib::MEDIA_DVD_PLUS_R, "complete", false, 4700000000ull);
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.iso"), testsupport::PatternBytes(bytes, 3)));
}

ZelhornDevice* EngineFixture::Device(int index) const
{
    const ZelhornDeviceList* list = m_manager->list;
    // Null for an index beyond the list, for instance after a rescan has shortened it.
    return index < list->count ? list->devices[index] : nullptr;
}

void EngineFixture::Prepare(ZelhornOperationKind kind, ZelhornDevice* source, ZelhornDevice* destination)
{
    ZelhornOperation operation = {{1, 0, 0, 0, 1, 1, 0, 1, 1, 0}};
    operation.operation = kind;
    operation.one = 1;
    operation.source = source;
    operation.destination = destination;
    // Points into m_image's own buffer, while the record itself is a local that ends with this
    // method, before a procedure runs.
    operation.imagePath = m_image.GetString();
    operation.colour1 = 0xFFFFFF;
    for (uint32_t& colour : operation.colours)
        colour = 0xFF00FF;
    operation.five = 5;
    m_engine.InitOperateDialog(&operation);
}

int EngineFixture::Dump(int source, int destination)
{
    Prepare(OPERATION_DUMP, Device(source), Device(destination));
    m_engine.DumpingProcedure();
    // Closes the finished operation; the procedure has already returned, so this does not cancel
    // it.
    m_engine.ToggleCancelClose();
    const int failed = m_engine.GetFailedCount();
    // Follows a successful dump only; Record has no such step.
    if (failed == 0)
        m_engine.BringToTop();
    return failed;
}

int EngineFixture::Record(int source, int destination)
{
    Prepare(OPERATION_RECORD, Device(source), Device(destination));
    m_engine.RecordingProcedure();
    m_engine.ToggleCancelClose();
    return m_engine.GetFailedCount();
}
