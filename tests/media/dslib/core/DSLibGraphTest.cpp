/*
 * Checks CDSLibGraph, which sets up COM and a filter graph for a thread, names the filters added
 * to it and removes them again. Tests of the set-up run on threads of their own, since COM and
 * floating-point state belong to a thread. The removal tests build a chain from source to
 * renderer, call StopAndRemoveAll or RemoveUpstreamChain, and compare the names left in the graph.
 * A scripted filter that refuses to leave shows that a failed removal ends the work with an error.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibGraph.h"
#include "IDSLibTestRendererControl.h"
#include "ScriptedFilter.h"
#include "TestPairClasses.h"

#include <float.h>

#include <algorithm>
#include <iterator>

#include <memory>
#include <thread>

using testsupport::FilterNames;
using testsupport::PinOf;

namespace {

// Builds the name the graph is expected to give a filter that has no other: "F-" and the address
// of its IBaseFilter interface. The text must match the library's own format exactly.
std::wstring AddressName(IBaseFilter* filter)
{
    wchar_t name[20];
    swprintf(name, std::size(name), L"F-%p", static_cast<void*>(filter));
    return name;
}

// Registers a class of the test module for COM (Wine reads classes from the machine).
class ComRegistration
{
public:
    // Writes the entries COM needs to find the class: the module path as the default value of
    // InprocServer32, and the threading model beside it. They last as long as this object does.
    ComRegistration(REFCLSID clsid, const CString& modulePath)
    {
        wchar_t text[40];
        // A class ID as text takes 38 characters and a terminator, so 40 are enough.
        StringFromGUID2(clsid, text, std::size(text));
        char narrow[40];
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof(narrow), nullptr, nullptr);
        m_key = CString("Software\\Classes\\CLSID\\") + narrow;
        HKEY key;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_key + "\\InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr);
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(modulePath)),
                       modulePath.GetLength() + 1);
        // The size of a registry string includes its terminator: 4 letters and 1 make 5.
        RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Both"), 5);
        RegCloseKey(key);
    }
    // Deletes the class key with its subkey; a plain key deletion would fail while InprocServer32
    // is below it.
    ~ComRegistration() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, m_key); }

private:
    CString m_key;
};

// Provides a wave file for each test and, on request, a chain whose middle filter the test
// controls. The filters are members, so they outlive a graph that is a local of the test.
class DSLibGraphWithMedia : public testing::Test
{
protected:
    void SetUp() override
    {
        wavePath = folder / "tone.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(wavePath, testsupport::MakeWaveFile(2, 22050, 4000)));
    }

    // File source, a scripted filter with fixed pins, null renderer. (The
    // parsers of Wine drop their output pins when their input goes, so a
    // test must not hold one across a removal.)
    void BuildScriptedChain(IGraphBuilder* builder)
    {
        source = testsupport::AddFileSource(builder, wavePath);
        middleFilter = MakeScriptedFilter(&middle);
        middle->AddInputPin();
        middle->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)});
        sink = testsupport::AddSystemFilter(builder, CLSID_NullRenderer, L"Null Renderer");
        ASSERT_HRESULT_SUCCEEDED(builder->AddFilter(middleFilter.Get(), L"Middle"));
        // ConnectDirect inserts no filters of its own, so the chain has exactly the three filters
        // that the tests count on.
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(middleFilter.Get(), PINDIR_INPUT).Get(), nullptr));
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(middleFilter.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(sink.Get(), PINDIR_INPUT).Get(), nullptr));
    }

    testsupport::TempFolder folder;
    CString wavePath;
    ComPtr<IBaseFilter> source, middleFilter, sink;
    // Access to the scripted side of middleFilter, which owns the object. It is null until
    // BuildScriptedChain has run.
    CScriptedFilter* middle = nullptr;
};

}  // namespace

TEST(DSLibGraph, PreparesAFreshThreadAndUndoesItsComWork)
{
    std::thread([] {
        // Unmasks division by zero first, as a cleared bit enables the exception. Otherwise the
        // check below could pass without the graph having done anything.
        _control87(_CW_DEFAULT & ~_EM_ZERODIVIDE, _MCW_EM);
        {
            CDSLibGraph graph;
            EXPECT_EQ(COINIT_APARTMENTTHREADED, graph.GetComModel());
            // With a mask of 0, _control87 only reads the control word. A set bit means that its
            // exception is masked.
            EXPECT_EQ(0x8001Fu, _control87(0, 0) & 0x8001Fu) << "all floating-point exceptions masked";
            EXPECT_TRUE(graph.GraphBuilder() && graph.FilterGraph2() && graph.CaptureGraphBuilder() &&
                        graph.MediaControl() && graph.MediaEvent() && graph.MediaEventEx() && graph.MediaPosition());
            EXPECT_TRUE(graph.GetMediaSeeking() != nullptr);
            EXPECT_EQ(S_OK, graph.RefreshMediaSeeking());
            EXPECT_TRUE(graph.GetMediaSeeking() != nullptr);
        }
        // A thread still in an apartment would get RPC_E_CHANGED_MODE here, so S_OK proves that
        // the destructor ended what the constructor began.
        EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "COM was ended again";
        CoUninitialize();
    }).join();
}

TEST(DSLibGraph, OnAMultithreadedThreadKeepsThatModelAndBalancesIt)
{
    std::thread([] {
        ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        {
            CDSLibGraph graph;
            // The thread has its model already and it cannot be changed, so the graph must adopt
            // it instead of failing.
            EXPECT_EQ(COINIT_MULTITHREADED, graph.GetComModel());
        }
        CoUninitialize();
        // Had the graph left its own initialisation open, the thread would still be multithreaded
        // and this change of model would be refused.
        EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) << "one initialisation too many is left";
        CoUninitialize();
    }).join();
}

TEST(DSLibGraph, NamesFiltersByCallerTableOwnNameOrAddress)
{
    {
        // This class is not in the filter table, so COM has to create it, which needs the
        // registration. Declared first, it outlasts the graph and the filters.
        ComRegistration registration(CLSID_DSLibTestPairB, testsupport::ProgramFolder() + "DSLibTestPair.ax");
        CDSLibGraph graph;
        ComPtr<IBaseFilter> named, listed, own, anonymous;
        // The four calls take the four sources of a name in turn: the caller's text, the table's
        // name, the filter's own name, and the address when nothing else is known.
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_DSLibTestRenderer, named.Put(), L"TRND00000007"));
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_DSLibTestRenderer, listed.Put(), nullptr));
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_DSLibTestPairB, own.Put(), nullptr));
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_NullRenderer, anonymous.Put(), nullptr));
        // Without a place for the pointer the filter is still added, and the graph alone holds it.
        EXPECT_EQ(S_OK, graph.AddFilterByClsid(CLSID_NullRenderer, nullptr, L"Without out"));

        std::vector<std::wstring> expected = {L"PW Test Renderer", L"TRND00000007", kTestPairNameB,
                                              AddressName(anonymous.Get()), L"Without out"};
        // Sorted so that the comparison does not depend on the order in which the filters were
        // added.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, FilterNames(graph.GraphBuilder()));
        EXPECT_EQ(S_OK, graph.StopAndRemoveAll());
        EXPECT_TRUE(FilterNames(graph.GraphBuilder()).empty());
    }
    // COM keeps the module that it loaded until asked to let it go.
    CoFreeUnusedLibrariesEx(0, 0);
}

TEST(DSLibGraph, StopAndRemoveAllEmptiesARunningGraphAndStopsAtAFilterThatStays)
{
    CDSLibGraph graph;
    EXPECT_EQ(S_OK, graph.StopAndRemoveAll()) << "an empty graph";

    CScriptedFilter* stubborn = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&stubborn);
    ASSERT_HRESULT_SUCCEEDED(graph.GraphBuilder()->AddFilter(filter.Get(), L"Stubborn"));
    ASSERT_HRESULT_SUCCEEDED(graph.AddFilterByClsid(CLSID_NullRenderer, nullptr, L"Null"));
    stubborn->RefuseToLeaveGraphs(true);
    EXPECT_HRESULT_FAILED(graph.StopAndRemoveAll()) << "ends instead of looping over the same filter";
    // Lifted again so that the same graph can now be emptied: the failed attempt must not have
    // left it unusable.
    stubborn->RefuseToLeaveGraphs(false);
    EXPECT_EQ(S_OK, graph.StopAndRemoveAll());
    EXPECT_TRUE(FilterNames(graph.GraphBuilder()).empty());
}

TEST_F(DSLibGraphWithMedia, RemoveUpstreamChainLeavesOnlyTheRenderer)
{
    CDSLibGraph graph;
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(wavePath, nullptr, graph.GraphBuilder());
    ASSERT_TRUE(wave.graph);
    // Starting at an input pin, the removal begins with the filter at the other end, so the
    // renderer that owns the pin stays.
    ASSERT_EQ(S_OK, graph.RemoveUpstreamChain(PinOf(wave.sink.Get(), PINDIR_INPUT).Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"Null Renderer"}, FilterNames(graph.GraphBuilder()));
    // The renderer's input has no partner any more, and that is reported as an error instead of
    // passing for an empty chain.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, graph.RemoveUpstreamChain(PinOf(wave.sink.Get(), PINDIR_INPUT).Get()));
}

TEST_F(DSLibGraphWithMedia, RemoveUpstreamChainFromAnOutputPinTakesItsFilterToo)
{
    CDSLibGraph graph;
    BuildScriptedChain(graph.GraphBuilder());
    // An output pin's own filter counts as part of the chain, so Middle goes along with the source
    // and only the renderer is left.
    ASSERT_EQ(S_OK, graph.RemoveUpstreamChain(PinOf(middleFilter.Get(), PINDIR_OUTPUT).Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"Null Renderer"}, FilterNames(graph.GraphBuilder()));
}

TEST(DSLibGraph, RemoveUpstreamChainThroughAnInsertedDecoder)
{
    CDSLibGraph graph;
    IGraphBuilder* builder = graph.GraphBuilder();
    ComPtr<IBaseFilter> source = testsupport::AddFileSource(builder, testsupport::BuildMediaPath("tone.mp3"));
    ComPtr<IBaseFilter> splitter = testsupport::AddSystemFilter(builder, CLSID_MPEG1Splitter, L"Splitter");
    ComPtr<IBaseFilter> sink;
    ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_DSLibTestRenderer, sink.Put(), L"PCM only"));
    ComPtr<IDSLibTestRendererControl> control;
    ASSERT_HRESULT_SUCCEEDED(sink.As(IID_IDSLibTestRendererControl, control));
    CMediaType pcm = MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
    // The renderer now takes nothing but PCM. The splitter delivers MP3, so connecting the two
    // forces the graph to add a decoder.
    ASSERT_HRESULT_SUCCEEDED(control->AddAcceptedType(&pcm));
    ASSERT_TRUE(source && splitter);
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, source.Get(), splitter.Get()));
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, splitter.Get(), sink.Get()));
    // Source, splitter, decoder and renderer make four. The test never held the decoder itself, so
    // the removal has to find it through the connections.
    ASSERT_EQ(4u, FilterNames(builder).size()) << "the graph put a decoder in between";

    ASSERT_EQ(S_OK, graph.RemoveUpstreamChain(PinOf(sink.Get(), PINDIR_INPUT).Get()));
    EXPECT_EQ(std::vector<std::wstring>{L"PCM only"}, FilterNames(builder));
}

TEST_F(DSLibGraphWithMedia, RemoveUpstreamChainEndsAtAFilterThatCannotBeRemoved)
{
    CDSLibGraph graph;
    BuildScriptedChain(graph.GraphBuilder());
    // Middle is the first filter upstream of the renderer, so the removal fails at its first step.
    // All three filters must still be there, the source included.
    middle->RefuseToLeaveGraphs(true);
    EXPECT_HRESULT_FAILED(graph.RemoveUpstreamChain(PinOf(sink.Get(), PINDIR_INPUT).Get()));
    EXPECT_EQ(3u, FilterNames(graph.GraphBuilder()).size());
    // Lets the filter go again before the graph, a local, is destroyed at the end of the test.
    middle->RefuseToLeaveGraphs(false);
}
