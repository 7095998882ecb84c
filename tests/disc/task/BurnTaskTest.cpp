// The burn task writing data discs and audio CDs: a folder tree read back
// with xorriso, three WAV tracks as cue/bin, the choice of the write mode,
// the refusals before anything is written, the wait for a disc and a cancel
// from another thread.
#include "TaskFixture.h"

#include "Cutlane.h"
#include "KORVersionResource.h"
#include "support/CdAudioCheck.h"
#include "support/IsoImageCheck.h"
#include "support/NativeTool.h"
#include "support/WaveFile.h"

#include <thread>

using namespace CutlaneLib;
using testsupport::CueTrack;
using testsupport::FileExistsAt;
using testsupport::ParseCueSheet;

namespace {

// Reports are compared as text with a digit in front. In the expected lists 1 goes with ordinary
// steps, 2 with the depth warning and 3 with refusals, so a message at another level fails the
// comparison too.
const char* const kDiscAtOnceRaw = "1:Using 'DiscAtOnce' mode for writing. (RawPW)";
const char* const kDiscAtOncePQ = "1:Using 'DiscAtOnce' mode for writing. (PQ)";
const char* const kSessionAtOnce = "1:Using 'SessionAtOnce' mode for writing.";
const char* const kTrackAtOnce = "1:Using 'TrackAtOnce' mode for writing.";
const char* const kClosing = "1:Closing Session...";

// The helpers fill a task's tree before the run and compare the written image after it. Their
// ASSERT checks leave only the helper itself, so after a failure there the test still goes on to
// its next line.
class BurnTask : public TaskFixture
{
protected:
    // "compilation": nested folders, a long name, 300 KB, and a branch of
    // nine folder levels.
    CString MakeSource()
    {
        const CString source = testsupport::MakeCompilationFolder(m_folder.Path());
        // The compilation folder is the first level and level8 the ninth, one more than the 8 in
        // the expected warning. CreateDirectoryA makes just one level per call, so the path has to
        // grow from the outside in.
        CString deep = source;
        for (int level = 1; level <= 8; ++level) {
            deep.AppendFormat("\\level%d", level);
            CreateDirectoryA(deep, nullptr);
        }
        EXPECT_TRUE(testsupport::WriteFileBytes(deep + "\\deepest.txt", "nine levels down\n"));
        return source;
    }

    void AddFolder(TaskBurnCreatedTree* pTask, const CString& source)
    {
        // Create comes before the first AddItem. The folder goes in under the fixed name
        // compilation, which ExpectImageHolds looks for in the extracted image.
        ASSERT_TRUE(pTask->m_Tree.Create()) << pTask->m_Tree.GetErrorText();
        ASSERT_TRUE(pTask->m_Tree.AddItem(source, "compilation", nullptr)) << pTask->m_Tree.GetErrorText();
    }

    // WAV files of the frame counts at the tree's top level.
    void AddTracks(TaskBurnCreatedTree* pTask, const std::vector<unsigned>& frames)
    {
        ASSERT_TRUE(pTask->m_Tree.Create()) << pTask->m_Tree.GetErrorText();
        for (size_t i = 0; i < frames.size(); ++i) {
            CString name;
            name.Format("track%02u.wav", static_cast<unsigned>(i + 1));
            ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / name, testsupport::MakeWaveFile(2, 44100, frames[i])));
            ASSERT_TRUE(pTask->m_Tree.AddItem(m_folder / name, name, nullptr)) << pTask->m_Tree.GetErrorText();
        }
        pTask->m_bAudioCD = true;
        pTask->m_nTrackCount = static_cast<int32_t>(frames.size());
    }

    void ExpectImageHolds(const CString& image, const CString& source)
    {
        const CString extracted = m_folder / "extracted";
        // Wrapped because a fatal failure inside the called function returns only from there, and
        // the comparison below would then run on a missing or partial folder.
        ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(image, extracted));
        testsupport::ExpectSameTree(source, extracted + "\\compilation");
    }
};

}  // namespace

