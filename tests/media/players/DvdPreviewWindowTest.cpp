// The DVD preview with the system's renderers: the picture of the test DVD
// shows in a child window of the owner, and the disc plays to its end.
#include "support/DShowTestGraph.h"

#include "DSLibDVDSimplePreview.h"
#include "DSLibGraphHelpers.h"

#include <memory>
#include <string>

namespace {

class DvdPreviewWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(nullptr, owner);
        HRESULT created = E_FAIL;
        preview = std::make_unique<CDSLibDVDSimplePreview>(&created);
        ASSERT_EQ(S_OK, created);
        ASSERT_EQ(S_OK, preview->Open(testsupport::BuildMediaPathWide("containers\\DVD").c_str()));
        ASSERT_EQ(S_OK, preview->CreateVideoWindow(owner, 0, 4, 8, 160, 120));
    }
    void TearDown() override
    {
        preview.reset();
        DestroyWindow(owner);
    }

    bool HasConnectedRenderer(LPCWSTR name)
    {
        ComPtr<IBaseFilter> filter;
        if (FAILED(preview->Graph()->FilterGraph2()->FindFilterByName(name, filter.Put())))
            return false;
        ComPtr<IPin> input, peer;
        return SUCCEEDED(DSLibGetInputPin(filter.Get(), 0, input.Put())) && SUCCEEDED(input->ConnectedTo(peer.Put()));
    }

    // Plays from the start until the graph completes: the completion code.
    LONG PlayToTheEnd()
    {
        EXPECT_HRESULT_SUCCEEDED(preview->Play());
        LONG code = 0;
        EXPECT_EQ(S_OK, preview->Graph()->MediaEvent()->WaitForCompletion(15000, &code));
        EXPECT_EQ(S_OK, preview->Stop());
        return code;
    }

    HWND owner = nullptr;
    std::unique_ptr<CDSLibDVDSimplePreview> preview;
};

}  // namespace

TEST_F(DvdPreviewWindow, TheVideoWindowIsAChildOfTheOwnerAlsoAfterATitleChange)
{
    EXPECT_TRUE(HasConnectedRenderer(L"VideoRnd"));
    EXPECT_TRUE(HasConnectedRenderer(L"AudioRnd"));
    GUID renderer = GUID_NULL;
    EXPECT_EQ(S_OK, preview->GetRendererClassId(&renderer));
    HWND video = nullptr;
    ASSERT_EQ(S_OK, preview->GetVideoWindow(&video));
    EXPECT_EQ(owner, GetParent(video));

    ASSERT_EQ(S_OK, preview->SelectTitle(1));
    ASSERT_EQ(S_OK, preview->Apply());
    EXPECT_TRUE(HasConnectedRenderer(L"VideoRnd"));
    EXPECT_TRUE(HasConnectedRenderer(L"AudioRnd"));
    HWND again = nullptr;
    ASSERT_EQ(S_OK, preview->GetVideoWindow(&again));
    EXPECT_EQ(owner, GetParent(again));
}

TEST_F(DvdPreviewWindow, TheDvdPlaysToItsEndBeforeAndAfterATitleChange)
{
    // Wine runs a graph only once every renderer has paused with a sample or
    // the end of its stream.
    ASSERT_HRESULT_SUCCEEDED(preview->Pause());
    OAFilterState state = State_Stopped;
    ASSERT_EQ(S_OK, preview->Graph()->MediaControl()->GetState(5000, &state));
    EXPECT_EQ(EC_COMPLETE, PlayToTheEnd());
    ASSERT_EQ(S_OK, preview->SelectTitle(1));
    ASSERT_EQ(S_OK, preview->Apply());
    ASSERT_EQ(S_OK, preview->SelectAudioStream(1));
    EXPECT_EQ(EC_COMPLETE, PlayToTheEnd());
}
