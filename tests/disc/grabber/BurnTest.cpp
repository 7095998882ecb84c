// Discs written through the drive wrapper and the file tree: a data disc of
// a folder tree read back with xorriso, the tree's image as an ISO file, an
// audio CD of three WAV files, erasing, and a cancel from another thread.
#include "RecorderFixture.h"

#include "CutlaneBurnerGrabber.h"
#include "CutlaneFileTree.h"
#include "CutlaneTasks.h"
#include "support/IsoImageCheck.h"
#include "support/NativeTool.h"
#include "support/WaveFile.h"

#include <memory>
#include <thread>

using Cutlane::BurnerGrabber;
using Cutlane::FileTree;
using namespace CutlaneLib;
using testsupport::FileExistsAt;

namespace {

// Keeps the report texts and the first progress argument in arrival order, so that a test can
// compare the whole sequence. The vectors grow until a test clears them.
class ImageReports : public KOR::ReportingObject
{
public:
    void OnReport(const KOR::ReportEntry& entry) override { texts.push_back(entry.text.GetString()); }
    void OnProgress(double current, double) override { progress.push_back(current); }

    std::vector<std::string> texts;
    std::vector<double> progress;
};

class DiscBurn : public RecorderFixture
{
protected:
    // The folder "compilation": a nested folder, a long name and 300 KB.
    CString MakeSource()
    {
        const CString source = testsupport::MakeCompilationFolder(m_folder.Path());
        return source;
    }

    // Adds the source under the name "compilation", which is the folder ExpectImageHolds looks for
    // inside the extracted image. The tree has to be created before items and volume names go in.
    void MakeTree(FileTree& tree, const CString& source)
    {
        ASSERT_TRUE(tree.Create()) << tree.GetErrorText();
        ASSERT_TRUE(tree.AddItem(source, "compilation", nullptr)) << tree.GetErrorText();
        ASSERT_TRUE(tree.SetVolume(tree.GetDepth(), "Holiday", "Bravik", "Bravik")) << tree.GetErrorText();
    }

    // Extracts an ISO image with xorriso and compares it with the source folder.
    void ExpectImageHolds(const CString& image, const CString& source)
    {
        const CString extracted = m_folder / "extracted";
        // A fatal failure inside a helper returns from that helper alone. The wrapper stops here
        // as well, so that a failed extraction is not followed by a misleading tree comparison.
        ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(image, extracted));
        testsupport::ExpectSameTree(source, extracted + "\\compilation");
    }
};

TEST_F(DiscBurn, AFolderTreeBecomesADataDisc)
{
    const CString source = MakeSource();
    FileTree tree(nullptr, nullptr);
    MakeTree(tree, source);

    // The tree is walked as added.
    const FileTree::Item root = tree.GetRoot();
    const FileTree::Item top = tree.GetFirstChild(root.first);
    ASSERT_NE(0u, top.first);
    EXPECT_EQ(&tree, top.second);
    CString path, name, discPath;
    ASSERT_TRUE(tree.GetItemInfo(top.first, path, name, discPath));
    EXPECT_STREQ("compilation", name);
    EXPECT_STREQ("\\compilation", discPath);
    // The root has one child, so asking for its next sibling gives handle 0. The tree also leaves
    // code 2 behind, the same code a lookup in an uncreated tree gives further down.
    EXPECT_EQ(0u, tree.GetNext(root.first, top.first).first);
    EXPECT_EQ(2, tree.GetErrorCode());

    BurnerGrabber grabber;
    ASSERT_TRUE(grabber.Open(kRecorder0, 0, false));
    ASSERT_TRUE(grabber.WriteTrackAtOnce(&tree, false)) << grabber.FormatLastError().GetString();
    // The status is read after the session is closed, because the check below expects a finished
    // disc and not one still open for tracks.
    ASSERT_TRUE(grabber.CloseSession()) << grabber.FormatLastError().GetString();
    DiscInformation disc = {};
    ASSERT_TRUE(grabber.GetDiscInformation(&disc));
    EXPECT_EQ(DISC_COMPLETE, disc.bytes[DiscInformation::STATUS]);
    // The virtual recorder leaves what was burned as disc.iso in its own folder, so the disc can
    // be compared like an ordinary image file.
    ExpectImageHolds(DiscFile(0, "disc.iso"), source);
}