TEST_F(BurnTask, AFolderTreeBecomesADataDiscWithTheDepthWarning)
{
    const CString source = MakeSource();
    TaskBurnCreatedTree* pTask = NewTask(0);
    AddFolder(pTask, source);
    pTask->m_sVolumeLabel = "Holiday";
    pTask->m_nWriteSpeed = 2822;
    pTask->m_bEject = true;

    ASSERT_EQ(0, Run(pTask)) << ::testing::PrintToString(Lines(pTask));
    // The whole report is compared, so order and completeness count: the depth warning comes
    // before the drive is tested, and no closing line appears in this mode.
    const std::vector<std::string> expected = {
        "1:CUTLANE VIRTUAL RW 0 1.00 (3-" + std::string(KorGetProductVersion()) + ")",
        "2:Tree level exceeded allowed 8.",
        "1:Testing unit ready...",
        "1:BUP (Buffer Underrun Protection) Enabled: Yes, Supported: Yes.",
        "1:Sending OPC was successful",
        "1:Writing to CD/DVD...",
        kDiscAtOnceRaw,
        "1:Ejecting the disc...",
    };
    EXPECT_EQ(expected, Lines(pTask));
    EXPECT_TRUE(m_manager.questions.empty());
    EXPECT_EQ("complete", DiscStatus(0));
    ExpectImageHolds(DiscFile(0, "disc.iso"), source);
}

TEST_F(BurnTask, ThreeWaveFilesBecomeAnAudioCdWithTheirLengths)
{
    // A CD sector of 2352 bytes holds 588 stereo frames of 16 bits, so the tracks take 75, 151 and
    // 10 sectors. The second has 88217 frames, which is 150 full sectors and 17 frames that need
    // one more.
    const std::vector<unsigned> frames = {44100, 44100 * 2 + 17, 588 * 10};
    TaskBurnCreatedTree* pTask = NewTask(0);
    AddTracks(pTask, frames);
    pTask->m_nPregap = 2;

    ASSERT_EQ(0, Run(pTask)) << ::testing::PrintToString(Lines(pTask));
    EXPECT_TRUE(HasLine(pTask, kSessionAtOnce));
    const std::vector<CueTrack> tracks = ParseCueSheet(testsupport::ReadFileBytes(DiscFile(0, "disc.cue")));
    ASSERT_EQ(3u, tracks.size());
    const size_t binSectors = testsupport::ReadFileBytes(DiscFile(0, "disc.bin")).size() / 2352;
    for (size_t i = 0; i < 3; ++i) {
        // A track ends where the next one starts, and the last one at the end of the bin file. The
        // difference has to match the audio data alone, rounded up, so the pregap is not part of
        // these positions.
        const unsigned end = i + 1 < 3 ? tracks[i + 1].start : static_cast<unsigned>(binSectors);
        EXPECT_EQ((testsupport::WaveDataSize(2, frames[i]) + 2351) / 2352, end - tracks[i].start) << "track " << i;
        // Two seconds at 75 sectors a second make 150; the first track is expected to show 0
        // instead.
        EXPECT_EQ(i == 0 ? 0u : 150u, tracks[i].pregap) << "track " << i;
    }
    EXPECT_EQ("complete", DiscStatus(0));
}

