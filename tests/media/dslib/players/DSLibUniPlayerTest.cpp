/*
 * Runs the universal player on a real filter graph, with and without an owner window, and checks
 * what opening a file leaves behind. Each test passes a name to SetFileName and then looks at the
 * player's graph, where renderers are found by filter name, or at its log. The fixture ties the
 * player to a window it owns, so the two have to be torn down in order.
 */
#include "support/DShowTestGraph.h"
#include "support/WideText.h"

#include "DSLibGraphHelpers.h"
#include "DSLibUniPlayer.h"

#include <string>
#include <vector>

namespace {

using testsupport::Wide;

std::wstring Media(LPCSTR name)
{
    return Wide(testsupport::BuildMediaPath(CString("containers\\") + name));
}

// A renderer of the player's graph that has its input connected.
bool HasConnectedRenderer(CDSLibUniPlayer& player, LPCWSTR name)
{
    // A filter that is missing and one that is present but unconnected both give false; the tests
    // do not tell them apart.
    ComPtr<IBaseFilter> filter;
    if (FAILED(player.Graph()->FilterGraph2()->FindFilterByName(name, filter.Put())))
        return false;
    ComPtr<IPin> input, peer;
    return SUCCEEDED(DSLibGetInputPin(filter.Get(), 0, input.Put())) && SUCCEEDED(input->ConnectedTo(peer.Put()));
}

class UniPlayerWithWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // Created without WS_VISIBLE, so no window appears while the tests run.
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(nullptr, owner);
        player = std::make_unique<CDSLibUniPlayer>(&created, owner, &style, position, size);
        ASSERT_EQ(S_OK, created);
    }
    void TearDown() override
    {
        // The player was built on the window's handle, so it goes before the window does.
        player.reset();
        DestroyWindow(owner);
    }

    HWND owner = nullptr;
    const LONG style = 0;
    const LONG position[2] = {4, 8};
    const LONG size[2] = {160, 120};
    // Starts as a failure, so a constructor that never reports its result fails the setup.
    HRESULT created = E_FAIL;
    std::unique_ptr<CDSLibUniPlayer> player;
};

}  // namespace

TEST(DSLibUniPlayer, WithoutAWindowAFileOpensButNoRendererIsConnected)
{
    HRESULT created = E_FAIL;
    CDSLibUniPlayer player(&created, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(S_OK, created);
    ASSERT_HRESULT_SUCCEEDED(player.SetFileName(Media("tone.wav").c_str(), nullptr));
    EXPECT_FALSE(HasConnectedRenderer(player, L"AudioRnd"));
    EXPECT_FALSE(HasConnectedRenderer(player, L"VideoRnd"));
    std::string first;
    ASSERT_TRUE(player.Log().GetLine(0, first));
    EXPECT_EQ("CDSLibUniPlayer::CDSLibUniPlayer Start", first);
}

TEST(DSLibUniPlayer, AFileThatCannotBeOpenedIsLoggedAndLeavesTheGraphEmpty)
{
    HRESULT created = E_FAIL;
    CDSLibUniPlayer player(&created, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(FAILED(player.SetFileName(L"Z:\\no\\such\\file.avi", nullptr)));
    std::string line;
    // The error has to be the last thing logged, with nothing written after it.
    ASSERT_TRUE(player.Log().GetLine(player.Log().GetLineCount() - 1, line));
    EXPECT_EQ("CDSLibUniPlayer::SetFileName Error: Can't Open input media...", line);
    EXPECT_TRUE(testsupport::FilterNames(player.Graph()->GraphBuilder()).empty());
    LPOLESTR name = nullptr;
    EXPECT_EQ(E_NOTIMPL, player.GetCurFile(&name, nullptr));
    // MAX_PATH characters without the terminator are already one too many.
    const std::wstring tooLong(MAX_PATH, L'a');
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), player.SetFileName(tooLong.c_str(), nullptr));
}

TEST(DSLibUniPlayer, TheControlsComeFromThePlayerAndLeadBackToIt)
{
    HRESULT created = E_FAIL;
    CDSLibUniPlayer player(&created, nullptr, nullptr, nullptr, nullptr);
    ComPtr<IDSLibBaseControls> controls;
    ASSERT_EQ(S_OK, player.NonDelegatingQueryInterface(IID_IDSLibBaseControls, controls.PutVoid()));
    ComPtr<IFileSinkFilter> sink;
    ASSERT_EQ(S_OK, controls->QueryInterface(IID_IFileSinkFilter, sink.PutVoid()));
    // The cast picks the player's own IFileSinkFilter base, since pointers to different bases of
    // one object may differ. Equality shows that the controls pass the query on to the player.
    EXPECT_EQ(static_cast<IFileSinkFilter*>(&player), sink.Get());
    ComPtr<IDSLibBaseAudioRenderer> audio;
    EXPECT_EQ(S_OK, sink->QueryInterface(IID_IDSLibBaseAudioRenderer, audio.PutVoid()));
}

TEST_F(UniPlayerWithWindow, AnAudioOnlyFileConnectsOnlyTheSoundRendererAndANullNameCloses)
{
    ASSERT_HRESULT_SUCCEEDED(player->SetFileName(Media("tone.wav").c_str(), nullptr));
    EXPECT_TRUE(HasConnectedRenderer(*player, L"AudioRnd"));
    EXPECT_FALSE(HasConnectedRenderer(*player, L"VideoRnd"));

    // Closing is a success, but S_FALSE sets it apart from an opened file. The graph loses its
    // filters, renderers included.
    EXPECT_EQ(S_FALSE, player->SetFileName(nullptr, nullptr));
    EXPECT_TRUE(testsupport::FilterNames(player->Graph()->GraphBuilder()).empty());
}
