/*
 * Checks the helpers that create a filter and add it to a graph, tell which graph a filter is in,
 * find the source and parser of a file, and create MPEG-4 DMO decoders. Real graphs with system
 * filters serve for the usual cases; a scripted filter stands in where a filter with a certain
 * class ID or pin is needed. The tests also pin down the difference between S_FALSE, for something
 * not found, and the error codes for bad arguments.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"
#include "IDSLibTestRendererControl.h"
#include "ScriptedFilter.h"

using testsupport::PinOf;

namespace {

// {1B7D3A55-6C2E-4F80-9A1D-2E4C6B8DAF01}
const CLSID kScriptedSourceClsid = {0x1B7D3A55, 0x6C2E, 0x4F80, {0x9A, 0x1D, 0x2E, 0x4C, 0x6B, 0x8D, 0xAF, 0x01}};

// Gives each test a temporary folder of its own with a fresh wave file in it, so no test depends
// on files left by another.
class GraphHelpers : public testing::Test
{
protected:
    void SetUp() override
    {
        wavePath = folder / "tone.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(wavePath, testsupport::MakeWaveFile(1, 8000, 800)));
    }

    testsupport::TempFolder folder;
    CString wavePath;
};

}  // namespace

TEST_F(GraphHelpers, AddFilterCreatesThroughTheTableAndNamesIt)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, DSLibAddFilter(graph.Get(), filter.Put(), CLSID_DSLibTestRenderer, L"Probe"));
    EXPECT_EQ(std::vector<std::wstring>{L"Probe"}, testsupport::FilterNames(graph.Get()));
    // The name alone would not prove which class was created; only the right filter answers for
    // this interface.
    ComPtr<IDSLibTestRendererControl> control;
    EXPECT_HRESULT_SUCCEEDED(filter.As(IID_IDSLibTestRendererControl, control));

    EXPECT_EQ(E_POINTER, DSLibAddFilter(graph.Get(), filter.Put(), CLSID_DSLibTestRenderer, nullptr));
    EXPECT_EQ(E_POINTER, DSLibAddFilter(nullptr, filter.Put(), CLSID_DSLibTestRenderer, L"x"));
    // This class ID belongs to the test and is registered nowhere, so creation fails. The pointer
    // must then come back empty, although the first call had filled it.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, DSLibAddFilter(graph.Get(), filter.Put(), kScriptedSourceClsid, L"x"));
    EXPECT_FALSE(filter);
}

TEST_F(GraphHelpers, IsFilterInGraphTellsWhichGraph)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IGraphBuilder> other = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> filter = testsupport::AddSystemFilter(graph.Get(), CLSID_NullRenderer, L"Null");
    ComPtr<IBaseFilter> loose = MakeScriptedFilter(nullptr);
    // The three answers: 0 for the graph asked about, 2 for a filter that sits in a different
    // graph, 1 for a filter in none.
    EXPECT_EQ(0, DSLibIsFilterInGraph(filter.Get(), graph.Get()));
    EXPECT_EQ(2, DSLibIsFilterInGraph(filter.Get(), other.Get()));
    EXPECT_EQ(1, DSLibIsFilterInGraph(loose.Get(), graph.Get()));
    EXPECT_EQ(E_POINTER, DSLibIsFilterInGraph(nullptr, graph.Get()));
}

TEST_F(GraphHelpers, FindsTheSourceAndTheParserOfAFile)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> found;
    CLSID clsid = GUID_NULL;
    // Both places for a result are null, so the call could tell its caller nothing and is refused.
    EXPECT_EQ(E_INVALIDARG, DSLibFindSourceFilter(graph.Get(), nullptr, nullptr));
    EXPECT_EQ(S_FALSE, DSLibFindSourceFilter(graph.Get(), found.Put(), &clsid)) << "an empty graph";

    ComPtr<IBaseFilter> source = testsupport::AddFileSource(graph.Get(), wavePath);
    ASSERT_TRUE(source);
    // The reader is in the graph, but its output leads nowhere, so there is no parser to name.
    EXPECT_EQ(S_FALSE, DSLibGetSourceParserClsid(graph.Get(), &clsid)) << "the reader is not connected";

    // A second graph is used, as the first already holds an unconnected reader. The temporary
    // pointer to it dies at the end of this statement; from then on wave.graph keeps the graph
    // alive.
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(wavePath, nullptr, testsupport::MakeFilterGraph().Get());
    ASSERT_TRUE(wave.graph);
    ASSERT_EQ(S_OK, DSLibFindSourceFilter(wave.graph.Get(), found.Put(), &clsid));
    EXPECT_EQ(wave.source.Get(), found.Get());
    EXPECT_EQ(CLSID_AsyncReader, clsid);
    // Here the reader's output is connected, and the filter at the other end is the parser.
    ASSERT_EQ(S_OK, DSLibGetSourceParserClsid(wave.graph.Get(), &clsid));
    EXPECT_EQ(testsupport::kClsidWaveParser, clsid);
    EXPECT_EQ(E_INVALIDARG, DSLibGetSourceParserClsid(wave.graph.Get(), nullptr));
}

TEST_F(GraphHelpers, ASourceThatParsesItselfIsItsOwnParser)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    CScriptedFilter* source = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&source, kScriptedSourceClsid);
    // The pin offers audio instead of a raw byte stream, so no separate parser is needed. That is
    // why this unconnected source gets S_OK while the unconnected file reader above gets S_FALSE.
    source->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)});
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(filter.Get(), L"Parsing source"));
    CLSID clsid = GUID_NULL;
    ASSERT_EQ(S_OK, DSLibGetSourceParserClsid(graph.Get(), &clsid));
    EXPECT_EQ(kScriptedSourceClsid, clsid);
}

TEST_F(GraphHelpers, Mpeg4DmoDecodersOnlyForTheirFourccs)
{
    ComPtr<IBaseFilter> filter;
    EXPECT_EQ(E_INVALIDARG, DSLibCreateMpeg4DmoDecoder(filter.Put(), DSLibFourcc("DIVX")));
    EXPECT_FALSE(filter);
    // Wine has no such DMO: the wrapper's failure comes back and nothing is handed out.
    const HRESULT hr = DSLibCreateMpeg4DmoDecoder(filter.Put(), DSLibFourcc("MP43"));
    // Result and pointer must agree, whichever way the creation went, so the test also holds on a
    // system that has the DMO.
    EXPECT_EQ(SUCCEEDED(hr), static_cast<bool>(filter));
}
