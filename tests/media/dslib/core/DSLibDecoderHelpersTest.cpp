/*
 * Checks the helpers that configure an AC-3 decoder, remove a branch of a graph and build an audio
 * branch. The AC-3 tests hand a fake filter to DSLibConfigureAc3Decoder; the fake logs each call
 * on its control interface as text, so one comparison of lists covers both the calls and their
 * order. The branch tests run on real filter graphs, made from a generated wave file or from
 * tone.mp3. They compare the names of the filters left in the graph with those that should be
 * there, so a filter forgotten by a helper shows up.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibGraphHelpers.h"
#include "IAc3DecoderControl.h"
#include "ScriptedFilter.h"

#include <string>
#include <vector>

using testsupport::FilterNames;
using testsupport::PinOf;

namespace {

// A pinless filter with the AC-3 decoder's control interface that records
// the calls; the call with the given number fails.
class CFakeAc3Decoder : public CScriptedFilter, public IAc3DecoderControl
{
public:
    // Calls count from 1. The default of -1 equals no count, so a decoder made without an argument
    // fails no call on purpose.
    explicit CFakeAc3Decoder(int failingCall = -1) : m_failingCall(failingCall) {}

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The cast selects the part of the object that carries the control interface. A pointer to
        // the filter part would have another method table, and the caller's calls would land on
        // the wrong methods. Other interfaces, and a null ppv, are left to the base class.
        if (ppv && riid == IID_IAc3DecoderControl)
            return GetInterface(static_cast<IAc3DecoderControl*>(this), ppv);
        return CScriptedFilter::NonDelegatingQueryInterface(riid, ppv);
    }

// Gives a slot that the set-up should not touch a body that logs itself. A stray call then appears
// as an extra "unused n" entry and breaks the comparison with the expected list.
#define UNUSED_SLOT(n)                                                                                                 \
    HRESULT STDMETHODCALLTYPE Unused##n() override                                                                     \
    {                                                                                                                  \
        return Record("unused " #n);                                                                                   \
    }
    // Slots 14, 15, 21, 23 and 25 are left out here because they have named methods below.
    UNUSED_SLOT(3)
    UNUSED_SLOT(4)
    UNUSED_SLOT(5)
    UNUSED_SLOT(6)
    UNUSED_SLOT(7)
    UNUSED_SLOT(8)
    UNUSED_SLOT(9)
    UNUSED_SLOT(10)
    UNUSED_SLOT(11)
    UNUSED_SLOT(12)
    UNUSED_SLOT(13)
    UNUSED_SLOT(16)
    UNUSED_SLOT(17)
    UNUSED_SLOT(18)
    UNUSED_SLOT(19)
    UNUSED_SLOT(20)
    UNUSED_SLOT(22)
    UNUSED_SLOT(24)
#undef UNUSED_SLOT

    HRESULT STDMETHODCALLTYPE GetLevels(double* a, double* b) override
    {
        *a = *b = 1.0;
        // The outputs are filled before the call is logged, so they hold values even when this is
        // the call chosen to fail.
        return Record("14");
    }
    HRESULT STDMETHODCALLTYPE SetLevel(double value) override
    {
        // std::to_string writes a double with six decimals, so a level of 6.0 is logged as
        // "15:6.000000", the form the expected lists use.
        return Record("15:" + std::to_string(value));
    }
    HRESULT STDMETHODCALLTYPE SetOption21(int value) override
    {
        return Record("21:" + std::to_string(value));
    }
    HRESULT STDMETHODCALLTYPE SetOption23(int value) override
    {
        return Record("23:" + std::to_string(value));
    }
    HRESULT STDMETHODCALLTYPE GetState(int* flag, double* a, double* b) override
    {
        *flag = 0;
        *a = *b = 0;
        // Only the logging matters here. The result of Record is dropped, since the method fails
        // in any case, and the set-up must still report S_OK.
        Record("25");
        return E_FAIL;  // its result does not count
    }

    // The log, in the order of the calls. It is public so that a test can compare it through its
    // raw decoder pointer.
    std::vector<std::string> calls;

private:
    HRESULT Record(const std::string& call)
    {
        // The call is logged before the test for failure, so the failing call is on the list too.
        // With m_failingCall at 3, the third push makes the size 3 and E_UNEXPECTED comes back.
        calls.push_back(call);
        return static_cast<int>(calls.size()) == m_failingCall ? E_UNEXPECTED : S_OK;
    }

    // Number of the call that fails, counted from 1, or -1 for none.
    int m_failingCall;
};

}  // namespace

TEST(DecoderHelpers, ConfiguresTheAc3DecoderInItsOrder)
{
    // The raw pointer is for reading the log only; filter owns the object, so the log must be read
    // while filter still holds it.
    auto* decoder = new CFakeAc3Decoder;
    ComPtr<IBaseFilter> filter(static_cast<CScriptedFilter*>(decoder));
    ASSERT_EQ(S_OK, DSLibConfigureAc3Decoder(filter.Get()));
    // Call 15 comes twice, before and after the two options, and both must be there. The last
    // entry is the call that returns E_FAIL, yet the helper's result above is S_OK.
    const std::vector<std::string> expected = {"14", "15:6.000000", "23:1", "21:1", "15:6.000000", "25"};
    EXPECT_EQ(expected, decoder->calls);
}

TEST(DecoderHelpers, StopsTheAc3SetUpAtTheFirstFailure)
{
    // The third call is SetOption23, so the option 21, the second level and the state query must
    // not follow.
    auto* decoder = new CFakeAc3Decoder(3);
    ComPtr<IBaseFilter> filter(static_cast<CScriptedFilter*>(decoder));
    EXPECT_EQ(E_UNEXPECTED, DSLibConfigureAc3Decoder(filter.Get()));
    const std::vector<std::string> expected = {"14", "15:6.000000", "23:1"};
    EXPECT_EQ(expected, decoder->calls);
}

TEST(DecoderHelpers, LeavesAFilterWithoutTheAc3InterfaceAlone)
{
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(nullptr);
    // A missing interface is no error: S_FALSE says that there was nothing to configure. Only a
    // null filter is refused.
    EXPECT_EQ(S_FALSE, DSLibConfigureAc3Decoder(filter.Get()));
    EXPECT_EQ(E_POINTER, DSLibConfigureAc3Decoder(nullptr));
}

TEST(DecoderHelpers, RemovesTheBranchDownstreamOfAPin)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(1, 8000, 100)));
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(folder / "a.wav");
    ASSERT_TRUE(wave.graph);
    // The pin belongs to the file source. What hangs downstream of it goes, while the owner of the
    // pin stays.
    ASSERT_EQ(S_OK, DSLibRemoveBranch(wave.graph.Get(), PinOf(wave.source.Get(), PINDIR_OUTPUT).Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"File Source"}, FilterNames(wave.graph.Get()));
    EXPECT_EQ(E_POINTER, DSLibRemoveBranch(wave.graph.Get(), nullptr));
}

TEST(DecoderHelpers, BuildAudioBranchFindsTheMp3DecoderAndLeavesNothingBehind)
{
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> source = testsupport::AddFileSource(graph.Get(), testsupport::BuildMediaPath("tone.mp3"));
    ComPtr<IBaseFilter> splitter = testsupport::AddSystemFilter(graph.Get(), CLSID_MPEG1Splitter, L"Splitter");
    ASSERT_TRUE(source && splitter);
    // The chain ends at the splitter. Its output pin stays free, as that is where the helper has
    // to start building.
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.Get(), source.Get(), splitter.Get()));
    // Taken before the helper runs, to prove afterwards that any filter it added for the search
    // has been removed.
    const std::vector<std::wstring> before = FilterNames(graph.Get());

    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, DSLibBuildAudioBranch(graph.Get(), PinOf(splitter.Get(), PINDIR_OUTPUT).Get(), decoder.Put()));
    ASSERT_TRUE(decoder);
    // The answer 1 stands for a filter in no graph; 0 would mean this graph and 2 another one.
    EXPECT_EQ(1, DSLibIsFilterInGraph(decoder.Get(), graph.Get())) << "the decoder is handed out, not left in";
    EXPECT_EQ(before, FilterNames(graph.Get()));
    ComPtr<IPin> free;
    // The splitter's output must be free again, or the caller could not connect the decoder to it.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, PinOf(splitter.Get(), PINDIR_OUTPUT)->ConnectedTo(free.Put()));
}

TEST(DecoderHelpers, BuildAudioBranchNeedsNoDecoderForPcm)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(2, 44100, 100)));
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> source = testsupport::AddFileSource(graph.Get(), folder / "a.wav");
    ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(graph.Get(), testsupport::kClsidWaveParser, L"Parser");
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.Get(), source.Get(), parser.Get()));
    ComPtr<IBaseFilter> decoder;
    // The parser already delivers PCM, so S_FALSE comes with an empty pointer, and the graph keeps
    // just its source and parser.
    EXPECT_EQ(S_FALSE, DSLibBuildAudioBranch(graph.Get(), PinOf(parser.Get(), PINDIR_OUTPUT).Get(), decoder.Put()));
    EXPECT_FALSE(decoder);
    EXPECT_EQ(2u, FilterNames(graph.Get()).size());
}
