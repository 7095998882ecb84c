// The batch player over a scripted universal player: segment changes at the
// segment ends, timeline positions, states, and the worker meeting seeks and
// stops without a deadlock.
#include "support/DShowTestGraph.h"
#include "support/ThreadPump.h"

#include "DSLibBatchPlayer.h"
#include "FakeUniPlayer.h"

#include <thread>
#include <vector>

using testsupport::PumpFor;
using testsupport::PumpUntil;
using testsupport::Watchdog;

namespace {

// Times are in units of 100 ns.
const LONGLONG kSecond = 10000000;

// Hands the player a fake engine in place of a real one. The player owns it through the
// unique_ptr, so the plain pointer that a test keeps is good only while the player lives.
class ScriptedBatchPlayer : public CDSLibBatchPlayer
{
public:
    explicit ScriptedBatchPlayer(FakeUniPlayer* engine) : CDSLibBatchPlayer(std::unique_ptr<CDSLibUniPlayer>(engine)) {}
};

struct Entry
{
    int segment;
    DWORD thread;
};

// The user value carries the address of the test's vector. The thread is noted so that a test can
// check where the player makes its calls.
LONG CALLBACK Entered(int segment, LONG_PTR user)
{
    reinterpret_cast<std::vector<Entry>*>(user)->push_back({segment, GetCurrentThreadId()});
    return S_OK;
}

// Segments 0-10 s and 20-30 s of A.avi (60 s), then 5-8 s of B.avi (30 s):
// a timeline of 23 s.
class BatchPlayer : public testing::Test
{
protected:
    void SetUp() override
    {
        const LONGLONG a = 60 * kSecond, b = 30 * kSecond;
        const LONGLONG spans[3][2] = {{0, 10 * kSecond}, {20 * kSecond, 30 * kSecond}, {5 * kSecond, 8 * kSecond}};
        // The last argument gives the file's length, so nothing has to be measured. On the
        // timeline the segments start at 0, 10 and 20 s.
        ASSERT_EQ(S_OK, player.AddSegment(&spans[0][0], &spans[0][1], L"A.avi", &a));
        ASSERT_EQ(S_OK, player.AddSegment(&spans[1][0], &spans[1][1], L"A.avi", &a));
        ASSERT_EQ(S_OK, player.AddSegment(&spans[2][0], &spans[2][1], L"B.avi", &b));
        ASSERT_EQ(S_OK, player.SetCallback(&Entered, reinterpret_cast<LONG_PTR>(&entered)));
        ASSERT_EQ(S_OK, player.NonDelegatingQueryInterface(IID_IDSLibBaseControls, control.PutVoid()));
    }
    void TearDown() override
    {
        control.Reset();
        Watchdog watchdog("The player's destruction", 10000);
        player.Stop();
    }

    // Ends the running segment and waits until playback entered the next
    // one, or the worker ended.
    bool FinishSegment()
    {
        // Counted before the segment is ended, so an entry that follows at once is not missed.
        const size_t before = entered.size();
        engine->controls.Finish();
        // After the last segment no further entry comes and only the end of the worker finishes
        // the wait. True therefore does not say which of the two happened, and callers check that
        // themselves. The wait pumps messages because the next segment is opened on this thread.
        return PumpUntil([&] { return entered.size() > before || !player.IsThreadRunning(); });
    }
    int CurrentSegment()
    {
        // Stays -1, which is no segment, if the call fails.
        int segment = -1;
        player.GetCurrentSegment(&segment);
        return segment;
    }
    LONG ControlState()
    {
        // A start value that none of the expected states has.
        OAFilterState state = 99;
        EXPECT_EQ(S_OK, control->GetState(&state));
        return state;
    }

    // Declared before the player, whose initializer takes it over; the player deletes it.
    FakeUniPlayer* engine = new FakeUniPlayer;
    ScriptedBatchPlayer player{engine};
    ComPtr<IDSLibBaseControls> control;
    std::vector<Entry> entered;
};

}  // namespace