TEST_F(DiscBurn, TheTreesImageIsWrittenInChunksIntoAnIsoFile)
{
    const CString source = MakeSource();
    FileTree tree(nullptr, nullptr);
    MakeTree(tree, source);
    ImageReports reports;
    ASSERT_EQ(S_OK, tree.AddObserver(&reports));

    // The capital extension is deliberate input: WriteImage has to accept it regardless of case.
    const CString image = m_folder / "copy.ISO";
    ASSERT_EQ(S_OK, tree.WriteImage(image, "Holiday", "Bravik"));
    const int64_t size = tree.GetImageSize();
    // More than four full chunks are required, so that there are at least five progress reports
    // and the first one is not also the final 100.
    ASSERT_GT(size, 4 * 65536);
    EXPECT_EQ(size, static_cast<int64_t>(testsupport::ReadFileBytes(image).size()));
    EXPECT_EQ(std::vector<std::string>{"Writing image " + std::string(image) + "..."}, reports.texts);
    // Rounds up to whole chunks of 64 KB: 300000 bytes give (300000 + 65535) / 65536 = 5, the last
    // chunk being a short one.
    const size_t chunks = static_cast<size_t>((size + 65535) / 65536);
    ASSERT_EQ(chunks, reports.progress.size());  // before each chunk but the first, then 100
    // The first report comes when one chunk is written, so it is one chunk's share of the size. An
    // image of 327680 bytes would report 20 here.
    EXPECT_DOUBLE_EQ(100.0 * 65536 / static_cast<double>(size), reports.progress[0]);
    EXPECT_DOUBLE_EQ(100.0, reports.progress.back());
    ExpectImageHolds(image, source);

    // Whole extensions only.
    const struct
    {
        // "image.isox" would pass a search for ".iso" anywhere in the name, and "folder.iso\image"
        // has the extension on the folder, not on the file. Both have to be refused.
        const char* path;
        HRESULT result;
        const char* report;
    } refused[] = {
        {"", E_INVALIDARG, "No file selected!"},
        {"image.bin", E_INVALIDARG, "Wrong type of file!"},
        {"image.isox", E_INVALIDARG, "Wrong type of file!"},
        {"folder.iso\\image", E_INVALIDARG, "Wrong type of file!"},
    };
    for (const auto& c : refused) {
        reports.texts.clear();
        // An empty path is passed on as it is. Joined to the test folder it would become a
        // non-empty path and would no longer reach the "No file selected!" answer.
        const CString path = *c.path != '\0' ? m_folder / c.path : CString();
        EXPECT_EQ(c.result, tree.WriteImage(path, "Holiday", "Bravik")) << c.path;
        EXPECT_EQ(std::vector<std::string>{c.report}, reports.texts) << c.path;
    }
    reports.texts.clear();
    // The extension is valid here, so the call gets past the name checks and fails on opening the
    // file, with the system's error turned into an HRESULT.
    const CString missingFolder = m_folder / "missing\\image.iso";
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), tree.WriteImage(missingFolder, "Holiday", "Bravik"));
    EXPECT_EQ(std::vector<std::string>{"'" + std::string(missingFolder) + "' cannot be opened!"}, reports.texts);

    // This tree never had Create called, so even a plausible handle such as 1 finds nothing.
    FileTree empty(nullptr, nullptr);
    CString texts[3];
    EXPECT_FALSE(empty.GetItemInfo(1, texts[0], texts[1], texts[2]));
    EXPECT_EQ(2, empty.GetErrorCode());
}

