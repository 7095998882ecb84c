/*
 * Runs the counting renderer in whole graphs and checks that it reports completion and counts what
 * reaches it. Its input is a generated wave file, the counting source or nothing at all. Tests
 * that read the counters keep a raw pointer beside the smart pointer; the smart pointer holds the
 * reference, so the raw one is valid only as long as the filter lives.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "TestFilters.h"

using testsupport::RunToCompletion;

TEST(Renderer, TakesAWaveFileFromWinesParserAndCompletes)
{
    testsupport::TempFolder folder;
    const CString path = folder / "tone.wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(2, 22050, 30000)));
    CCountingRenderer* renderer = nullptr;
    ComPtr<IBaseFilter> sink = MakeFilter(&renderer);
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(path, sink.Get());
    ASSERT_TRUE(wave.graph);

    EXPECT_EQ(EC_COMPLETE, RunToCompletion(wave.graph.Get()));
    // Only the audio data counts; the file's header must not reach the renderer.
    EXPECT_EQ(testsupport::WaveDataSize(2, 30000), renderer->Bytes());
}

TEST(Renderer, CountsAsARendererAndOtherFiltersDoNot)
{
    ComPtr<IBaseFilter> renderer = MakeFilter<CCountingRenderer>(nullptr);
    ComPtr<IAMFilterMiscFlags> flags;
    ASSERT_HRESULT_SUCCEEDED(renderer.As(IID_IAMFilterMiscFlags, flags));
    EXPECT_EQ(static_cast<ULONG>(AM_FILTER_MISC_FLAGS_IS_RENDERER), flags->GetMiscFlags());

    ComPtr<IBaseFilter> source = MakeFilter<CCountingSource>(nullptr, 1);
    EXPECT_EQ(E_NOINTERFACE, source.As(IID_IAMFilterMiscFlags, flags));
}

TEST(Renderer, WithoutAConnectionCompletesAtOnce)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> renderer = MakeFilter<CCountingRenderer>(nullptr);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer.Get(), L"Renderer"));
    // No upstream filter can send an end of stream here, so the renderer has to report completion
    // itself or the run would not end.
    EXPECT_EQ(EC_COMPLETE, RunToCompletion(graph.Get(), 3000));
}

TEST(Renderer, CompletesAgainOnEveryRun)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> source = MakeFilter<CCountingSource>(nullptr, 5);
    CCountingRenderer* renderer = nullptr;
    ComPtr<IBaseFilter> sink = MakeFilter(&renderer);
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source.Get(), L"Source"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(sink.Get(), L"Renderer"));
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.Get(), source.Get(), sink.Get()));

    for (int run = 1; run <= 2; ++run)
        EXPECT_EQ(EC_COMPLETE, RunToCompletion(graph.Get(), 5000)) << "run " << run;
    // The source starts again at sample 0 on each run while the renderer's counter runs on: 5 + 5
    // = 10.
    EXPECT_EQ(10, renderer->Samples());
}
