// Erasing: the task's erase-only runs and the erase before a burn with
// their estimates, the shared drive's questions before an erase, the test
// for an empty disc and the holders of a shared drive.
#include "TaskFixture.h"

#include "Cutlane.h"
#include "CutlaneBurnerGrabberEx.h"
#include "KORVersionResource.h"

using namespace CutlaneLib;
using testsupport::FileExistsAt;

namespace {

// The same recorder as the tasks' address 0x01000000, written byte by byte with the highest first.
constexpr BYTE kRecorder0[4] = {1, 0, 0, 0};
constexpr int kCancelled = Cutlane::kEraseCancelled;

}  // namespace

TEST(EraseEstimate, SecondsByMediumModeAndSpeed)
{
    // A quick erase of medium 3 is a flat 120 seconds. A full one adds 665600 divided by the
    // speed: at 1411 that is 471, together 591. A speed of 0 gives 0 in both modes, without the
    // flat part. Medium 6 takes 947 in either mode, and 2 and 17 give 0 although a speed is known.
    const struct
    {
        int mediaType;
        bool full;
        DWORD speed;
        int seconds;
    } cases[] = {
        {3, true, 1411, 591},  {3, false, 1411, 120}, {3, true, 0, 0},        {3, false, 0, 0},
        {6, false, 2770, 947}, {6, true, 2770, 947},  {7, false, 2770, 120},  {8, true, 2770, 2254},
        {9, false, 2770, 60},  {9, true, 2770, 1774}, {15, true, 2770, 3114}, {15, false, 2770, 120},
        {2, true, 1411, 0},    {17, true, 8991, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.seconds, TaskBurnCreatedTree::EstimateEraseSeconds(c.mediaType, c.full, c.speed))
            << "media " << c.mediaType << " full " << c.full << " speed " << c.speed;
    }
}

class EraseTask : public TaskFixture
{
protected:
    // A written disc in recorder 0.
    void PutWrittenDisc(int mediaType = MEDIA_CD_RW, bool erasable = true)
    {
        PutDisc(0, mediaType, "complete", erasable);
        ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(0, "disc.iso"), std::string(4096, 'x')));
    }
    // Both must hold: the content is gone and the status is blank. A disc that was blank from the
    // start passes as well, so the result means something only after PutWrittenDisc.
    bool Erased() const { return !FileExistsAt(DiscFile(0, "disc.iso")) && DiscStatus(0) == "blank"; }
};

TEST_F(EraseTask, EraseOnlyRunsAskBeforeAFullEraseAndEstimateTheTime)
{
    const std::string drive = "1:CUTLANE VIRTUAL RW 0 1.00 (3-" + std::string(KorGetProductVersion()) + ")";
    // In steps a countdown appears as its length in seconds when it starts and -1 when it stops.
    // The refused erase has no steps, because the countdown does not start until the question has
    // been answered with OK.
    const struct
    {
        bool quick;
        bool eject;
        int answer;  // to the erase question, 0: none expected
        int state;
        std::vector<std::string> lines;
        std::vector<int> steps;
    } cases[] = {
        {true,
         true,
         0,
         0,
         {drive, "1:Testing unit ready...", "1:Erasing disc in fast mode...", "1:Ejecting the disc..."},
         {120, -1}},
        {true, false, 0, 0, {drive, "1:Testing unit ready...", "1:Erasing disc in fast mode..."}, {120, -1}},
        // 665600 / 7056 (the drive's fastest CD speed) + 120.
        {false, false, IDOK, 0, {drive, "1:Testing unit ready...", "1:Erasing disc in full mode..."}, {214, -1}},
        {false, false, IDCANCEL, KOR::TaskCancelled, {drive, "1:Testing unit ready..."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quick " << c.quick << " eject " << c.eject << " answer " << c.answer);
        PutWrittenDisc();
        ScriptedManager manager;
        auto* pTask = new TaskBurnCreatedTree;
        pTask->m_nDeviceAddress = 0x01000000;
        pTask->m_bEraseOnly = true;
        // Set in every row, yet the rows with a full erase expect the question all the same; only
        // the quick rows go without one.
        pTask->m_bEraseWithoutQuestion = true;
        pTask->m_bQuickErase = c.quick;
        pTask->m_bEject = c.eject;
        // The 214 seconds of the full erase come from the drive's 7056 and not from this figure:
        // dividing 665600 by it would give 0 and leave just 120.
        pTask->m_nWriteSpeed = 0xFFFFFFFF;
        ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "", ""));
        if (c.answer != 0)
            manager.answers = {{c.answer, nullptr}};
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(S_OK, manager.WaitForCompletion(60000));

        EXPECT_EQ(c.state, pTask->GetState());
        EXPECT_EQ(c.lines, Lines(pTask));
        EXPECT_EQ(c.steps, manager.steps);
        if (c.answer != 0) {
            ASSERT_EQ(1u, manager.questions.size());
            EXPECT_EQ("Erase contents of inserted CD/DVD?", manager.questions[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION), manager.questions[0].type);
        } else {
            EXPECT_TRUE(manager.questions.empty());
        }
        EXPECT_EQ(c.state == 0, Erased());
    }
}

