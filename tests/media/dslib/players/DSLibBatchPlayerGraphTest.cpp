// The batch player on real graphs: a sound file's segments play to the end
// of the list, and seeks, stops and restarts never hang.
#include "BatchPlayerFixture.h"

using testsupport::PumpUntil;
using testsupport::Watchdog;

namespace {

// Two half seconds of the 2 s tone, played through the sound renderer.
class BatchPlayerOnATone : public BatchPlayerFixture
{
protected:
    BatchPlayerOnATone() : BatchPlayerFixture(WS_OVERLAPPEDWINDOW, 0, 0) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BatchPlayerFixture::SetUp());
        // The first is measured, the second takes its length.
        ASSERT_NO_FATAL_FAILURE(Add("tone.wav", 0, kSecond / 2));
        ASSERT_NO_FATAL_FAILURE(Add("tone.wav", kSecond, kSecond * 3 / 2));
    }
};

}  // namespace

TEST_F(BatchPlayerOnATone, PlaysBothSegmentsToTheEndOfTheList)
{
    LONGLONG total = 0;
    ASSERT_EQ(S_OK, control->GetDuration(&total));
    EXPECT_EQ(kSecond, total);

    ASSERT_EQ(S_OK, control->Run());
    LONGLONG position = -1;
    ASSERT_TRUE(PumpUntil([&] { return entered.size() == 2; }));
    ASSERT_TRUE(PumpUntil([&] { return !player->IsThreadRunning(); }));
    OAFilterState state = -1;
    EXPECT_EQ(S_OK, control->GetState(&state));
    EXPECT_EQ(CDSLibBatchPlayer::kStopped, state);
    EXPECT_EQ(S_FALSE, control->GetCurrentPosition(&position));
    const std::vector<std::pair<int, DWORD>> expected = {{0, GetCurrentThreadId()}, {1, GetCurrentThreadId()}};
    EXPECT_EQ(expected, entered);
}

TEST_F(BatchPlayerOnATone, SeeksStopsAndRestartsNeverHang)
{
    Watchdog watchdog("Seeks, stops and restarts on a real graph", 60000);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(S_OK, control->Run());
        ASSERT_EQ(S_OK, control->SetPosition(i % 2 == 0 ? kSecond * 7 / 10 : kSecond / 5));
        int segment = -1;
        ASSERT_EQ(S_OK, player->GetCurrentSegment(&segment));
        EXPECT_EQ(i % 2 == 0 ? 1 : 0, segment);
        testsupport::PumpFor(100);
        ASSERT_EQ(S_OK, control->Pause());
        // The paused graph may still be on its way: S_FALSE.
        ASSERT_HRESULT_SUCCEEDED(control->SetPosition(kSecond / 10));
        ASSERT_EQ(S_OK, control->Stop());
    }
    // Played again after all that, it still reaches the end.
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_TRUE(PumpUntil([&] { return !player->IsThreadRunning(); }));
    EXPECT_EQ(1, entered.back().first);
}
