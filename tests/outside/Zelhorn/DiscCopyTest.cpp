// Discs copied from one recorder to another through the image, a cancel
// from another thread in the middle of either step, and the refusals.
#include "EngineFixture.h"

#include "Cutlane.h"

#include <thread>

using namespace ZelhornLib;
using testsupport::FileExistsAt;
using testsupport::ReadFileBytes;

namespace {

CString DescriptionOf(const CString& image)
{
    // Cuts four characters, so it suits names that end in .xmd: temp.xmd becomes temp.xmf.
    return image.Left(image.GetLength() - 4) + ".xmf";
}

}  // namespace

class DiscCopy : public EngineFixture
{
};

TEST_F(DiscCopy, AnAudioCdIsCopiedByteForByte)
{
    PutAudioCd(0);
    PutDisc(1, CutlaneLib::MEDIA_CD_R, "blank", false, 737280000);
    // A blank CD-R offers both kinds of writing, while the blank DVD in the next test offers data
    // alone.
    EXPECT_EQ(WRITES_DATA | WRITES_AUDIO, m_engine.SupportedWritingMode(Device(1)));

    ASSERT_EQ(0, Dump(0, 1)) << m_engine.GetLastResult();
    EXPECT_EQ(100, m_engine.GetProgress());
    EXPECT_TRUE(ReadFileBytes(m_image) == ReadFileBytes(DiscFile(0, "disc.bin")));
    // The answer is the number of tracks: three for this audio CD, one for a data disc, and -1 for
    // an image that cannot be used.
    EXPECT_EQ(3, m_engine.GetImageInfoList(m_image));

    ASSERT_EQ(0, Record(0, 1)) << m_engine.GetLastResult();
    EXPECT_TRUE(ReadFileBytes(DiscFile(1, "disc.bin")) == ReadFileBytes(DiscFile(0, "disc.bin")));
    EXPECT_EQ(ReadFileBytes(DiscFile(0, "disc.cue")), ReadFileBytes(DiscFile(1, "disc.cue")));
    EXPECT_FALSE(FileExistsAt(DiscFile(1, "disc.iso")));
    EXPECT_EQ("complete", DiscStatus(1));
    // Once written, the same disc offers no writing mode at all.
    EXPECT_EQ(0, m_engine.SupportedWritingMode(Device(1)));
}

TEST_F(DiscCopy, ADataDiscIsCopiedByteForByte)
{
    // 1500 blocks of 2048 bytes make 3,072,000 bytes, far below the capacity of the target.
    PutDataDisc(0, 1500 * 2048);
    PutDisc(1, CutlaneLib::MEDIA_DVD_PLUS_R, "blank", false, 4700000000ull);
    EXPECT_EQ(WRITES_DATA, m_engine.SupportedWritingMode(Device(1)));

    ASSERT_EQ(0, Dump(0, 1)) << m_engine.GetLastResult();
    EXPECT_EQ(1, m_engine.GetImageInfoList(m_image));
    ASSERT_EQ(0, Record(0, 1)) << m_engine.GetLastResult();
    EXPECT_TRUE(ReadFileBytes(DiscFile(1, "disc.iso")) == ReadFileBytes(DiscFile(0, "disc.iso")));
    EXPECT_FALSE(FileExistsAt(DiscFile(1, "disc.bin")));
    EXPECT_EQ("complete", DiscStatus(1));
}

TEST_F(DiscCopy, OneDriveCopiesOntoTheBlankDiscPutInAfterReading)
{
    PutAudioCd(0);
    // Recorder 0 is both source and destination, so the image alone carries the content from one
    // disc to the next.
    ASSERT_EQ(0, Dump(0, 0));
    // Kept in memory because the source files are deleted below to make room for the blank disc.
    const std::string bin = ReadFileBytes(DiscFile(0, "disc.bin"));
    const std::string cue = ReadFileBytes(DiscFile(0, "disc.cue"));
    DeleteFileA(DiscFile(0, "disc.bin"));
    DeleteFileA(DiscFile(0, "disc.cue"));
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", false, 737280000);

    ASSERT_EQ(0, Record(0, 0)) << m_engine.GetLastResult();
    EXPECT_TRUE(ReadFileBytes(DiscFile(0, "disc.bin")) == bin);
    EXPECT_EQ(cue, ReadFileBytes(DiscFile(0, "disc.cue")));
}