TEST_F(BurnTask, TheWriteModeFollowsTheDiscTheDriveAndThePregap)
{
    // Without the raw flag, as in 1110, disc at once goes from RawPW to PQ. An audio CD with a
    // pregap or with a single track uses session at once, and with only the first flag set track
    // at once. Data on a CD passes over session at once: 1100 gives track at once. Data on a DVD
    // or BD gets track at once even with all flags set, and an audio task refuses the DVD.
    const struct
    {
        bool audio;
        const char* modes;  // packet, session at once, disc at once PQ, raw P-W
        int pregap;
        int tracks;
        int mediaType;
        const char* modeLine;
        bool closed;  // "Closing Session..." reported
        int state;
        const char* status;    // of the disc afterwards
        // Compared only for audio rows that succeed with more than one track. A request for three
        // seconds gives 225 in session at once, but 150 in track at once.
        unsigned trackPregap;  // frames before the second track
    } cases[] = {
        {true, "1111", 0, 3, MEDIA_CD_R, kDiscAtOnceRaw, false, 0, "complete", 0},
        {true, "1110", 0, 3, MEDIA_CD_R, kDiscAtOncePQ, false, 0, "complete", 0},
        {true, "1111", 3, 3, MEDIA_CD_R, kSessionAtOnce, false, 0, "complete", 225},
        {true, "1111", 0, 1, MEDIA_CD_R, kSessionAtOnce, false, 0, "complete", 0},
        {true, "1000", 0, 1, MEDIA_CD_RW, kTrackAtOnce, true, 0, "complete", 0},
        {true, "1000", 3, 3, MEDIA_CD_R, kTrackAtOnce, true, 0, "complete", 150},
        {true, "1111", 2, 3, MEDIA_DVD_RW, "3:Wrong disc type!", false, E_FAIL, "blank", 0},
        {false, "1111", 2, 0, MEDIA_CD_R, kDiscAtOnceRaw, false, 0, "complete", 0},
        {false, "1110", 2, 0, MEDIA_CD_R, kDiscAtOncePQ, false, 0, "complete", 0},
        {false, "1100", 2, 0, MEDIA_CD_R, kTrackAtOnce, true, 0, "complete", 0},
        {false, "1111", 2, 0, MEDIA_DVD_R, kTrackAtOnce, true, 0, "complete", 0},
        {false, "1111", 2, 0, MEDIA_BD_R, kTrackAtOnce, false, 0, "appendable", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n << " modes " << c.modes << " media " << c.mediaType);
        // Emptied for each row, so that a disc.bin or disc.cue from an earlier row cannot satisfy
        // or spoil the file checks below.
        testsupport::RemoveTree(RecorderFolder(0));
        CreateDirectoryA(RecorderFolder(0), nullptr);
        PutDisc(0, c.mediaType, "blank", false, std::string("[Drive]\r\nWriteModes=") + c.modes + "\r\n");
        ScriptedManager manager;
        auto* pTask = new TaskBurnCreatedTree;
        pTask->m_nDeviceAddress = 0x01000000;
        pTask->m_bEject = false;
        pTask->m_nPregap = c.pregap;
        ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "", ""));
        if (c.audio) {
            std::vector<unsigned> frames(static_cast<size_t>(c.tracks), 44100 / 2);
            AddTracks(pTask, frames);
        } else {
            // The folder outlives the row. From the second data row on CreateDirectoryA fails
            // because it is already there, so its result is not checked.
            CString source = m_folder / "data";
            CreateDirectoryA(source, nullptr);
            ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\file.txt", "data\n"));
            AddFolder(pTask, source);
        }
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(S_OK, manager.WaitForCompletion(60000));
        EXPECT_EQ(c.state, pTask->GetState()) << ::testing::PrintToString(Lines(pTask));
        EXPECT_TRUE(HasLine(pTask, c.modeLine)) << ::testing::PrintToString(Lines(pTask));
        EXPECT_EQ(c.closed, HasLine(pTask, kClosing));
        EXPECT_EQ(c.status, DiscStatus(0));
        if (c.audio && c.state == 0) {
            const std::vector<CueTrack> tracks = ParseCueSheet(testsupport::ReadFileBytes(DiscFile(0, "disc.cue")));
            ASSERT_EQ(static_cast<size_t>(c.tracks), tracks.size());
            if (c.tracks > 1) {
                EXPECT_EQ(c.trackPregap, tracks[1].pregap);
            }
        }
        if (c.state != 0) {
            EXPECT_FALSE(FileExistsAt(DiscFile(0, "disc.bin")));
        }
        ++n;
    }
}

