// "PW Stream Spiltter" between a source that the test drives and collecting
// sinks: every output gets every sample, and with the encoder preview's
// settings a slow preview output neither holds up nor thins the first one.
#include "support/DShowTestGraph.h"

#include "CollectingSink.h"
#include "TestPushSource.h"

#include "DSLibGraph.h"
#include "IInfTeeConfig.h"
#include "OutsideFilterClsids.h"

#include <atomic>
#include <thread>

namespace {

// REFERENCE_TIME counts units of 100 ns, so a frame lasts 40 ms and frame 3 starts at 1200000, or
// 120 ms.
constexpr REFERENCE_TIME kFrameTime = 400000;  // 25 a second

// Counts the samples that it is shown.
class SampleCounter : public ISampleGrabberCB
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_ISampleGrabberCB) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    // Both counts are constants because the counter lives on a test's stack: no Release may delete
    // it, so whoever registers it has to take it back before it goes out of scope.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample*) override
    {
        ++samples;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long) override { return S_OK; }

    std::atomic<int> samples{0};
};

// The length and the letter both tell the frames apart: frame 0 is 1000 times A and frame 27 is
// 1027 times B. Frames 26 apart share their letter but differ in length, so a lost or swapped
// frame changes the joined bytes.
std::string Frame(int index)
{
    return std::string(1000 + index, static_cast<char>('A' + index % 26));
}

// Leaves a graph of source and tee with nothing on the tee's outputs. A test makes its settings,
// attaches sinks with Collect while the graph is stopped, calls Push and then looks at what the
// sinks took.
class StreamSplitter : public testing::Test
{
protected:
    void SetUp() override
    {
        AM_MEDIA_TYPE type = {};
        type.majortype = MEDIATYPE_Video;
        type.subtype = MEDIASUBTYPE_RGB24;
        source = MakeTestPushSource(type, &pusher);
        IGraphBuilder* builder = graph.GraphBuilder();
        ASSERT_HRESULT_SUCCEEDED(builder->AddFilter(source.Get(), L"Source"));
        ASSERT_HRESULT_SUCCEEDED(graph.AddFilterByClsid(CLSID_PwStreamSplitter, tee.Put(), L"Video Tee"));
        ASSERT_HRESULT_SUCCEEDED(tee.As(IID_IInfTeeConfig, config));
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(testsupport::PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                                        testsupport::PinOf(tee.Get(), PINDIR_INPUT).Get(), nullptr));
    }

    void TearDown() override
    {
        // Push is what fills control, so it is empty in a test that never runs the graph. A
        // finished Push leaves the graph running, and it is stopped here before the members
        // release their filters.
        if (control)
            control->Stop();
    }

    // A sink on the tee's next free output.
    CCollectingSink* Collect(int output, bool gateOpen = true)
    {
        CCollectingSink* sink = nullptr;
        // The sink outlives this local reference because the graph holds one of its own after
        // AddFilter.
        ComPtr<IBaseFilter> filter = MakeCollectingSink(&sink, gateOpen, MEDIATYPE_Video);
        EXPECT_HRESULT_SUCCEEDED(graph.GraphBuilder()->AddFilter(filter.Get(), L"Sink"));
        EXPECT_HRESULT_SUCCEEDED(
            graph.GraphBuilder()->ConnectDirect(testsupport::PinOf(tee.Get(), PINDIR_OUTPUT, output).Get(),
                                                testsupport::PinOf(filter.Get(), PINDIR_INPUT).Get(), nullptr));
        return sink;
    }

    // Runs the graph without a clock and pushes the frames, 25 a second of
    // media time, and the end of the stream from a thread of their own:
    // false when that did not end within the limit.
    bool Push(int frames, DWORD limitMs = 10000)
    {
        ComPtr<IMediaFilter> filter;
        if (FAILED(graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid())) ||
            FAILED(graph.GraphBuilder()->QueryInterface(IID_IMediaControl, control.PutVoid())))
            return false;
        // Without a clock nothing is held until its start time: 200 frames are eight seconds of
        // media time but pass as fast as the filters take them.
        filter->SetSyncSource(nullptr);
        if (FAILED(control->Run()))
            return false;
        std::atomic<bool> done{false};
        // Deliver can wait for a buffer or inside a sink that holds its sample. On a thread of its
        // own that wait leaves the test free to watch the limit.
        std::thread pushing([&] {
            for (int index = 0; index < frames; ++index)
                pusher->Deliver(Frame(index), -1, index * kFrameTime);
            pusher->DeliverEndOfStream();
            done = true;
        });
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32 ms.
        for (const DWORD start = GetTickCount(); !done && GetTickCount() - start < limitMs;)
            Sleep(10);
        // Read before the Stop, which lets the thread finish and set done: a late end would
        // otherwise count as one in time.
        const bool finished = done;
        if (!finished)
            control->Stop();  // lets a held sample go, so that the thread ends
        pushing.join();
        return finished;
    }

    static std::string Frames(int count)
    {
        std::string all;
        for (int index = 0; index < count; ++index)
            all += Frame(index);
        return all;
    }

    CDSLibGraph graph;
    CTestPushSource* pusher = nullptr;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> tee;
    ComPtr<IInfTeeConfig> config;
    ComPtr<IMediaControl> control;
};