TEST_F(DiscCopy, ACancelFromAnotherThreadLeavesNoImageAndTheTargetBlank)
{
    // Large enough that a throttled run is still going when the cancel arrives.
    PutDataDisc(0, 4 * 1024 * 1024);
    PutDisc(1, CutlaneLib::MEDIA_DVD_PLUS_R, "blank", false, 4700000000ull);
    // The order matters: the dump case expects no image afterwards, and the record case then makes
    // one, which the uncancelled record at the end of the test uses again.
    const struct
    {
        ZelhornOperationKind kind;
        void(ZELHORN_CALL* procedure)();
        CString product;  // nothing of it may be left
    } cases[] = {{OPERATION_DUMP, m_engine.DumpingProcedure, m_image},
                 {OPERATION_RECORD, m_engine.RecordingProcedure, DiscFile(1, "disc.iso")}};
    for (const auto& c : cases) {
        // Recording needs an image to read. It is dumped before the speed variable is set, so this
        // step is not slowed down.
        if (c.kind == OPERATION_RECORD) {
            ASSERT_EQ(0, Dump(0, 1));
        }
        // 4 MB at 2 MB/s: two seconds to cancel in.
        SetEnvironmentVariableA("BRAVIK_ZELHORN_SPEED", "2048");
        Prepare(c.kind, Device(0), Device(1));
        std::thread run(c.procedure);
        // Waits until some progress shows, so the cancel lands inside the copy and not before it.
        // The limit of 5000 rounds keeps a run that makes no progress from hanging the test.
        for (int waited = 0; waited < 5000 && m_engine.GetProgress() == 0; ++waited)
            Sleep(1);
        // The same entry point has two uses: called during a run it cancels, called after the run
        // it closes. Hence the second call below, once the thread has been joined.
        m_engine.ToggleCancelClose();
        run.join();
        // A value strictly between 0 and 100 shows that the run was stopped partway, neither
        // refused at the start nor finished.
        const int progress = m_engine.GetProgress();
        EXPECT_GT(progress, 0);
        EXPECT_LT(progress, 100);
        m_engine.ToggleCancelClose();
        EXPECT_EQ(1, m_engine.GetFailedCount());
        EXPECT_EQ(RESULT_CANCELLED, m_engine.GetLastResult());
        // Neither the finished name nor the .part name may remain, so a half-written file cannot
        // be taken for a whole one.
        EXPECT_FALSE(FileExistsAt(c.product));
        EXPECT_FALSE(FileExistsAt(c.product + ".part"));
        // Holds for both kinds: a dump does not touch the target, and a cancelled record has to
        // leave it blank.
        EXPECT_EQ("blank", DiscStatus(1));
        SetEnvironmentVariableA("BRAVIK_ZELHORN_SPEED", nullptr);
    }
    EXPECT_FALSE(FileExistsAt(DescriptionOf(m_image) + ".part"));
    // The next operation is not cancelled.
    EXPECT_EQ(0, Record(0, 1)) << m_engine.GetLastResult();
    EXPECT_EQ("complete", DiscStatus(1));
}

