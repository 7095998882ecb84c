/*
 * Drives the source's streaming thread through complete graphs: a finite stream, an endless one
 * that is stopped and restarted, and one that fails midway. The source counts samples as it fills
 * them and the renderer or the grabber callback counts what arrives, so the tests can compare both
 * ends. Filters must be in the graph before their pins are connected, and connected before the
 * graph runs.
 */
#include "support/DShowTestGraph.h"

#include "TestFilters.h"

using testsupport::ConnectFirstPins;
using testsupport::MakeFilterGraph;
using testsupport::RunToCompletion;

TEST(SourceStream, DeliversEverySampleToOurRendererAndEndsTheStream)
{
    ComPtr<IGraphBuilder> graph = MakeFilterGraph();
    CCountingSource* source = nullptr;
    CCountingRenderer* renderer = nullptr;
    ComPtr<IBaseFilter> sourceFilter = MakeFilter(&source, 25);
    ComPtr<IBaseFilter> rendererFilter = MakeFilter(&renderer);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(sourceFilter.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(rendererFilter.Get(), L"Renderer"));
    ASSERT_HRESULT_SUCCEEDED(ConnectFirstPins(graph.Get(), sourceFilter.Get(), rendererFilter.Get()));

    EXPECT_EQ(EC_COMPLETE, RunToCompletion(graph.Get()));
    EXPECT_EQ(25, renderer->Samples());
    // 25 samples of 4096 bytes make 102400 bytes.
    EXPECT_EQ(25 * CCountingSource::kBufferSize, renderer->Bytes());
}

TEST(SourceStream, FeedsWinesSampleGrabberAndNullRenderer)
{
    ComPtr<IGraphBuilder> graph = MakeFilterGraph();
    ComPtr<IBaseFilter> source = MakeFilter<CCountingSource>(nullptr, 10);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source.Get(), L"Source"));
    ComPtr<IBaseFilter> grabber = testsupport::AddSystemFilter(graph.Get(), CLSID_SampleGrabber, L"Grabber");
    ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.Get(), CLSID_NullRenderer, L"Null");
    ASSERT_TRUE(grabber && sink);
    testsupport::GrabbedByteCounter counter;
    ComPtr<ISampleGrabber> control;
    ASSERT_HRESULT_SUCCEEDED(grabber.As(IID_ISampleGrabber, control));
    // The 1 selects BufferCB, which passes the bytes of a buffer, instead of SampleCB, which
    // passes the sample.
    ASSERT_HRESULT_SUCCEEDED(control->SetCallback(&counter, 1));
    ASSERT_HRESULT_SUCCEEDED(ConnectFirstPins(graph.Get(), source.Get(), grabber.Get()));
    ASSERT_HRESULT_SUCCEEDED(ConnectFirstPins(graph.Get(), grabber.Get(), sink.Get()));

    EXPECT_EQ(EC_COMPLETE, RunToCompletion(graph.Get()));
    EXPECT_EQ(10 * CCountingSource::kBufferSize, counter.bytes);
    // The counter lives on the stack and is destroyed before the graph and the grabber, which were
    // declared earlier, so the grabber must give up its pointer first.
    control->SetCallback(nullptr, 1);
}

TEST(SourceStream, StopsAnEndlessStreamAndStartsAgain)
{
    ComPtr<IGraphBuilder> graph = MakeFilterGraph();
    CCountingSource* source = nullptr;
    // A negative count makes the stream endless; only Stop can end it.
    ComPtr<IBaseFilter> sourceFilter = MakeFilter(&source, -1);
    ComPtr<IBaseFilter> renderer = MakeFilter<CCountingRenderer>(nullptr);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(sourceFilter.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer.Get(), L"Renderer"));
    ASSERT_HRESULT_SUCCEEDED(ConnectFirstPins(graph.Get(), sourceFilter.Get(), renderer.Get()));
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(graph.As(IID_IMediaControl, control));
    ComPtr<IMediaFilter> clockless;
    ASSERT_HRESULT_SUCCEEDED(graph.As(IID_IMediaFilter, clockless));
    // Without a clock the renderer does not wait for the time stamps, so the samples flow as fast
    // as they are made.
    clockless->SetSyncSource(nullptr);

    for (int run = 1; run <= 3; ++run) {
        // The counter is not reset between runs, so progress is measured from its value before
        // this one.
        const long before = source->Delivered();
        ASSERT_HRESULT_SUCCEEDED(control->Run());
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps. The limit of 5 seconds
        // turns a stalled stream into a failed check instead of a hang.
        while (source->Delivered() < before + 20 && GetTickCount() - start < 5000)
            Sleep(1);
        ASSERT_GE(source->Delivered(), before + 20) << "the stream does not flow, run " << run;
        EXPECT_HRESULT_SUCCEEDED(control->Stop()) << "run " << run;
        const long stopped = source->Delivered();
        // A thread that outlived Stop would fill more samples during this pause and change the
        // count.
        Sleep(50);
        EXPECT_EQ(stopped, source->Delivered()) << "the stream goes on after Stop, run " << run;
    }
}

TEST(SourceStream, AFailingFillAbortsTheGraphWithItsError)
{
    ComPtr<IGraphBuilder> graph = MakeFilterGraph();
    // Ten samples are planned, but the fill at index 3 fails, so only samples 0, 1 and 2 arrive.
    ComPtr<IBaseFilter> source = MakeFilter<CCountingSource>(nullptr, 10, 3);
    CCountingRenderer* renderer = nullptr;
    ComPtr<IBaseFilter> rendererFilter = MakeFilter(&renderer);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(rendererFilter.Get(), L"Renderer"));
    ASSERT_HRESULT_SUCCEEDED(ConnectFirstPins(graph.Get(), source.Get(), rendererFilter.Get()));

    LONG_PTR error = 0;
    EXPECT_EQ(EC_ERRORABORT, RunToCompletion(graph.Get(), 10000, &error));
    // The event parameter is pointer-sized; the cast brings it back to the 32-bit HRESULT for the
    // comparison.
    EXPECT_EQ(E_FAIL, static_cast<HRESULT>(error));
    EXPECT_EQ(3, renderer->Samples());
}