TEST_F(BatchPlayer, PlaysTheSegmentsInTurnOnTheCallersThreadReopeningOnlyAnotherFile)
{
    EXPECT_EQ(CDSLibBatchPlayer::kNotPlayedYet, ControlState());
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(CDSLibBatchPlayer::kPlaying, ControlState());
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(0, 10 * kSecond)), engine->controls.Positions());

    ASSERT_TRUE(FinishSegment());
    // The second segment lies in the same file, so only the positions change and A.avi has been
    // opened once.
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(20 * kSecond, 30 * kSecond)), engine->controls.Positions());
    EXPECT_EQ(std::vector<std::wstring>{L"A.avi"}, engine->opened);

    ASSERT_TRUE(FinishSegment());
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(5 * kSecond, 8 * kSecond)), engine->controls.Positions());
    EXPECT_EQ((std::vector<std::wstring>{L"A.avi", L"B.avi"}), engine->opened);
    EXPECT_EQ(State_Running, engine->controls.State());
    // B.avi's segment starts at 5 s in the file and at 20 s on the timeline, so 7 s in the file is
    // 20 + (7 - 5) = 22 s.
    engine->controls.SetCurrentPosition(7 * kSecond);
    LONGLONG position = 0;
    EXPECT_EQ(S_OK, control->GetCurrentPosition(&position));
    EXPECT_EQ(22 * kSecond, position);

    // The last segment's end ends the worker; the last position stays.
    ASSERT_TRUE(FinishSegment());
    ASSERT_TRUE(PumpUntil([&] { return !player.IsThreadRunning(); }));
    EXPECT_EQ(CDSLibBatchPlayer::kStopped, ControlState());
    position = 0;
    // S_FALSE marks a position reported while nothing plays; the value is still filled in.
    EXPECT_EQ(S_FALSE, control->GetCurrentPosition(&position));
    EXPECT_EQ(22 * kSecond, position);

    ASSERT_EQ(3u, entered.size());
    for (size_t i = 0; i < entered.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), entered[i].segment);
        // The callback comes on the thread that called Run, not on the worker.
        EXPECT_EQ(GetCurrentThreadId(), entered[i].thread);
    }
}

TEST_F(BatchPlayer, MapsTheFilePositionOfEachSegmentOntoTheTimeline)
{
    struct Case
    {
        // The seek picks the segment, then the file position is set straight on the engine. The
        // timeline is the segment's start there plus the distance into the segment: for 25 s in
        // the second segment, 10 + (25 - 20) = 15 s. The last case goes back from B.avi to A.avi.
        LONGLONG seekTo, filePosition, timeline;
    } const cases[] = {
        {2 * kSecond, 4 * kSecond, 4 * kSecond},
        {12 * kSecond, 25 * kSecond, 15 * kSecond},
        {21 * kSecond, 6 * kSecond, 21 * kSecond},
        {1 * kSecond, 9 * kSecond, 9 * kSecond},
    };
    ASSERT_EQ(S_OK, control->Run());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekTo);
        ASSERT_EQ(S_OK, control->SetPosition(c.seekTo));
        engine->controls.SetCurrentPosition(c.filePosition);
        LONGLONG position = 0;
        EXPECT_EQ(S_OK, control->GetCurrentPosition(&position));
        EXPECT_EQ(c.timeline, position);
    }
    // The end of the timeline is already outside it: the list is 23 s long, and a seek to 23 s is
    // refused.
    EXPECT_EQ(E_INVALIDARG, control->SetPosition(23 * kSecond));
    EXPECT_EQ(E_INVALIDARG, control->SetPosition(-1));
}