int OutputCount(IBaseFilter* filter)
{
    int count = 0;
    while (testsupport::PinOf(filter, PINDIR_OUTPUT, count))
        ++count;
    return count;
}

TEST_F(StreamSplitter, EveryOutputGetsEverySampleAndANewOutputIsOffered)
{
    SampleCounter counter;
    ASSERT_EQ(S_OK, config->SetSampleCallback(&counter));
    std::vector<CCollectingSink*> sinks;
    for (int output = 0; output < 3; ++output) {
        // The tee starts with two outputs and grows when no free one is left: the counts are 2, 2
        // and 3 before outputs 0, 1 and 2 connect, and 4 after the third.
        EXPECT_EQ(output < 2 ? 2 : output + 1, OutputCount(tee.Get())) << "before output " << output << " connects";
        sinks.push_back(Collect(output));
    }
    EXPECT_EQ(4, OutputCount(tee.Get())) << "a free output after all connected";
    ASSERT_TRUE(Push(30));
    const std::string expected = Frames(30);
    for (size_t output = 0; output < sinks.size(); ++output) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(sinks[output]->WaitForEndOfStream(5000));
        EXPECT_TRUE(sinks[output]->Bytes() == expected);
        const std::vector<CollectedSample> samples = sinks[output]->Samples();
        ASSERT_EQ(30u, samples.size());
        for (size_t index = 0; index < samples.size(); ++index)
            EXPECT_EQ(static_cast<REFERENCE_TIME>(index) * kFrameTime, samples[index].start);
        // Not zero to begin with, so that a call which leaves it unwritten cannot pass for no
        // drops.
        LONGLONG dropped = -1;
        EXPECT_EQ(S_OK, config->GetDroppedSamples(static_cast<LONG>(output), &dropped));
        EXPECT_EQ(0, dropped);
    }
    // Once for a sample and not once for an output, which would make 90.
    EXPECT_EQ(30, counter.samples) << "the callback sees each sample";
    // The counter goes out of scope before the fixture's graph does.
    ASSERT_EQ(S_OK, config->SetSampleCallback(nullptr));
}