TEST_F(EraseTask, TheEraseQuestionBeforeABurnDecidesAndLeavesTheDriveFree)
{
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        PutWrittenDisc();
        ScriptedManager manager;
        auto* pTask = new TaskBurnCreatedTree;
        pTask->m_nDeviceAddress = 0x01000000;
        pTask->m_bEject = false;
        ASSERT_EQ(S_OK, manager.AddTask(pTask, 100, "", ""));
        CString source = m_folder / "data";
        CreateDirectoryA(source, nullptr);
        ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\file.txt", "new data\n"));
        ASSERT_TRUE(pTask->m_Tree.Create());
        ASSERT_TRUE(pTask->m_Tree.AddItem(source, "data", nullptr));
        bool driveFree = false;
        // The action runs while the question is open and has another thread use the drive, which
        // must not be held by the waiting task. driveFree starts as false, so a question that
        // never came fails the test too.
        manager.answers = {{answer, [&] { driveFree = DriveAnswersFromAnotherThread(kRecorder0); }}};
        ASSERT_EQ(S_OK, manager.Start());
        ASSERT_EQ(S_OK, manager.WaitForCompletion(60000));

        ASSERT_EQ(1u, manager.questions.size());
        EXPECT_EQ("Erase contents of inserted CD/DVD?", manager.questions[0].text);
        EXPECT_TRUE(driveFree);
        if (answer == IDCANCEL) {
            EXPECT_EQ(KOR::TaskCancelled, pTask->GetState());
            EXPECT_FALSE(HasLine(pTask, "1:Writing to CD/DVD..."));
            EXPECT_EQ(std::string(4096, 'x'), testsupport::ReadFileBytes(DiscFile(0, "disc.iso")));
            EXPECT_TRUE(manager.steps.empty());
        } else {
            EXPECT_EQ(0, pTask->GetState()) << ::testing::PrintToString(Lines(pTask));
            EXPECT_TRUE(HasLine(pTask, "1:Erasing disc in fast mode..."));
            EXPECT_EQ((std::vector<int>{120, -1}), manager.steps);
            // After the burn a new disc.iso is in place, so Erased cannot be used here. The change
            // shows in the content, which is no longer the 4096 bytes of x.
            EXPECT_NE(std::string(4096, 'x'), testsupport::ReadFileBytes(DiscFile(0, "disc.iso")));
            EXPECT_EQ("complete", DiscStatus(0));
        }
    }
}

// Holds recorder 0 for the whole test and calls the drive object directly, without a task. A
// handler answers the drive's questions from a queue and notes their numbers, so a test can check
// what was asked and in which order.
class SharedDrive : public EraseTask
{
protected:
    void SetUp() override
    {
        EraseTask::SetUp();
        ASSERT_TRUE(Cutlane::AcquireGrabber(kRecorder0, m_holder, nullptr, &m_owner));
        m_holder.grabber->SetQuestionHandler([this](UINT nID, UINT nType) {
            asked.push_back(nID);
            // In the table below 30020 comes with a written disc that can be erased, 30100 with
            // one that cannot and 30066 with an empty drive. The last two offer Retry because
            // changing the disc can settle them.
            EXPECT_EQ(nID == 30020 ? static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION)
                                   : static_cast<UINT>(MB_RETRYCANCEL | MB_ICONEXCLAMATION),
                      nType);
            // A question beyond the planned ones is cancelled, since answering Retry could bring
            // up the same question without end.
            if (answers.empty())
                return IDCANCEL;
            Answer answer = answers.front();
            answers.pop_front();
            if (answer.action)
                answer.action();
            return answer.button;
        });
    }
    void TearDown() override
    {
        m_holder.Release();
        EraseTask::TearDown();
    }

    // The drive keeps a pointer to this owner while m_holder is held. Declared before the holder,
    // it is destroyed after it.
    Cutlane::OperationOwner m_owner;
    Cutlane::GrabberHolder m_holder;
    std::deque<Answer> answers;
    std::vector<UINT> asked;
};

