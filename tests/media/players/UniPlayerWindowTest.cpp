// The universal player with its video window: a file plays to its end
// through the video and the sound renderer.
#include "support/DShowTestGraph.h"

#include "DSLibGraphHelpers.h"
#include "DSLibUniPlayer.h"

#include <memory>
#include <string>

namespace {

std::wstring Media(LPCSTR name)
{
    return testsupport::BuildMediaPathWide(CString("containers\\") + name);
}

bool HasConnectedRenderer(CDSLibUniPlayer& player, LPCWSTR name)
{
    ComPtr<IBaseFilter> filter;
    if (FAILED(player.Graph()->FilterGraph2()->FindFilterByName(name, filter.Put())))
        return false;
    ComPtr<IPin> input, peer;
    return SUCCEEDED(DSLibGetInputPin(filter.Get(), 0, input.Put())) && SUCCEEDED(input->ConnectedTo(peer.Put()));
}

// A universal player in an owner window, with its controls.
class UniPlayerWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(nullptr, owner);
        const LONG style = 0;
        const LONG position[2] = {4, 8};
        const LONG size[2] = {160, 120};
        HRESULT created = E_FAIL;
        player = std::make_unique<CDSLibUniPlayer>(&created, owner, &style, position, size);
        ASSERT_EQ(S_OK, created);
        ASSERT_EQ(S_OK, player->NonDelegatingQueryInterface(IID_IDSLibBaseControls, controls.PutVoid()));
    }

    void TearDown() override
    {
        controls.Reset();  // the player answers its controls' references
        player.reset();
        if (owner)
            DestroyWindow(owner);
    }

    // Runs the file that is set to its end and stops.
    void PlayToTheEnd()
    {
        ASSERT_HRESULT_SUCCEEDED(controls->Run());
        LONG code = 0;
        EXPECT_EQ(S_OK, controls->WaitForCompletion(&code, 15000));
        EXPECT_EQ(EC_COMPLETE, code);
        EXPECT_EQ(S_OK, controls->Stop());
    }

    HWND owner = nullptr;
    std::unique_ptr<CDSLibUniPlayer> player;
    ComPtr<IDSLibBaseControls> controls;
};

}  // namespace

TEST_F(UniPlayerWindow, AVideoFilePlaysToItsEndThroughBothRenderers)
{
    ASSERT_HRESULT_SUCCEEDED(player->SetFileName(Media("raw.avi").c_str(), nullptr));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"VideoRnd"));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"AudioRnd"));
    HWND video = nullptr;
    ASSERT_EQ(S_OK, player->GetVideoWindow(&video));
    EXPECT_EQ(owner, GetParent(video));
    PlayToTheEnd();

    // Another file tears the first one down.
    ASSERT_HRESULT_SUCCEEDED(player->SetFileName(Media("tone.wav").c_str(), nullptr));
    EXPECT_FALSE(HasConnectedRenderer(*player, L"VideoRnd"));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"AudioRnd"));
}

// A new player for each file: after one file has played to its end, a
// player's next wait for the completion returns at once under Wine.
class DecodedVideoPlayer : public UniPlayerWindow, public testing::WithParamInterface<const char*>
{
};

TEST_P(DecodedVideoPlayer, PlaysToItsEndThroughBothRenderers)
{
    ASSERT_HRESULT_SUCCEEDED(player->SetFileName(testsupport::BuildMediaPathWide(GetParam()).c_str(), nullptr));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"VideoRnd"));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"AudioRnd"));
    const DWORD start = GetTickCount();
    PlayToTheEnd();
    EXPECT_GT(GetTickCount() - start, 1500u) << "the 2 s file in real time";
}

INSTANTIATE_TEST_SUITE_P(OutsideVideoDecoders, DecodedVideoPlayer,
                         testing::Values("containers\\program.mpg", "video\\h264.mp4", "containers\\clip.mp4",
                                         "containers\\clip.flv"));