TEST_F(StreamSplitter, TheEncoderPreviewSettingsAreTakenAndBadOnesRefused)
{
    // As the encoder preview calls them: the third, first, fifth and seventh operations.
    EXPECT_EQ(S_OK, config->SetDropWhenBusy(1));
    EXPECT_EQ(S_OK, config->SetLosslessOutputs(1));
    EXPECT_EQ(S_OK, config->SetSampleCallback(nullptr));
    EXPECT_EQ(S_OK, config->SetMaxFrameRate(25));
    LONG value = -1;
    EXPECT_EQ(S_OK, config->GetDropWhenBusy(&value));
    EXPECT_EQ(1, value);
    EXPECT_EQ(S_OK, config->GetLosslessOutputs(&value));
    EXPECT_EQ(1, value);
    EXPECT_EQ(S_OK, config->GetMaxFrameRate(&value));
    EXPECT_EQ(25, value);
    EXPECT_EQ(E_INVALIDARG, config->SetLosslessOutputs(-1));
    EXPECT_EQ(E_INVALIDARG, config->SetMaxFrameRate(-1));
    LONGLONG dropped = 0;
    EXPECT_EQ(E_INVALIDARG, config->GetDroppedSamples(2, &dropped));
    EXPECT_EQ(E_POINTER, config->GetDroppedSamples(0, nullptr));
    EXPECT_EQ(E_POINTER, config->GetMaxFrameRate(nullptr));
}

TEST_F(StreamSplitter, APreviewThatHoldsItsFirstSampleNeitherHoldsUpNorThinsTheFirstOutput)
{
    ASSERT_EQ(S_OK, config->SetDropWhenBusy(1));
    ASSERT_EQ(S_OK, config->SetLosslessOutputs(1));
    ASSERT_EQ(S_OK, config->SetSampleCallback(nullptr));
    // 25 a second allows a frame every 40 ms, the spacing of the pushed frames, so thinning has
    // nothing to take and the missing ones are drops.
    ASSERT_EQ(S_OK, config->SetMaxFrameRate(25));
    CCollectingSink* encoder = Collect(0);
    CCollectingSink* preview = Collect(1, false);
    // The preview's gate stays closed throughout. A tee that waited for it would block the pushing
    // thread until Push gave up and returned false.
    ASSERT_TRUE(Push(200)) << "the first output's samples went through while the preview held its first";
    ASSERT_TRUE(encoder->WaitForEndOfStream(5000));
    EXPECT_TRUE(encoder->Bytes() == Frames(200));
    EXPECT_EQ(200u, encoder->Samples().size());
    EXPECT_TRUE(preview->WaitForSample(1000));
    LONGLONG dropped = -1;
    EXPECT_EQ(S_OK, config->GetDroppedSamples(0, &dropped));
    EXPECT_EQ(0, dropped);
    EXPECT_EQ(S_OK, config->GetDroppedSamples(1, &dropped));
    EXPECT_GT(dropped, 190) << "the preview's copies found no free buffer";
}

TEST_F(StreamSplitter, APreviewIsThinnedToItsFrameRateWithoutDrops)
{
    ASSERT_EQ(S_OK, config->SetLosslessOutputs(1));
    // 10 a second asks for 100 ms between preview frames. Frames 1 and 2, at 40 and 80 ms, come
    // too early and frame 3, at 120 ms, passes; of frames 0 to 49 that leaves 0, 3 and so on to
    // 48, which is 17.
    ASSERT_EQ(S_OK, config->SetMaxFrameRate(10));
    CCollectingSink* encoder = Collect(0);
    CCollectingSink* preview = Collect(1);
    ASSERT_TRUE(Push(50));
    ASSERT_TRUE(encoder->WaitForEndOfStream(5000));
    ASSERT_TRUE(preview->WaitForEndOfStream(5000));
    EXPECT_EQ(50u, encoder->Samples().size());
    const std::vector<CollectedSample> shown = preview->Samples();
    ASSERT_EQ(17u, shown.size()) << "every third frame: 120 ms apart, the first 100 ms or more";
    std::string expected;
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(static_cast<REFERENCE_TIME>(index) * 3 * kFrameTime, shown[index].start);
        expected += Frame(static_cast<int>(index) * 3);
    }
    EXPECT_TRUE(preview->Bytes() == expected) << "copies of the frames";
}

}  // namespace