TEST_F(BatchPlayer, ASeekOpensTheSegmentAndKeepsTheStateItFound)
{
    // What the player was doing before the seek. After a stop it counts as fresh, and a seek then
    // leaves it paused.
    enum Before { kFresh, kPausedAtStart, kPlayingAtStart };
    struct Case
    {
        Before before;
        LONGLONG seekTo;
        LPCWSTR file;
        // Whether the seek itself has to open a file, which it does after a stop or when the
        // target lies in another file.
        bool opens;
        // Positions in the file: a seek to 12 s is 2 s into the second segment, so 20 + 2 = 22 s,
        // and the stop is that segment's end at 30 s.
        LONGLONG start, stop;
        int segment;
        LONG state;
        OAFilterState graph;
    } const cases[] = {
        {kFresh, 5 * kSecond, L"A.avi", true, 5 * kSecond, 10 * kSecond, 0, CDSLibBatchPlayer::kPaused, State_Paused},
        {kFresh, 21 * kSecond, L"B.avi", true, 6 * kSecond, 8 * kSecond, 2, CDSLibBatchPlayer::kPaused, State_Paused},
        {kPausedAtStart, 5 * kSecond, L"A.avi", false, 5 * kSecond, 10 * kSecond, 0, CDSLibBatchPlayer::kPaused,
         State_Paused},
        {kPausedAtStart, 12 * kSecond, L"A.avi", false, 22 * kSecond, 30 * kSecond, 1, CDSLibBatchPlayer::kPaused,
         State_Paused},
        {kPlayingAtStart, 15 * kSecond, L"A.avi", false, 25 * kSecond, 30 * kSecond, 1, CDSLibBatchPlayer::kPlaying,
         State_Running},
        {kPlayingAtStart, 21 * kSecond, L"B.avi", true, 6 * kSecond, 8 * kSecond, 2, CDSLibBatchPlayer::kPlaying,
         State_Running},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.before << ", seek to " << c.seekTo);
        // Brings each case back to the same start, whatever the one before it left open or
        // running.
        ASSERT_EQ(S_OK, control->Stop());
        if (c.before != kFresh) {
            ASSERT_EQ(S_OK, control->Run());
        }
        if (c.before == kPausedAtStart) {
            ASSERT_EQ(S_OK, control->Pause());
        }
        // Counted after Run and Pause, so a file that Run opened is not put down to the seek.
        const size_t opened = engine->opened.size();

        ASSERT_EQ(S_OK, control->SetPosition(c.seekTo));
        EXPECT_EQ(c.file, engine->open);
        EXPECT_EQ(opened + (c.opens ? 1 : 0), engine->opened.size());
        EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(c.start, c.stop)), engine->controls.Positions());
        EXPECT_EQ(c.segment, CurrentSegment());
        EXPECT_EQ(c.state, ControlState());
        EXPECT_EQ(c.graph, engine->controls.State());
        if (c.graph == State_Running) {
            // A running graph needs the worker, which watches for the segment's end.
            EXPECT_TRUE(player.IsThreadRunning());
        } else {
            // A worker gives up on a paused graph and leaves it paused.
            EXPECT_TRUE(PumpUntil([&] { return !player.IsThreadRunning(); }));
            EXPECT_EQ(State_Paused, engine->controls.State());
        }
        ASSERT_FALSE(entered.empty());
        // The callback is told the segment that the seek led to, also when playback did not start
        // there.
        EXPECT_EQ(c.segment, entered.back().segment);
    }
}

TEST_F(BatchPlayer, StopRewindsAndAnEmptyListDoesNotPlay)
{
    ASSERT_EQ(S_OK, control->Run());
    // Moves on to the second segment first, so that the return to segment 0 is a real change.
    ASSERT_TRUE(FinishSegment());
    ASSERT_EQ(S_OK, control->Stop());
    EXPECT_EQ(CDSLibBatchPlayer::kStopped, ControlState());
    EXPECT_EQ(0, CurrentSegment());
    EXPECT_FALSE(player.IsThreadRunning());
    EXPECT_EQ(State_Stopped, engine->controls.State());
    // Starts at -1, so the 0 below must have been written by the call.
    LONGLONG position = -1;
    EXPECT_EQ(S_FALSE, control->GetCurrentPosition(&position));
    EXPECT_EQ(0, position);

    // Cleared while stopped: the file closes and nothing is left to play.
    ASSERT_EQ(S_OK, player.Clear());
    EXPECT_TRUE(engine->open.empty());
    EXPECT_EQ(E_INVALIDARG, control->Run());
    EXPECT_FALSE(player.IsThreadRunning());
}

