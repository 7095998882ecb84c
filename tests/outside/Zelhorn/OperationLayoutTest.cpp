// The operation record as the program fills it: by byte offsets, pointers as
// wide as the architecture's.
#include "EngineFixture.h"

#include "Cutlane.h"

#include <cstring>

using namespace ZelhornLib;

// Checked at compile time, so a changed member stops the build before a test can run. The two
// sizes differ by 16 bytes: wider pointers and their alignment move the later members, such as the
// image path from 52 to 64.
static_assert(sizeof(ZelhornOperation) == (sizeof(void*) == 8 ? 96 : 80));
static_assert(offsetof(ZelhornOperation, operation) == 36);
static_assert(offsetof(ZelhornOperation, source) == 40);
static_assert(offsetof(ZelhornOperation, destination) == (sizeof(void*) == 8 ? 48 : 44));
static_assert(offsetof(ZelhornOperation, mode) == (sizeof(void*) == 8 ? 58 : 50));
static_assert(offsetof(ZelhornOperation, imagePath) == (sizeof(void*) == 8 ? 64 : 52));
static_assert(offsetof(ZelhornOperation, five) == (sizeof(void*) == 8 ? 92 : 76));
static_assert(offsetof(ZelhornDevice, address) == 8);
static_assert(offsetof(ZelhornDeviceManager, list) == (sizeof(void*) == 8 ? 144 : 140));

// Does the work of Prepare without the struct's member names, so a wrong offset shows in a real
// copy.
class OperationLayout : public EngineFixture
{
protected:
    // The block written field by field at the offsets of this architecture.
    void PrepareByOffsets(uint8_t kind, ZelhornDevice* source, ZelhornDevice* destination)
    {
        constexpr bool wide = sizeof(void*) == 8;
        // Aligned for the pointers inside, because the engine receives these bytes as a
        // ZelhornOperation. What is not listed starts as zero.
        alignas(8) uint8_t block[sizeof(ZelhornOperation)] = {1, 0, 0, 0, 1, 1, 0, 1, 1, 0};
        // The type of the value decides how many bytes are written, hence the explicit types
        // below: a plain 1 would cover four bytes and spill into the neighbours.
        const auto put = [&](size_t offset, auto value) { memcpy(block + offset, &value, sizeof(value)); };
        put(36, kind);
        put(37, uint8_t{1});
        put(40, source);
        put(wide ? 48 : 44, destination);
        // The mode is 2 here, while Prepare leaves it at zero.
        put(wide ? 58 : 50, uint16_t{2});
        put(wide ? 64 : 52, m_image.GetString());
        put(wide ? 72 : 56, uint32_t{0xFFFFFF});
        // Four colours of four bytes fill 76 to 91, or 60 to 75 with narrow pointers, right up to
        // the last field.
        for (size_t i = 0; i < 4; ++i)
            put((wide ? 76 : 60) + 4 * i, uint32_t{0xFF00FF});
        put(wide ? 92 : 76, int32_t{5});
        m_engine.InitOperateDialog(reinterpret_cast<const ZelhornOperation*>(block));
    }
};

TEST_F(OperationLayout, ABlockFilledByOffsetsCopiesTheDisc)
{
    PutDataDisc(0, 16 * 2048);
    PutDisc(1, CutlaneLib::MEDIA_CD_R, "blank", false, 737280000);
    PrepareByOffsets(OPERATION_DUMP, Device(0), Device(1));
    m_engine.DumpingProcedure();
    m_engine.ToggleCancelClose();
    // Must hold before the second half, which records the image made here.
    ASSERT_EQ(0, m_engine.GetFailedCount()) << m_engine.GetLastResult();
    PrepareByOffsets(OPERATION_RECORD, Device(0), Device(1));
    m_engine.RecordingProcedure();
    m_engine.ToggleCancelClose();
    ASSERT_EQ(0, m_engine.GetFailedCount()) << m_engine.GetLastResult();
    EXPECT_TRUE(testsupport::ReadFileBytes(DiscFile(1, "disc.iso")) ==
                testsupport::ReadFileBytes(DiscFile(0, "disc.iso")));
}