TEST_F(BurnTask, CompilationsThatCannotBeWrittenAreRefusedBeforeTheDriveIsTouched)
{
    // 100 files are one more than the limit. The row with -1 skips Create altogether and must give
    // the same message as a tree that was created but left empty.
    const struct
    {
        bool audio;
        int files;  // top-level files; -1: no tree at all
        const char* line;
    } cases[] = {
        {true, 100, "3:Too many audio tracks: an audio CD holds at most 99."},
        {true, 0, "3:Nothing to record: the compilation is empty."},
        {false, 0, "3:Nothing to record: the compilation is empty."},
        {false, -1, "3:Nothing to record: the compilation is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "audio " << c.audio << " files " << c.files);
        // The disc is written and erasable, so a task that got as far as preparing it would have
        // to ask before erasing. No question and an unchanged status show that the refusal came
        // first.
        PutDisc(0, MEDIA_CD_RW, "complete", true);
        ScriptedManager manager;
        auto* pTask = new TaskBurnCreatedTree;
        pTask->m_nDeviceAddress = 0x01000000;
        // m_nTrackCount is not set here, unlike in AddTracks. The audio rows with 100 files and
        // with none differ only in the tree, so the limit is judged from the tree's contents.
        pTask->m_bAudioCD = c.audio;
        ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "", ""));
        if (c.files >= 0) {
            ASSERT_TRUE(pTask->m_Tree.Create());
            const std::string wave = testsupport::MakeWaveFile(2, 44100, 588);
            for (int i = 0; i < c.files; ++i) {
                CString name;
                name.Format("t%03d.wav", i);
                ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / name, wave));
                ASSERT_TRUE(pTask->m_Tree.AddItem(m_folder / name, name, nullptr));
            }
        }
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(S_OK, manager.WaitForCompletion(60000));
        EXPECT_EQ(E_FAIL, pTask->GetState());
        const std::vector<std::string> lines = Lines(pTask);
        ASSERT_EQ(2u, lines.size()) << ::testing::PrintToString(lines);
        EXPECT_EQ(c.line, lines[1]);
        EXPECT_TRUE(manager.questions.empty());  // not even the erase question
        EXPECT_EQ("complete", DiscStatus(0));
    }
}

TEST_F(BurnTask, TheWaitForADiscOffersCancelEachTime)
{
    const std::string insert = "Please insert an empty disk into this device: CUTLANE VIRTUAL RW 1 1.00";
    {
        // Two retries without a disc, then Cancel.
        TaskBurnCreatedTree* pTask = NewTask(1);
        CString source = m_folder / "data";
        CreateDirectoryA(source, nullptr);
        ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\file.txt", "data\n"));
        AddFolder(pTask, source);
        // OK makes the task look for a disc again and, finding none, ask again: two OKs and a
        // Cancel make three questions.
        m_manager.answers = {{IDOK, nullptr}, {IDOK, nullptr}, {IDCANCEL, nullptr}};
        EXPECT_EQ(KOR::TaskCancelled, Run(pTask));
        ASSERT_EQ(3u, m_manager.questions.size());
        for (const Question& q : m_manager.questions) {
            EXPECT_EQ(insert, q.text);
            // MB_TYPEMASK keeps the button bits and drops the icon, which this test leaves open.
            EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), q.type & MB_TYPEMASK);
        }
        EXPECT_FALSE(HasLine(pTask, "1:Writing to CD/DVD..."));
    }
    {
        // The disc arrives while the question is open.
        ScriptedManager manager;
        auto* pTask = new TaskBurnCreatedTree;
        pTask->m_nDeviceAddress = 0x01000100;
        pTask->m_bEject = false;
        ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "", ""));
        // The data folder was made in the block above, so this block cannot run without it.
        AddFolder(pTask, m_folder / "data");
        // The action puts the disc in before the answer is given, so the look that follows this
        // first OK finds it and no second question comes.
        manager.answers = {{IDOK, [this] { PutDisc(1, MEDIA_CD_R, "blank", false); }}};
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(S_OK, manager.WaitForCompletion(60000));
        EXPECT_EQ(0, pTask->GetState()) << ::testing::PrintToString(Lines(pTask));
        EXPECT_EQ(1u, manager.questions.size());
        EXPECT_TRUE(FileExistsAt(DiscFile(1, "disc.iso")));
    }
}

