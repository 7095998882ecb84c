// The batch player with its video window: segments of video files play
// through to the end of the list, the next file opening on the test's own
// thread, which also receives the segment changes.
#include "support/DShowTestGraph.h"
#include "support/ThreadPump.h"

#include "DSLibBatchPlayer.h"

#include <memory>
#include <string>
#include <vector>

using testsupport::PumpUntil;
using testsupport::Watchdog;

namespace {

const LONGLONG kSecond = 10000000;

std::wstring Media(LPCSTR name)
{
    const CString path = testsupport::BuildMediaPath(CString("containers\\") + name);
    std::wstring wide(static_cast<size_t>(path.GetLength()), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), &wide[0], path.GetLength());
    return wide;
}

LONG CALLBACK Entered(int segment, LONG_PTR user)
{
    reinterpret_cast<std::vector<std::pair<int, DWORD>>*>(user)->emplace_back(segment, GetCurrentThreadId());
    return S_OK;
}

class BatchPlayerWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(nullptr, owner);
        player = std::make_unique<CDSLibBatchPlayer>(owner, origin, size);
        ASSERT_EQ(S_OK, player->SetCallback(&Entered, reinterpret_cast<LONG_PTR>(&entered)));
        ASSERT_EQ(S_OK, player->NonDelegatingQueryInterface(IID_IDSLibBaseControls, control.PutVoid()));
    }
    void TearDown() override
    {
        control.Reset();
        {
            Watchdog watchdog("The player's destruction", 10000);
            player.reset();
        }
        DestroyWindow(owner);
    }

    void Add(LPCSTR file, LONGLONG begin, LONGLONG end)
    {
        ASSERT_EQ(S_OK, player->AddSegment(&begin, &end, Media(file).c_str(), nullptr));
    }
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

    HWND owner = nullptr;
    const LONG origin[2] = {4, 8};
    const LONG size[2] = {160, 120};
    std::unique_ptr<CDSLibBatchPlayer> player;
    ComPtr<IDSLibBaseControls> control;
    std::vector<std::pair<int, DWORD>> entered;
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