TEST_F(SharedDrive, EraseWithQuestionsAsksOnlyWhereADiscNeedsIt)
{
    enum Disc { None, Blank, WrittenCd, WrittenCdR, WrittenRam };
    // With output set the call gets a place for the decision: it asks, but leaves the erase to its
    // caller, so wanted is true and the disc untouched. Without it the call erases by itself after
    // OK. A full erase of a written disc asks nothing, and ends as cancelled if there is no disc.
    // With ask and withoutAsking both false the disc stays as it is and the result is still 0. A
    // RAM disc is erased after OK only if completeDisc is set.
    const struct
    {
        const char* name;
        Disc disc;
        bool output, ask, withoutAsking, quick, completeDisc;
        std::vector<Answer> answers;
        int result;
        std::vector<UINT> asked;
        bool wanted;
        bool erased;
    } cases[] = {
        {"full erase", WrittenCd, false, true, false, false, false, {}, 0, {}, false, true},
        {"full erase without disc", None, false, true, false, false, false, {}, kCancelled, {}, false, false},
        {"blank", Blank, false, true, false, true, false, {}, 0, {}, false, false},
        {"complete RAM kept", WrittenRam, false, true, false, true, false, {{IDOK, nullptr}}, 0, {30020}, false, false},
        {"complete RAM erased", WrittenRam, false, true, false, true, true, {{IDOK, nullptr}}, 0, {30020}, false, true},
        {"erase wanted", WrittenCd, true, true, false, true, false, {{IDOK, nullptr}}, 0, {30020}, true, false},
        {"erase refused",
         WrittenCd,
         true,
         true,
         false,
         true,
         false,
         {{IDCANCEL, nullptr}},
         kCancelled,
         {30020},
         false,
         false},
        {"asked and erased", WrittenCd, false, true, false, true, false, {{IDOK, nullptr}}, 0, {30020}, false, true},
        {"not asked", WrittenCd, false, false, false, true, false, {}, 0, {}, false, false},
        {"without asking", WrittenCd, false, false, true, true, false, {}, 0, {}, false, true},
        {"not erasable until changed",
         WrittenCdR,
         false,
         true,
         false,
         true,
         false,
         {{IDRETRY, nullptr}, {IDRETRY, [this] { PutDisc(0, MEDIA_CD_RW, "complete", true); }}, {IDOK, nullptr}},
         0,
         {30100, 30100, 30020},
         false,
         true},
        {"not erasable",
         WrittenCdR,
         false,
         true,
         false,
         true,
         false,
         {{IDRETRY, nullptr}, {IDCANCEL, nullptr}},
         kCancelled,
         {30100, 30100},
         false,
         false},
        {"no disc, then a blank one",
         None,
         false,
         true,
         false,
         true,
         false,
         {{IDRETRY, [this] { PutDisc(0, MEDIA_CD_RW, "blank", true); }}},
         0,
         {30066},
         false,
         false},
        {"no disc", None, false, true, false, true, false, {{IDCANCEL, nullptr}}, kCancelled, {30066}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without disc.ini the drive counts as empty, which is the state the None rows need. The
        // content left by an earlier row goes too.
        DeleteFileA(DiscFile(0, "disc.ini"));
        DeleteFileA(DiscFile(0, "disc.iso"));
        if (c.disc == Blank)
            PutDisc(0, MEDIA_CD_RW, "blank", true);
        else if (c.disc == WrittenCd)
            PutWrittenDisc();
        else if (c.disc == WrittenCdR)
            PutWrittenDisc(MEDIA_CD_R, false);
        else if (c.disc == WrittenRam)
            PutWrittenDisc(MEDIA_DVD_RAM);
        answers.assign(c.answers.begin(), c.answers.end());
        asked.clear();
        // Starts as false when it is passed to the call, so a true afterwards was set there.
        bool wanted = !c.output;
        const int result = m_holder.grabber->EraseWithQuestions(c.output ? &wanted : nullptr, c.ask, c.withoutAsking,
                                                                c.quick, c.completeDisc);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.asked, asked);
        if (c.output) {
            EXPECT_EQ(c.wanted, wanted);
        }
        // A blank disc looks erased without anything having happened, so rows that begin with a
        // blank disc or none count as not erased, whatever Erased would say.
        EXPECT_EQ(c.erased, c.disc != None && c.disc != Blank && Erased());
    }
}