TEST_F(DiscCopy, RefusedOperationsTellWhyAndChangeNothing)
{
    // Each row breaks one condition. In the record rows the source is the audio CD of 75 + 226 +
    // 10 = 311 sectors, so a capacity of 310 blocks is short by exactly one.
    const struct
    {
        const char* what;
        bool dump;
        int sourceMedia;  // 0: no disc, -1: a blank one, else an audio CD
        int targetMedia;  // 0: no disc
        const char* targetStatus;
        unsigned long long targetCapacity;
        ZelhornResult result;
    } cases[] = {
        {"no disc to read", true, 0, CutlaneLib::MEDIA_CD_R, "blank", 737280000, RESULT_NO_DISC},
        {"a blank disc to read", true, -1, CutlaneLib::MEDIA_CD_R, "blank", 737280000, RESULT_EMPTY_DISC},
        {"no disc to write", false, CutlaneLib::MEDIA_CD_R, 0, "", 0, RESULT_NO_DISC},
        {"a written disc", false, CutlaneLib::MEDIA_CD_R, CutlaneLib::MEDIA_CD_R, "complete", 737280000,
         RESULT_NOT_BLANK},
        {"an appendable disc", false, CutlaneLib::MEDIA_CD_R, CutlaneLib::MEDIA_CD_R, "appendable", 737280000,
         RESULT_NOT_BLANK},
        // 311 sectors of audio take 311 blocks.
        {"a disc too small", false, CutlaneLib::MEDIA_CD_R, CutlaneLib::MEDIA_CD_R, "blank", 310 * 2048,
         RESULT_TOO_SMALL},
        {"an audio CD onto a DVD", false, CutlaneLib::MEDIA_CD_R, CutlaneLib::MEDIA_DVD_PLUS_R, "blank", 4700000000ull,
         RESULT_WRONG_MEDIUM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both recorders are emptied first, since a disc or a product left by the previous row
        // would change the answer of this one.
        for (const char* name : {"disc.ini", "disc.bin", "disc.cue", "disc.iso"}) {
            DeleteFileA(DiscFile(0, name));
            DeleteFileA(DiscFile(1, name));
        }
        DeleteFileA(m_image);
        // Only 0 and -1 are told apart; another value stands for the audio CD, whatever the number
        // is.
        if (c.sourceMedia == -1)
            PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", false, 737280000);
        else if (c.sourceMedia != 0)
            PutAudioCd(0);
        if (c.targetMedia != 0)
            PutDisc(1, c.targetMedia, c.targetStatus, false, c.targetCapacity);
        // This dump must succeed even though the target is one that recording refuses: a dump does
        // not mind the state of its destination.
        if (!c.dump) {
            ASSERT_EQ(0, Dump(0, 1));
        }

        EXPECT_EQ(1, c.dump ? Dump(0, 1) : Record(0, 1));
        EXPECT_EQ(c.result, m_engine.GetLastResult());
        // A refused dump leaves no image, and a refused record keeps the one it was given.
        EXPECT_EQ(!c.dump, FileExistsAt(m_image));
        EXPECT_FALSE(FileExistsAt(DiscFile(1, "disc.bin")));
        EXPECT_FALSE(FileExistsAt(DiscFile(1, "disc.bin.part")));
        // In the row without a target disc there is no disc.ini, so DiscStatus falls back to the
        // empty text that the row expects.
        EXPECT_EQ(c.targetStatus, DiscStatus(1));
    }
}

TEST_F(DiscCopy, AnImageThatIsMissingCutOrUndescribedIsNotWritten)
{
    PutAudioCd(0);
    PutDisc(1, CutlaneLib::MEDIA_CD_R, "blank", false, 737280000);
    const CString description = DescriptionOf(m_image);
    const struct
    {
        const char* what;
        const char* removed;    // null: none
        const char* truncated;  // null: none
        // Bytes kept from the front: 2352 is one sector of the 311 in the image, and 20 is the
        // 17-byte heading line of the description plus three more.
        size_t keep;
    } cases[] = {
        {"no image", "xmd", nullptr, 0},
        {"no description", "xmf", nullptr, 0},
        {"a cut image", nullptr, "xmd", 2352},
        {"a cut description", nullptr, "xmf", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the image and its description anew, which repairs the damage of the previous row.
        ASSERT_EQ(0, Dump(0, 1));
        const auto fileOf = [&](const char* kind) { return CString(kind) == "xmd" ? m_image : description; };
        if (c.removed != nullptr)
            DeleteFileA(fileOf(c.removed));
        if (c.truncated != nullptr) {
            ASSERT_TRUE(
                testsupport::WriteFileBytes(fileOf(c.truncated), ReadFileBytes(fileOf(c.truncated)).substr(0, c.keep)));
        }
        // Reading the track count and recording must agree: what the first reports as -1 the
        // second refuses.
        EXPECT_EQ(-1, m_engine.GetImageInfoList(m_image));
        EXPECT_EQ(1, Record(0, 1));
        EXPECT_EQ(RESULT_NO_IMAGE, m_engine.GetLastResult());
        EXPECT_FALSE(FileExistsAt(DiscFile(1, "disc.bin")));
        EXPECT_EQ("blank", DiscStatus(1));
    }
}

TEST_F(DiscCopy, AProcedureNeedsAPreparedOperationWithTheEnginesDevices)
{
    // With a readable disc in place, the refusals below cannot come from an empty drive.
    PutAudioCd(0);
    m_engine.DumpingProcedure();
    EXPECT_EQ(1, m_engine.GetFailedCount());
    EXPECT_EQ(RESULT_NOT_PREPARED, m_engine.GetLastResult());

    ZelhornDevice stranger = {};
    // A record that is not in the manager's list is refused in the same way as a null source.
    Prepare(OPERATION_DUMP, &stranger, Device(1));
    m_engine.DumpingProcedure();
    EXPECT_EQ(RESULT_NO_DEVICE, m_engine.GetLastResult());
    Prepare(OPERATION_DUMP, nullptr, Device(1));
    m_engine.DumpingProcedure();
    EXPECT_EQ(RESULT_NO_DEVICE, m_engine.GetLastResult());
    // A finished operation does not run twice.
    m_engine.DumpingProcedure();
    // The refused run above used up its preparation, so running again needs a new Prepare.
    EXPECT_EQ(RESULT_NOT_PREPARED, m_engine.GetLastResult());
    EXPECT_FALSE(FileExistsAt(m_image));
}

TEST_F(DiscCopy, TheDescriptionSitsBesideTheImageWhateverItsName)
{
    PutDataDisc(0, 8 * 2048);
    // The suffix .xmd is replaced whatever its case, and another suffix is kept with .xmf added
    // after it.
    const struct
    {
        const char* image;
        const char* description;
    } cases[] = {{"copy.xmd", "copy.xmf"}, {"COPY2.XMD", "COPY2.xmf"}, {"copy3.img", "copy3.img.xmf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // Prepare hands m_image to the engine, so changing it here redirects the next dump.
        m_image = m_folder / c.image;
        ASSERT_EQ(0, Dump(0, 1));
        EXPECT_TRUE(ReadFileBytes(m_image) == ReadFileBytes(DiscFile(0, "disc.iso")));
        // Position 0 means that the description begins with this heading; finding it further on
        // would fail.
        EXPECT_EQ(0u, ReadFileBytes(m_folder / c.description).find("ZELHORN IMAGE 1\r\n"));
    }
}