// Asks its owner to cancel at the first progress report.
class CancelAtFirstProgress : public KOR::ReportingObject
{
public:
    explicit CancelAtFirstProgress(Cutlane::OperationOwner& owner) : m_owner(owner) {}
    // Sets the flag without calling into the tree, so the write has to notice the request by
    // itself between two chunks.
    void OnProgress(double, double) override { m_owner.cancelRequested = true; }

private:
    Cutlane::OperationOwner& m_owner;
};

TEST_F(DiscBurn, ACancelBetweenChunksLeavesThePartialImage)
{
    Cutlane::OperationOwner owner;
    // The tree receives the owner's address and reads the cancel flag through it, so the owner is
    // declared first and outlives the tree.
    FileTree tree(nullptr, &owner);
    MakeTree(tree, MakeSource());
    CancelAtFirstProgress canceller(owner);
    ASSERT_EQ(S_OK, tree.AddObserver(&canceller));
    const CString image = m_folder / "partial.iso";
    EXPECT_EQ(Cutlane::kImageWriteCancelled, tree.WriteImage(image, "Holiday", "Bravik"));
    // The first progress report comes after chunk one and before chunk two. The cancel raised in
    // it therefore leaves exactly 65536 bytes, and the file is kept.
    EXPECT_EQ(65536u, testsupport::ReadFileBytes(image).size());
    // The cancelled path also has to take the tree out of the owner, or a later cancel would reach
    // a tree that is no longer writing.
    EXPECT_EQ(nullptr, owner.activeTree.load());
}

TEST_F(DiscBurn, ThreeWaveFilesBecomeAnAudioCd)
{
    // An audio sector holds 588 stereo frames. The first and third lengths are whole sectors (75
    // and 10), while 88217 frames are 150 sectors and 17 frames over, which covers a partly filled
    // last sector.
    const unsigned frames[] = {44100, 44100 * 2 + 17, 588 * 10};
    auto list = std::make_unique<SaoTrackList>();
    *list = SaoTrackList();
    BurnerGrabber grabber;
    for (int i = 0; i < 3; ++i) {
        CString path;
        path.Format("%s\\track%d.wav", m_folder.Path().GetString(), i);
        ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(2, 44100, frames[i])))
            << path.GetString();
        EXPECT_EQ(testsupport::WaveDataSize(2, frames[i]), grabber.GetWAVSize(path));  // no open drive needed
        list->tracks[i].kind = 1;
        // The first track gets no pregap, the later ones 150 sectors, which is two seconds at 75
        // sectors a second.
        list->tracks[i].pregapFrames = i == 0 ? 0 : 150;
        strcpy(list->tracks[i].path, path);
    }
    list->count = 3;
    // A file that cannot be read has size 0, which is how a caller tells it from a usable track.
    EXPECT_EQ(0u, grabber.GetWAVSize(m_folder / "missing.wav"));

    ASSERT_TRUE(grabber.Open(kRecorder0, 0, false));
    // The refusal has to come from the count itself, as the three tracks are valid. The same list
    // is then written with its count restored, so the refused call must leave both list and drive
    // usable.
    list->count = 100;  // more than a list holds
    EXPECT_FALSE(grabber.WriteAudioSessionAtOnce(list.get()));
    EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, grabber.GetErrorCode());
    list->count = 3;
    ASSERT_TRUE(grabber.WriteAudioSessionAtOnce(list.get())) << grabber.FormatLastError().GetString();
    // Looking for track 03 and for the absence of track 04 pins the number of tracks without
    // depending on the rest of the cue sheet.
    const std::string cue = testsupport::ReadFileBytes(DiscFile(0, "disc.cue"));
    EXPECT_NE(std::string::npos, cue.find("TRACK 03 AUDIO")) << cue;
    EXPECT_EQ(std::string::npos, cue.find("TRACK 04")) << cue;
    DiscInformation disc = {};
    ASSERT_TRUE(grabber.GetDiscInformation(&disc));
    EXPECT_EQ(DISC_COMPLETE, disc.bytes[DiscInformation::STATUS]);

    // Erasing blanks the disc again.
    ASSERT_TRUE(grabber.Erase(ERASE_QUICK)) << grabber.FormatLastError().GetString();
    ASSERT_TRUE(grabber.GetDiscInformation(&disc));
    EXPECT_EQ(DISC_BLANK, disc.bytes[DiscInformation::STATUS]);
    EXPECT_FALSE(FileExistsAt(DiscFile(0, "disc.bin")));
}

