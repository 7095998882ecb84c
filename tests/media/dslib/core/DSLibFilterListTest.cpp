/*
 * Checks the list that remembers filters and later takes them out of a graph. The list holds a
 * reference to each filter it is given, while the test keeps its own pointers to look at the
 * filters afterwards. The tests cover the state of a listed filter's input pin, removal by pointer
 * and by index, and emptying the whole list. Throughout, the content of the list and that of the
 * graph are checked separately, because a filter can be in one and not in the other.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibFilterList.h"
#include "ScriptedFilter.h"

using testsupport::FilterNames;

namespace {

// Puts a scripted filter without pins into the graph under the given name. The returned pointer is
// a reference besides the graph's own, so the filter outlives its removal from the graph.
ComPtr<IBaseFilter> AddedFilter(IGraphBuilder* graph, LPCWSTR name)
{
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(nullptr);
    graph->AddFilter(filter.Get(), name);
    return filter;
}

}  // namespace

TEST(DSLibFilterList, TellsWhetherAListedFiltersInputIsConnected)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(1, 8000, 100)));
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(folder / "a.wav");
    ASSERT_TRUE(wave.graph);
    ComPtr<IBaseFilter> loose = testsupport::AddSystemFilter(wave.graph.Get(), CLSID_NullRenderer, L"Loose");

    DSLibFilterList list;
    // Add takes over one reference. Detaching a temporary copy hands over exactly one and leaves
    // the test's own pointer valid.
    ASSERT_EQ(S_OK, list.Add(ComPtr<IBaseFilter>(wave.sink).Detach()));
    ASSERT_EQ(S_OK, list.Add(ComPtr<IBaseFilter>(loose).Detach()));
    ASSERT_EQ(S_OK, list.Add(ComPtr<IBaseFilter>(wave.source).Detach()));
    EXPECT_EQ(3u, list.GetCount());
    // The indexes follow the order of adding: 0 is the connected sink, 1 the loose renderer, 2 the
    // source. With three entries, 3 is the first index out of range.
    EXPECT_EQ(S_OK, list.IsInputConnected(0));
    EXPECT_EQ(VFW_E_NOT_CONNECTED, list.IsInputConnected(1));
    EXPECT_EQ(E_FAIL, list.IsInputConnected(2)) << "a source has no input pin";
    EXPECT_EQ(E_INVALIDARG, list.IsInputConnected(3));
    EXPECT_EQ(E_POINTER, list.Add(nullptr));
}

TEST(DSLibFilterList, RemovesOnlyItsOwnFiltersFromTheGraphTheySitIn)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IGraphBuilder> other = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> mine = AddedFilter(graph.Get(), L"Mine");
    ComPtr<IBaseFilter> elsewhere = AddedFilter(other.Get(), L"Elsewhere");
    ComPtr<IBaseFilter> notMine = AddedFilter(graph.Get(), L"Not mine");

    DSLibFilterList list;
    list.Add(ComPtr<IBaseFilter>(mine).Detach());
    list.Add(ComPtr<IBaseFilter>(elsewhere).Detach());
    // The filter sits in the graph but not on the list, so it is left alone; the last check on the
    // graph still finds it.
    EXPECT_EQ(S_FALSE, list.Remove(notMine.Get(), graph.Get()));
    // A listed filter that sits in another graph leaves the list only. The call still counts as a
    // success.
    EXPECT_EQ(S_OK, list.Remove(elsewhere.Get(), graph.Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"Elsewhere"}, FilterNames(other.Get())) << "the other graph is untouched";
    EXPECT_EQ(1u, list.GetCount());
    // One entry is left, so index 1 is already too high. Neither this failure nor the null graph
    // below may drop the entry, since RemoveAt(0) must then succeed.
    EXPECT_EQ(E_INVALIDARG, list.RemoveAt(1, graph.Get()));
    EXPECT_EQ(E_POINTER, list.RemoveAt(0, nullptr));
    EXPECT_EQ(S_OK, list.RemoveAt(0, graph.Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"Not mine"}, FilterNames(graph.Get()));
    EXPECT_EQ(S_FALSE, list.Remove(mine.Get(), graph.Get())) << "an empty list";
    EXPECT_EQ(E_POINTER, list.Remove(nullptr, graph.Get()));
}

TEST(DSLibFilterList, EmptiesItselfEvenWhenItsFiltersAreGoneAlready)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> first = AddedFilter(graph.Get(), L"First");
    ComPtr<IBaseFilter> second = AddedFilter(graph.Get(), L"Second");
    DSLibFilterList list;
    list.Add(ComPtr<IBaseFilter>(first).Detach());
    list.Add(ComPtr<IBaseFilter>(second).Detach());
    // Takes the filter out without the list knowing. The list still holds its reference, so its
    // entry remains valid but no longer matches the graph.
    graph->RemoveFilter(first.Get());
    // A null graph must leave the entries in place: Second is still in the graph, and the next
    // call has to remove it.
    EXPECT_EQ(E_POINTER, list.RemoveAllFromGraph(nullptr));
    EXPECT_EQ(S_OK, list.RemoveAllFromGraph(graph.Get()));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_TRUE(FilterNames(graph.Get()).empty());
}