TEST_F(SharedDrive, QuestionsLeaveTheDriveFreeAndACancelRequestEndsTheWait)
{
    PutWrittenDisc();
    bool driveFree = false;
    answers = {{IDOK, [&] { driveFree = DriveAnswersFromAnotherThread(kRecorder0); }}};
    EXPECT_EQ(0, m_holder.grabber->EraseWithQuestions(nullptr, true, false, true, false));
    EXPECT_TRUE(driveFree);
    EXPECT_TRUE(Erased());

    DeleteFileA(DiscFile(0, "disc.ini"));
    // The drive is empty now, which would otherwise bring up question 30066. With the owner's
    // cancel flag set the call has to return before asking.
    m_owner.cancelRequested = true;
    asked.clear();
    EXPECT_EQ(kCancelled, m_holder.grabber->EraseWithQuestions(nullptr, true, false, true, false));
    EXPECT_TRUE(asked.empty());
}

TEST_F(SharedDrive, ADiscIsEmptyUntilSomethingIsRecorded)
{
    EXPECT_TRUE(m_holder.grabber->IsDiscEmpty());
    PutWrittenDisc();
    EXPECT_FALSE(m_holder.grabber->IsDiscEmpty());
    // Removing disc.ini takes the disc out. The answer is false then as well, so a false alone
    // does not prove that something is recorded.
    DeleteFileA(DiscFile(0, "disc.ini"));
    EXPECT_FALSE(m_holder.grabber->IsDiscEmpty());  // no disc to tell
}

TEST_F(SharedDrive, HoldersShareTheDriveAndGiveBackItsOwner)
{
    Cutlane::BurnerGrabberEx* drive = m_holder.grabber;
    EXPECT_EQ(&m_owner, drive->GetOwner());
    EXPECT_STREQ("CUTLANE", drive->GetDeviceInfo().vendor);  // the device list's record

    Cutlane::CallbackObject listener;
    {
        Cutlane::OperationOwner taskOwner;
        Cutlane::GrabberHolder second;
        // The second holder names the same recorder and gets the same object, with its own owner
        // in place of the first. Its Release has to put the earlier owner back, take the listener
        // off and leave the drive open.
        ASSERT_TRUE(Cutlane::AcquireGrabber(kRecorder0, second, &listener, &taskOwner));
        EXPECT_EQ(drive, second.grabber);
        EXPECT_EQ(&taskOwner, drive->GetOwner());
        second.Release();
        EXPECT_EQ(&m_owner, drive->GetOwner());
        EXPECT_EQ(S_OK, drive->AddListener(&listener));  // it no longer listened
        EXPECT_EQ(S_OK, drive->RemoveListener(&listener));
        EXPECT_TRUE(drive->IsOpen());  // still held by the first holder
    }

    // A holder that found no owner leaves none behind.
    m_holder.Release();
    // This holder brings no owner, so the second one finds none to save. After its Release the
    // drive must hold null and not the address of taskOwner, which is gone once the block ends.
    Cutlane::GrabberHolder plain;
    ASSERT_TRUE(Cutlane::AcquireGrabber(kRecorder0, plain, nullptr, nullptr));
    {
        Cutlane::OperationOwner taskOwner;
        Cutlane::GrabberHolder second;
        ASSERT_TRUE(Cutlane::AcquireGrabber(kRecorder0, second, nullptr, &taskOwner));
        second.Release();
    }
    EXPECT_EQ(nullptr, plain.grabber->GetOwner());
}
