/*
 * Connects the counting source to the counting renderer in a real filter graph and checks what
 * their pins report and refuse. The fixture adds both filters and fetches one pin from each, but
 * leaves them unconnected, so a test that needs a connection makes it itself. The last test goes
 * through the states in order: unconnected, connected, paused and stopped, since Disconnect
 * answers differently in them.
 */
#include "support/DShowTestGraph.h"

#include "TestFilters.h"

using testsupport::PinOf;

namespace {

class PinConnection : public testing::Test
{
protected:
    void SetUp() override
    {
        graph = testsupport::MakeFilterGraph();
        source = MakeFilter<CCountingSource>(nullptr, 3);
        renderer = MakeFilter<CCountingRenderer>(nullptr);
        ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer.Get(), L"Renderer"));
        output = PinOf(source.Get(), PINDIR_OUTPUT);
        input = PinOf(renderer.Get(), PINDIR_INPUT);
        ASSERT_TRUE(output && input);
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> renderer;
    ComPtr<IPin> output;
    ComPtr<IPin> input;
};

}  // namespace

TEST_F(PinConnection, BothSidesKnowTheirPeerAndTheAgreedType)
{
    ASSERT_HRESULT_SUCCEEDED(graph->ConnectDirect(output.Get(), input.Get(), nullptr));

    ComPtr<IPin> peer;
    ASSERT_HRESULT_SUCCEEDED(output->ConnectedTo(peer.Put()));
    EXPECT_EQ(input.Get(), peer.Get());
    ASSERT_HRESULT_SUCCEEDED(input->ConnectedTo(peer.Put()));
    EXPECT_EQ(output.Get(), peer.Get());

    CMediaType type;
    ASSERT_HRESULT_SUCCEEDED(input->ConnectionMediaType(&type));
    const CMediaType pcm = MakePcmType();
    EXPECT_EQ(MEDIASUBTYPE_PCM, type.subtype);
    // The sizes must match before the memcmp, which reads cbFormat bytes from both blocks.
    ASSERT_EQ(pcm.cbFormat, type.cbFormat);
    EXPECT_EQ(0, memcmp(pcm.pbFormat, type.pbFormat, pcm.cbFormat));

    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, input->ReceiveConnection(output.Get(), &type));
}

TEST_F(PinConnection, PinsDescribeThemselves)
{
    PIN_INFO info = {};
    ASSERT_HRESULT_SUCCEEDED(output->QueryPinInfo(&info));
    EXPECT_EQ(source.Get(), info.pFilter);
    EXPECT_EQ(PINDIR_OUTPUT, info.dir);
    EXPECT_STREQ(L"Out", info.achName);
    // QueryPinInfo adds a reference to the filter it returns, and the raw pointer in PIN_INFO does
    // not release it.
    info.pFilter->Release();

    LPWSTR id = nullptr;
    ASSERT_HRESULT_SUCCEEDED(input->QueryId(&id));
    EXPECT_STREQ(L"In", id);
    // The caller owns the string from QueryId, which comes from the COM task allocator.
    CoTaskMemFree(id);

    ComPtr<IPin> found;
    EXPECT_HRESULT_SUCCEEDED(renderer->FindPin(L"In", found.Put()));
    EXPECT_EQ(input.Get(), found.Get());
    EXPECT_EQ(VFW_E_NOT_FOUND, renderer->FindPin(L"Out", found.Put()));

    FILTER_INFO filterInfo = {};
    ASSERT_HRESULT_SUCCEEDED(renderer->QueryFilterInfo(&filterInfo));
    EXPECT_STREQ(L"Renderer", filterInfo.achName);
    EXPECT_TRUE(filterInfo.pGraph != nullptr);
    // The graph pointer carries a reference too, as in PIN_INFO.
    filterInfo.pGraph->Release();
}

TEST_F(PinConnection, RefusesTypesDirectionsAndChangesWhileRunning)
{
    CMediaType video;
    video.majortype = MEDIATYPE_Video;
    video.subtype = MEDIASUBTYPE_RGB24;
    // S_FALSE is a success code, so a check with FAILED would miss this refusal.
    EXPECT_EQ(S_FALSE, input->QueryAccept(&video));
    EXPECT_HRESULT_FAILED(graph->ConnectDirect(output.Get(), input.Get(), &video));

    ComPtr<IBaseFilter> otherSource = MakeFilter<CCountingSource>(nullptr, 1);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(otherSource.Get(), L"Other"));
    // Both pins are outputs, so the direction has to be refused before any media type matters.
    EXPECT_EQ(VFW_E_INVALID_DIRECTION, output->Connect(PinOf(otherSource.Get(), PINDIR_OUTPUT).Get(), nullptr));

    // Nothing is connected yet: the two refused attempts above must leave the pin free, and
    // disconnecting a free pin gives S_FALSE instead of S_OK.
    EXPECT_EQ(S_FALSE, input->Disconnect());
    ASSERT_HRESULT_SUCCEEDED(graph->ConnectDirect(output.Get(), input.Get(), nullptr));
    ComPtr<IMediaFilter> clockless;
    ASSERT_HRESULT_SUCCEEDED(graph.As(IID_IMediaFilter, clockless));
    clockless->SetSyncSource(nullptr);
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(graph.As(IID_IMediaControl, control));
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    EXPECT_EQ(VFW_E_NOT_STOPPED, input->Disconnect());
    // The same pin that refused while paused must let go once the graph has stopped.
    control->Stop();
    EXPECT_EQ(S_OK, input->Disconnect());
}