TEST_F(BatchPlayer, TheListIsFixedWhilePlayingOrPaused)
{
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(E_FAIL, player.Clear());
    ASSERT_EQ(S_OK, control->Pause());
    const LONGLONG duration = kSecond;
    // Refused while paused as well as while playing, since the worker and the positions rely on
    // the list as it stands.
    EXPECT_EQ(E_FAIL, player.AddSegment(nullptr, nullptr, L"C.avi", &duration));
    EXPECT_EQ(L"A.avi", engine->open);
}

TEST_F(BatchPlayer, PlayWhilePlayingKeepsThePlace)
{
    // Starts away from 0, so a Run that began again from the top would show.
    ASSERT_EQ(S_OK, control->SetPosition(3 * kSecond));
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_TRUE(FinishSegment());
    ASSERT_EQ(1, CurrentSegment());
    // S_FALSE says that it was playing already; the segment and its positions stay as they were.
    EXPECT_EQ(S_FALSE, control->Run());
    EXPECT_EQ(1, CurrentSegment());
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(20 * kSecond, 30 * kSecond)), engine->controls.Positions());
}

TEST_F(BatchPlayer, APausedGraphStaysPausedAndPlaysOnFromThePause)
{
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_TRUE(FinishSegment());
    // 24 s in the file is inside the second segment, which runs from 20 to 30 s.
    engine->controls.SetCurrentPosition(24 * kSecond);
    ASSERT_EQ(S_OK, control->Pause());
    // The worker gives up on a graph that does not run, and leaves it paused.
    ASSERT_TRUE(PumpUntil([&] { return !player.IsThreadRunning(); }));
    EXPECT_EQ(State_Paused, engine->controls.State());
    EXPECT_EQ(CDSLibBatchPlayer::kPaused, ControlState());

    ASSERT_EQ(S_OK, control->Run());
    // Playback resumes at the paused place, not at the segment's start of 20 s, and a new worker
    // takes over the watch.
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(24 * kSecond, 30 * kSecond)), engine->controls.Positions());
    EXPECT_TRUE(player.IsThreadRunning());
    ASSERT_TRUE(FinishSegment());
    EXPECT_EQ(2, CurrentSegment());
}

TEST_F(BatchPlayer, AFileThatCannotOpenEndsPlaybackAndLeavesNoFileOpen)
{
    // The fake refuses to open the files named in this set.
    engine->failing.insert(L"B.avi");
    // 12 s is in the second segment, so the next one is B.avi, which fails.
    ASSERT_EQ(S_OK, control->SetPosition(12 * kSecond));
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_TRUE(FinishSegment());
    ASSERT_TRUE(PumpUntil([&] { return !player.IsThreadRunning(); }));
    EXPECT_EQ(CDSLibBatchPlayer::kStopped, ControlState());

    // The failed opening closed A.avi: going back opens it again.
    ASSERT_EQ(S_OK, control->Stop());
    ASSERT_EQ(S_OK, control->SetPosition(2 * kSecond));
    EXPECT_EQ(L"A.avi", engine->open);
    // A.avi appears twice because it had to be opened again; the failed B.avi is not in the list.
    EXPECT_EQ((std::vector<std::wstring>{L"A.avi", L"A.avi"}), engine->opened);
}

