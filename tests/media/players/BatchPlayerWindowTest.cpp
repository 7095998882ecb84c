// The batch player with its video window: segments of video files play
// through to the end of the list, the next file opening on the test's own
// thread, which also receives the segment changes.
#include "../dslib/players/BatchPlayerFixture.h"

using testsupport::PumpUntil;
using testsupport::Watchdog;

namespace {

class BatchPlayerWindow : public BatchPlayerFixture
{
protected:
    BatchPlayerWindow() : BatchPlayerFixture(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 4, 8) {}

    // Plays the list and waits until the worker ended after the last segment.
    void PlayToTheEnd(size_t segments)
    {
        Watchdog watchdog("Playing the list", 30000);
        ASSERT_EQ(S_OK, control->Run());
        ASSERT_TRUE(PumpUntil([&] { return entered.size() == segments && !player->IsThreadRunning(); }, 20000));
        OAFilterState state = -1;
        EXPECT_EQ(S_OK, control->GetState(&state));
        EXPECT_EQ(CDSLibBatchPlayer::kStopped, state);
    }
};

}  // namespace

TEST_F(BatchPlayerWindow, TwoSegmentsOfAVideoPlayThroughWithTheChangesOnThisThread)
{
    Add("raw.avi", 0, kSecond);
    Add("raw.avi", kSecond, 2 * kSecond);
    PlayToTheEnd(2);
    const std::vector<std::pair<int, DWORD>> expected = {{0, GetCurrentThreadId()}, {1, GetCurrentThreadId()}};
    EXPECT_EQ(expected, entered);
    HWND video = nullptr;
    ASSERT_EQ(S_OK, player->GetVideoWindow(&video));
    EXPECT_EQ(owner, GetParent(video));
}

TEST_F(BatchPlayerWindow, EachFileOpensOnThePlayersThreadSoItsVideoWindowStays)
{
    Add("raw.avi", 0, kSecond / 2);
    Add("tone.wav", 0, kSecond / 2);
    Add("raw.avi", kSecond, kSecond * 3 / 2);
    PlayToTheEnd(3);
    // The worker has ended; the window of the file it moved to lives on.
    HWND video = nullptr;
    ASSERT_EQ(S_OK, player->GetVideoWindow(&video));
    EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(video, nullptr));
    EXPECT_TRUE(IsWindow(video));
}

TEST_F(BatchPlayerWindow, SeeksStopsAndRestartsNeverHang)
{
    Add("raw.avi", 0, kSecond);
    Add("tone.wav", 0, kSecond);
    Watchdog watchdog("Seeks, stops and restarts with video", 90000);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(S_OK, control->Run());
        testsupport::PumpFor(150);
        ASSERT_EQ(S_OK, control->SetPosition(i % 2 == 0 ? kSecond * 3 / 2 : kSecond / 2));
        testsupport::PumpFor(150);
        ASSERT_HRESULT_SUCCEEDED(control->Pause());
        ASSERT_HRESULT_SUCCEEDED(control->SetPosition(kSecond / 4));
        ASSERT_EQ(S_OK, control->Stop());
    }
    PlayToTheEnd(entered.size() + 2);
}