TEST_F(BurnTask, ACancelFromAnotherThreadInTheMiddleLeavesNoImage)
{
    TaskBurnCreatedTree* pTask = NewTask(0);
    AddFolder(pTask, MakeSource());
    // A failure code to begin with, so that the check for S_OK below also fails if the progress
    // callback never ran.
    HRESULT cancelResult = E_UNEXPECTED;
    // The callback joins the other thread, so Cancel has to return while the burn is still held up
    // inside this very callback. A Cancel that waited for the task to finish would deadlock here.
    m_manager.onFirstProgress = [&] { std::thread([&] { cancelResult = m_manager.Cancel(); }).join(); };

    EXPECT_EQ(KOR::TaskCancelled, Run(pTask));
    EXPECT_EQ(S_OK, cancelResult);  // the drive was inside the library
    const std::vector<std::string> lines = Lines(pTask);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("3:", lines.back().substr(0, 2)) << lines.back();
    EXPECT_FALSE(FileExistsAt(DiscFile(0, "disc.iso")));
    EXPECT_FALSE(FileExistsAt(DiscFile(0, "disc.iso.part")));
    EXPECT_EQ("blank", DiscStatus(0));
}

TEST_F(BurnTask, TheDriveIsReportedEvenWithAnEmptyIdentification)
{
    PutDisc(0, MEDIA_CD_R, "blank", false, "[Drive]\r\nVendor=\r\nProduct=\r\nRevision=\r\n");
    TaskBurnCreatedTree* pTask = NewTask(0);
    CString source = m_folder / "data";
    CreateDirectoryA(source, nullptr);
    ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\file.txt", "data\n"));
    AddFolder(pTask, source);

    ASSERT_EQ(0, Run(pTask)) << ::testing::PrintToString(Lines(pTask));
    EXPECT_EQ("1: (2-" + std::string(KorGetProductVersion()) + ")", Lines(pTask).front());
}

TEST_F(BurnTask, AMissingWriterIsNotReady)
{
    auto* pTask = new TaskBurnCreatedTree;
    // AddTask accepts an address without a recorder. The failure shows up only in the run, as a
    // single line with no drive line before it.
    pTask->m_nDeviceAddress = 0x01000700;  // no recorder there
    ASSERT_EQ(S_OK, m_manager.AddTask(pTask, 100, "", ""));
    EXPECT_EQ(E_FAIL, Run(pTask));
    EXPECT_EQ(std::vector<std::string>{"3:Unit is not ready!"}, Lines(pTask));
}

// Progress of the library's events, without a division by a total of 0.
class ProgressRecord : public KOR::ReportingObject
{
public:
    void OnProgress(double current, double) override { values.push_back(current); }
    std::vector<double> values;
};

TEST(BurnTaskProgress, EventsBecomePercentsAndAnEmptyTotalIsSkipped)
{
    TaskBurnCreatedTree task;
    ProgressRecord record;
    ASSERT_EQ(S_OK, task.AddObserver(&record));
    // 25 of 200 becomes 12.5 and 3 of 4 becomes 75, so both entry points report on the same scale.
    // The third call must add no value at all, not even a 0.
    task.OnProgress(25, 200);
    task.OnTransferProgress(3, 4);
    task.OnProgress(5, 0);
    EXPECT_EQ((std::vector<double>{12.5, 75.0}), record.values);
}