TEST_F(BatchPlayer, ASeekIntoAnotherFileWhileTheSegmentEndsCompletesAndWins)
{
    ASSERT_EQ(S_OK, control->Run());
    // The worker has seen the end and asked this thread for the next
    // segment, which this thread has not opened yet.
    engine->controls.Finish();
    ASSERT_TRUE(engine->controls.WaitUntilDelivered(5000));
    // Gives the worker time to make its request. Sleep handles no messages, so the request is
    // still waiting when the seek begins, which is the moment where the two could block each
    // other.
    Sleep(50);
    {
        Watchdog watchdog("A seek while the segment ends", 10000);
        EXPECT_EQ(S_OK, control->SetPosition(21 * kSecond));
    }
    // Pumps so that a request left over from the ended segment can arrive. It must not move
    // playback on to the second segment, which the seek has overtaken.
    PumpFor(300);
    EXPECT_EQ(2, CurrentSegment());
    EXPECT_EQ((std::vector<std::wstring>{L"A.avi", L"B.avi"}), engine->opened);
    // 21 s is 1 s into the last segment, so 5 + 1 = 6 s in B.avi.
    EXPECT_EQ((std::pair<LONGLONG, LONGLONG>(6 * kSecond, 8 * kSecond)), engine->controls.Positions());
    EXPECT_EQ(State_Running, engine->controls.State());
    EXPECT_TRUE(player.IsThreadRunning());
}

TEST_F(BatchPlayer, ASeekInsideTheSegmentThatEndedKeepsPlayingIt)
{
    ASSERT_EQ(S_OK, control->Run());
    engine->controls.Finish();
    ASSERT_TRUE(engine->controls.WaitUntilDelivered(5000));
    Sleep(50);
    // The target is in the segment that has just ended, so the worker's request for the next one
    // no longer holds.
    ASSERT_EQ(S_OK, control->SetPosition(4 * kSecond));
    PumpFor(300);
    EXPECT_EQ(0, CurrentSegment());
    EXPECT_EQ(4 * kSecond, engine->controls.Positions().first);
    // The worker still watches the segment.
    ASSERT_TRUE(FinishSegment());
    EXPECT_EQ(1, CurrentSegment());
}

TEST_F(BatchPlayer, AStopWhileTheSegmentEndsCompletesAndNothingMovesAfterwards)
{
    ASSERT_EQ(S_OK, control->Run());
    engine->controls.Finish();
    ASSERT_TRUE(engine->controls.WaitUntilDelivered(5000));
    Sleep(50);
    {
        Watchdog watchdog("A stop while the segment ends", 10000);
        EXPECT_EQ(S_OK, control->Stop());
    }
    // Lets a late request come through: after the stop it may neither open a segment nor call
    // back.
    PumpFor(300);
    EXPECT_EQ(0, CurrentSegment());
    EXPECT_EQ(State_Stopped, engine->controls.State());
    // The single entry is the one from Run.
    EXPECT_EQ(1u, entered.size());
}

namespace {

// Passed to the callback below, which adds one wait result for each call.
struct LockProbe
{
    CDSLibBatchPlayer* player;
    std::vector<DWORD> waits;
};

// Has another thread read the player's position while the callback runs.
LONG CALLBACK ReadPositionElsewhere(int, LONG_PTR user)
{
    auto* probe = reinterpret_cast<LockProbe*>(user);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The read has to come from another thread: a critical section lets the thread that owns it in
    // again, so a read made here would succeed even with the lock held.
    std::thread reader([&] {
        LONGLONG position = 0;
        probe->player->GetPosition(&position);
        SetEvent(done);
    });
    // If the player held its lock during the callback, the reader could not finish and the result
    // would be WAIT_TIMEOUT after 5 s. The result is kept for the test to check.
    probe->waits.push_back(WaitForSingleObject(done, 5000));
    reader.join();
    // Closed only after the join, as the reader sets the event.
    CloseHandle(done);
    return S_OK;
}

}  // namespace

