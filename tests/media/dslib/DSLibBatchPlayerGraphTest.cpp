// The batch player on real graphs: a sound file's segments play to the end
// of the list, and seeks, stops and restarts never hang.
#include "support/DShowTestGraph.h"
#include "support/ThreadPump.h"

#include "DSLibBatchPlayer.h"

#include <string>
#include <vector>

using testsupport::PumpUntil;
using testsupport::Watchdog;

namespace {

// DirectShow counts time in units of 100 ns, so ten million make one second.
const LONGLONG kSecond = 10000000;

std::wstring Media(LPCSTR name)
{
    const CString path = testsupport::BuildMediaPath(CString("containers\\") + name);
    std::wstring wide(static_cast<size_t>(path.GetLength()), L'\0');
    // The length is passed without the terminator, so no null character is converted into the
    // string.
    MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), &wide[0], path.GetLength());
    return wide;
}

LONG CALLBACK Entered(int segment, LONG_PTR user)
{
    // The user value is the address of the fixture's vector. The thread id is stored with the
    // segment so that a test can prove that the callback runs on its own thread.
    reinterpret_cast<std::vector<std::pair<int, DWORD>>*>(user)->emplace_back(segment, GetCurrentThreadId());
    return S_OK;
}

// Two half seconds of the 2 s tone, played through the sound renderer.
class BatchPlayerOnATone : public testing::Test
{
protected:
    void SetUp() override
    {
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner);
        player = std::make_unique<CDSLibBatchPlayer>(owner, origin, size);
        const std::wstring tone = Media("tone.wav");
        // The spans are 0 to 0.5 s and 1 to 1.5 s of the file. In the list they follow each other
        // without the gap, so the second segment starts at 0.5 s and the list ends at 1 s.
        const LONGLONG spans[2][2] = {{0, kSecond / 2}, {kSecond, kSecond * 3 / 2}};
        // The first is measured, the second takes its length.
        ASSERT_EQ(S_OK, player->AddSegment(&spans[0][0], &spans[0][1], tone.c_str(), nullptr));
        ASSERT_EQ(S_OK, player->AddSegment(&spans[1][0], &spans[1][1], tone.c_str(), nullptr));
        ASSERT_EQ(S_OK, player->SetCallback(&Entered, reinterpret_cast<LONG_PTR>(&entered)));
        ASSERT_EQ(S_OK, player->NonDelegatingQueryInterface(IID_IDSLibBaseControls, control.PutVoid()));
    }
    void TearDown() override
    {
        // The interface is let go first. The unique_ptr deletes the player whatever references
        // remain, so a later release would touch freed memory.
        control.Reset();
        {
            Watchdog watchdog("The player's destruction", 10000);
            player.reset();
        }
        // The window goes last, because the player was created with it as its owner.
        DestroyWindow(owner);
    }

    HWND owner = nullptr;
    const LONG origin[2] = {0, 0};
    const LONG size[2] = {160, 120};
    std::unique_ptr<CDSLibBatchPlayer> player;
    ComPtr<IDSLibBaseControls> control;
    std::vector<std::pair<int, DWORD>> entered;
};

}  // namespace

TEST_F(BatchPlayerOnATone, PlaysBothSegmentsToTheEndOfTheList)
{
    LONGLONG total = 0;
    ASSERT_EQ(S_OK, control->GetDuration(&total));
    EXPECT_EQ(kSecond, total);

    ASSERT_EQ(S_OK, control->Run());
    LONGLONG position = -1;
    // The callbacks are expected on this thread, so it has to pump messages while it waits.
    ASSERT_TRUE(PumpUntil([&] { return entered.size() == 2; }));
    // Entering the second segment is not yet the end; its half second still has to play before the
    // player's thread finishes.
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
        // Even rounds seek to 0.7 s of the list, which is in segment 1 (0.5 to 1 s). Odd rounds
        // seek to 0.2 s, in segment 0.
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
    // The vector has collected entries from all rounds, so only the last one tells how this run
    // ended.
    EXPECT_EQ(1, entered.back().first);
}