// A disc task that writes its tree disc-at-once and, at the first progress,
// cancels itself from another thread as the user-interface thread would.
class WriteTask : public Cutlane::CutlaneTask
{
public:
    // The owner belongs to the base class and so exists before the two members that take its
    // address. Sharing one owner lets Cancel find whichever of them is active.
    WriteTask() : m_grabber(&m_owner), m_tree(this, &m_owner) {}

    int Execute() override { return m_grabber.WriteDiscAtOncePQ(&m_tree, false) ? 0 : 1; }
    void OnProgress(int64_t, int64_t) override
    {
        // The callback waits for the cancelling thread, so the write stands still until Cancel has
        // returned and m_cancelResult is set before Execute ends. Cancel must therefore not wait
        // for the write to finish, or both would hang. The counter keeps later reports from
        // starting another thread.
        if (m_nProgress++ == 0)
            std::thread([this] { m_cancelResult = Cancel(); }).join();
    }

    BurnerGrabber m_grabber;
    FileTree m_tree;
    int m_nProgress = 0;
    // Starts with a value that the test does not accept, so a cancel that never ran is not taken
    // for a success.
    HRESULT m_cancelResult = E_UNEXPECTED;
    Cutlane::OperationOwner& Owner() { return m_owner; }
};

TEST_F(DiscBurn, ACancelFromAnotherThreadAbortsTheWriteAndLeavesNoImage)
{
    WriteTask task;
    MakeTree(task.m_tree, MakeSource());
    ASSERT_TRUE(task.m_grabber.Open(kRecorder0, 0, false));
    // Registers the task with the drive, so that the progress of the write can reach OnProgress
    // and trigger the cancel.
    ASSERT_EQ(S_OK, task.m_grabber.AddListener(&task));
    EXPECT_EQ(S_FALSE, task.Cancel());  // nothing inside the library yet
    // The write must start without a pending request, and the flag found set afterwards must come
    // from the cancel made during the write.
    task.Owner().cancelRequested = false;

    EXPECT_EQ(1, task.Execute());
    EXPECT_EQ(S_OK, task.m_cancelResult);
    EXPECT_TRUE(task.Owner().cancelRequested);
    // This code tells a user's cancel from a drive error. Both make Execute return 1.
    EXPECT_EQ(EN_USER_EXCEPTION, task.m_grabber.GetErrorCode());
    EXPECT_FALSE(FileExistsAt(DiscFile(0, "disc.iso")));
    EXPECT_EQ(nullptr, task.Owner().activeGrabber.load());
    task.m_grabber.RemoveListener(&task);
}

TEST_F(DiscBurn, ACancelReachesAnActiveTree)
{
    WriteTask task;
    // A tree without a library tree cannot be aborted.
    task.Owner().activeTree = &task.m_tree;
    // The tree is entered in the owner by hand, without a running write, so that Cancel goes to
    // the tree alone. Its failure shows in the result and in the tree's own error code.
    EXPECT_EQ(E_FAIL, task.Cancel());
    EXPECT_EQ(2, task.m_tree.GetErrorCode());
    // A tree with one is.
    ASSERT_TRUE(task.m_tree.Create());
    EXPECT_EQ(S_OK, task.Cancel());
    task.Owner().activeTree = nullptr;
}

}  // namespace