TEST_F(BatchPlayer, TheSegmentCallbackHoldsNoLockThatOtherThreadsNeed)
{
    LockProbe probe{&player, {}};
    // Replaces the fixture's callback, so the vector of entries no longer grows and the test waits
    // on the probe instead.
    ASSERT_EQ(S_OK, player.SetCallback(&ReadPositionElsewhere, reinterpret_cast<LONG_PTR>(&probe)));
    ASSERT_EQ(S_OK, control->Run());
    engine->controls.Finish();
    // Two calls are due: one for the segment that Run enters, one for the segment after it.
    ASSERT_TRUE(PumpUntil([&] { return probe.waits.size() == 2; }));
    EXPECT_EQ((std::vector<DWORD>{WAIT_OBJECT_0, WAIT_OBJECT_0}), probe.waits);
}

TEST_F(BatchPlayer, SeekStopAndPlayLoopsAgainstTheWorkerFinishInTime)
{
    Watchdog watchdog("Seek, stop and play loops", 60000);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(S_OK, control->Run());
        engine->controls.Finish();
        // The targets go round 0, 9 and 18 s: twice into the first segment, which has just ended,
        // and once into the second.
        ASSERT_EQ(S_OK, control->SetPosition((i % 3) * 9 * kSecond));
        // Alternates between hardly pumping and pumping a little longer, so that the stop meets
        // the worker at different points.
        PumpFor(i % 2 == 0 ? 0 : 5);
        ASSERT_EQ(S_OK, control->Stop());
    }
    EXPECT_FALSE(player.IsThreadRunning());
}

TEST(DSLibBatchPlayerControl, AnswersWhatAListCanAndRefusesTheRest)
{
    auto* engine = new FakeUniPlayer;
    ScriptedBatchPlayer player(engine);
    const LONGLONG duration = 60 * kSecond, end = 10 * kSecond;
    // A null begin means the file's start.
    ASSERT_EQ(S_OK, player.AddSegment(nullptr, &end, L"A.avi", &duration));
    ASSERT_EQ(S_OK, player.AddSegment(nullptr, nullptr, L"B.avi", &duration));

    ComPtr<IUnknown> unknown;
    EXPECT_EQ(E_NOINTERFACE, player.NonDelegatingQueryInterface(IID_IUnknown, unknown.PutVoid()));
    ComPtr<IDSLibBaseControls> control;
    ASSERT_EQ(S_OK, player.NonDelegatingQueryInterface(IID_IDSLibBaseControls, control.PutVoid()));
    ComPtr<IDSLibSegmentsContols> segments;
    ASSERT_EQ(S_OK, player.NonDelegatingQueryInterface(IID_IDSLibSegmentsContols, segments.PutVoid()));

    LONGLONG total = 0;
    EXPECT_EQ(S_OK, control->GetDuration(&total));
    // 10 s from the first file and, as a null end means the file's length, 60 s from the second.
    EXPECT_EQ(70 * kSecond, total);
    EXPECT_EQ(E_POINTER, control->GetDuration(nullptr));
    EXPECT_EQ(E_POINTER, control->GetState(nullptr));
    EXPECT_EQ(E_POINTER, control->GetRate(nullptr));
    EXPECT_EQ(E_POINTER, control->GetTimeFormat(nullptr));
    EXPECT_EQ(E_POINTER, player.GetPosition(nullptr));
    LONG code = 0;
    // The argument is valid, so this refusal is about the call itself: a list of segments has no
    // such operation.
    EXPECT_EQ(E_NOTIMPL, control->WaitForCompletion(&code, 0));
    EXPECT_EQ(E_NOTIMPL, control->SetPositions(0, 1));
    EXPECT_EQ(E_NOTIMPL, control->SetStopPosition(1));
    EXPECT_EQ(E_NOTIMPL, control->StopWhenReady());
    EXPECT_EQ(E_NOTIMPL, control->RemoveClock());
    EXPECT_EQ(E_NOTIMPL, control->SetStopFlag());

    // Stopping through the event form stops playback, and sends nothing.
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(S_OK, control->StopAndNotify(EC_USERABORT, 0, 0));
    OAFilterState state = -1;
    EXPECT_EQ(S_OK, control->GetState(&state));
    EXPECT_EQ(CDSLibBatchPlayer::kStopped, state);
    control.Reset();
    segments.Reset();
}
