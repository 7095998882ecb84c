/*
 * Checks how the video and audio renderer classes put a renderer into a DirectShow graph, connect
 * it to an upstream pin, take it out and bring it back. The fixtures build the upstream part
 * first, a file source joined to a splitter or parser, and keep the output pin that a test hands
 * to ConnectRenderer. The tests then look at the graph itself, by filter name and pin peer, and
 * not only at result codes. Small factories refuse chosen renderer classes to force a fallback or
 * a complete failure. S_FALSE from a removal, detach or reattach means there was nothing to do.
 */
#include "support/DShowTestGraph.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibBaseAudioRenderer.h"
#include "DSLibBaseVideoRenderer.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"

#include <string>

using testsupport::PinOf;

namespace {

const CLSID kVmr7 = {0xB87BEB7B, 0x8D29, 0x423F, {0xAE, 0x4D, 0x65, 0x82, 0xC1, 0x01, 0x75, 0xAC}};
const CLSID kVmr9 = {0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}};
const CLSID kDirectSoundRenderer = {0x79376820, 0x07D0, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};
const CLSID kAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};

// Refuses just the first choice, so the video renderer has to go on to its next class.
HRESULT WithoutVmr7(REFCLSID clsid, IBaseFilter** filter)
{
    return clsid == kVmr7 ? REGDB_E_CLASSNOTREG : DSLibCreateRendererFilter(clsid, filter);
}

// The plain video renderer draws with GDI: it works without an X server too.
HRESULT PlainVideoRenderer(REFCLSID clsid, IBaseFilter** filter)
{
    // With both VMR classes refused, the fallback ends at the plain renderer, which the factory
    // below makes as usual.
    return clsid == kVmr7 || clsid == kVmr9 ? REGDB_E_CLASSNOTREG : DSLibCreateRendererFilter(clsid, filter);
}

HRESULT NoRenderer(REFCLSID, IBaseFilter** filter)
{
    *filter = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// DSLibIsFilterInGraph answers 0 for a filter that is in the graph, hence the comparison. A null
// filter counts as not being in it.
bool InGraph(IBaseFilter* filter, CDSLibGraph& graph)
{
    return filter != nullptr && DSLibIsFilterInGraph(filter, graph.FilterGraph2()) == 0;
}

ComPtr<IBaseFilter> FilterNamed(CDSLibGraph& graph, LPCWSTR name)
{
    ComPtr<IBaseFilter> filter;
    // The result code is not needed: when no filter has the name, the ComPtr stays empty and the
    // tests check it as false.
    graph.FilterGraph2()->FindFilterByName(name, filter.Put());
    return filter;
}

ComPtr<IPin> PeerOfInput(IBaseFilter* filter)
{
    ComPtr<IPin> peer;
    // The result is empty both for a filter without an input pin and for an input that is not
    // connected, so a test can check it directly as a condition.
    if (ComPtr<IPin> input = PinOf(filter, PINDIR_INPUT))
        input->ConnectedTo(peer.Put());
    return peer;
}

// An uncompressed AVI file read by the AVI splitter, and a window to show its pictures in.
class VideoGraph : public testing::Test
{
protected:
    // Virtual so that a derived fixture can supply another file. SetUp calls it after the whole
    // object is constructed, so an override may use its own members.
    virtual CString SourcePath() { return testsupport::BuildMediaPath("containers\\raw.avi"); }

    void SetUp() override
    {
        IGraphBuilder* builder = graph.GraphBuilder();
        source = testsupport::AddFileSource(builder, SourcePath());
        splitter = testsupport::AddSystemFilter(builder, kAviSplitter, L"Splitter");
        ASSERT_TRUE(source && splitter);
        // This connection has to come before the output pin is fetched: the splitter creates its
        // output pins only once it has read the file's streams through its input.
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(splitter.Get(), PINDIR_INPUT).Get(), nullptr));
        // The file's first stream is its video.
        videoPin = PinOf(splitter.Get(), PINDIR_OUTPUT);
        ASSERT_TRUE(videoPin);
        // The video window is created as a child of this one, so it must exist before
        // CreateVideoWindow is called.
        owner = CreateWindowA("STATIC", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(nullptr, owner);
    }
    // The renderer is a local of each test and is gone by now, so the owner window outlives it. If
    // SetUp stopped early the handle is null and the call merely fails.
    void TearDown() override { DestroyWindow(owner); }

    // Declared first and therefore destroyed last, after the filter and pin references below it
    // have been released.
    CDSLibGraph graph;
    ComPtr<IBaseFilter> source, splitter;
    ComPtr<IPin> videoPin;
    HWND owner = nullptr;
};

// Cinepak pictures, which reach the renderer only through a decoder that the
// connection puts in (the system's AVI decompressor). Wine's splitter cannot
// play them, so the graph is not run.
class CompressedVideoGraph : public VideoGraph
{
protected:
    CString SourcePath() override
    {
        // The clip is made without sound, so its first stream is the video that SetUp takes from
        // the splitter.
        return testsupport::MakeClip(folder.Path(), "cinepak.avi", 1.0, "-c:v cinepak -an");
    }

    testsupport::TempFolder folder;
};

// One second of a WAV file read by the WAVE parser.
class AudioGraph : public testing::Test
{
protected:
    void SetUp() override
    {
        const CString path = folder / "second.wav";
        // 22050 frames at 22050 a second make exactly one second.
        ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(2, 22050, 22050)));
        IGraphBuilder* builder = graph.GraphBuilder();
        // A local is enough here, because the graph holds its own reference to a filter that was
        // added to it.
        ComPtr<IBaseFilter> source = testsupport::AddFileSource(builder, path);
        parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        ASSERT_TRUE(source && parser);
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(parser.Get(), PINDIR_INPUT).Get(), nullptr));
        // Taken only after the connection above, since the parser offers its output once it knows
        // the file's format.
        parserOutput = PinOf(parser.Get(), PINDIR_OUTPUT);
    }

    testsupport::TempFolder folder;
    CDSLibGraph graph;
    ComPtr<IBaseFilter> parser;
    ComPtr<IPin> parserOutput;
};

}  // namespace

TEST(DSLibBaseVideoRenderer, WithoutVmr7TakesVmr9AndRecordsItsClass)
{
    CDSLibGraph graph;
    // The constructor itself makes the renderer and adds it to the graph: the class and the named
    // filter are there without any connection.
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, WithoutVmr7);
    GUID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, renderer.GetRendererClassId(&clsid));
    EXPECT_EQ(kVmr9, clsid);
    EXPECT_TRUE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_EQ(E_POINTER, renderer.GetRendererClassId(nullptr));
}

TEST(DSLibBaseVideoRenderer, BeforeARendererExistsTheClassIsNullAndTheQueriesFail)
{
    CDSLibGraph graph;
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, NoRenderer);
    // Starts as a real class so that the reset to GUID_NULL can be seen. The query writes its
    // output even when it returns S_FALSE.
    GUID clsid = kVmr7;
    EXPECT_EQ(S_FALSE, renderer.GetRendererClassId(&clsid));
    EXPECT_EQ(GUID_NULL, clsid);
    LONG size = 0;
    EXPECT_EQ(E_POINTER, renderer.GetCurrentImage(&size, nullptr));
    // Without a renderer the two removals differ: RemoveUpstream fails, while RemoveRenderer
    // reports with S_FALSE that there was nothing to remove.
    EXPECT_EQ(E_FAIL, renderer.RemoveUpstream());
    EXPECT_EQ(S_FALSE, renderer.RemoveRenderer());
    HWND window = nullptr;
    EXPECT_EQ(E_FAIL, renderer.GetVideoWindow(&window));
    EXPECT_EQ(E_POINTER, renderer.GetVideoWindow(nullptr));
}

TEST_F(VideoGraph, ADirectConnectionLeavesNoExtraFilterAndRemovalTakesTheRendererOut)
{
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, PlainVideoRenderer);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    ComPtr<IBaseFilter> rendererFilter = FilterNamed(graph, L"VideoRnd");
    ASSERT_TRUE(rendererFilter);
    // The renderer's peer is the splitter's own pin, so no filter was put in between, and
    // GetExtraFilter is null to match.
    EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(rendererFilter.Get()).Get(), videoPin.Get()));
    EXPECT_EQ(nullptr, renderer.GetExtraFilter());
    // A null pin is refused without harm to the existing renderer, which the removal below still
    // finds.
    EXPECT_EQ(E_POINTER, renderer.ConnectRenderer(nullptr, nullptr));

    EXPECT_EQ(S_OK, renderer.RemoveRenderer());
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_EQ(S_FALSE, renderer.RemoveRenderer());
    // The next connection makes a new renderer.
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    EXPECT_TRUE(FilterNamed(graph, L"VideoRnd"));
}

TEST_F(VideoGraph, TheWindowTakesTheDefaultStyleAndIsFoundByItsCaption)
{
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, PlainVideoRenderer);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    // The style argument 0 asks for the default style, which the mask below checks.
    ASSERT_EQ(S_OK, renderer.CreateVideoWindow(owner, 0, 10, 20, 160, 120));
    HWND window = nullptr;
    ASSERT_EQ(S_OK, renderer.GetVideoWindow(&window));
    EXPECT_EQ(owner, GetParent(window));
    // Only the bits of the mask are compared, so the window may carry other style bits too.
    EXPECT_EQ(0x46000000, GetWindowLongA(window, GWL_STYLE) & 0x46000000);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    // A UUID written without braces has 32 hexadecimal digits and 4 hyphens, 36 characters in all,
    // which fits the buffer of 64 with its ending zero.
    EXPECT_EQ(36u, std::string(caption).size()) << "a UUID's text";
    RECT rect = {};
    GetWindowRect(window, &rect);
    // GetWindowRect gives screen coordinates, so the test compares the size and leaves out the
    // position 10, 20, which is relative to the owner.
    EXPECT_EQ(160, rect.right - rect.left);
    EXPECT_EQ(120, rect.bottom - rect.top);
}

// Goes through both ways of taking the renderer out and bringing it back, detach with reattach and
// bypass with restore. After each return the input must have a peer again, and at the end it must
// be the very pin recorded at the start.
TEST_F(VideoGraph, DetachingAndReattachingKeepsTheUpstreamConnection)
{
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, PlainVideoRenderer);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    // This reference keeps the filter alive while it is out of the graph, so the test can tell
    // that the same object returns.
    ComPtr<IBaseFilter> rendererFilter = FilterNamed(graph, L"VideoRnd");
    ComPtr<IPin> upstream = PeerOfInput(rendererFilter.Get());

    ASSERT_EQ(S_OK, renderer.DetachRenderer());
    EXPECT_FALSE(InGraph(rendererFilter.Get(), graph));
    EXPECT_EQ(S_FALSE, renderer.DetachRenderer());
    ASSERT_EQ(S_OK, renderer.ReattachRenderer());
    EXPECT_TRUE(InGraph(rendererFilter.Get(), graph)) << "the same renderer object comes back";
    EXPECT_TRUE(PeerOfInput(rendererFilter.Get()));
    EXPECT_EQ(S_FALSE, renderer.ReattachRenderer()) << "nothing left to do";

    ASSERT_EQ(S_OK, renderer.BypassRenderer());
    EXPECT_FALSE(InGraph(rendererFilter.Get(), graph));
    ASSERT_EQ(S_OK, renderer.RestoreRenderer());
    ComPtr<IPin> peer = PeerOfInput(rendererFilter.Get());
    EXPECT_TRUE(DSLibIsSameObject(peer.Get(), upstream.Get()));
}

TEST_F(CompressedVideoGraph, TheDecoderPutInBetweenIsPutInAgainWhenTheRendererComesBack)
{
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, PlainVideoRenderer);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    ComPtr<IBaseFilter> rendererFilter = FilterNamed(graph, L"VideoRnd");
    ASSERT_TRUE(renderer.GetExtraFilter());
    // The second round starts from a reattached renderer, which shows that reattaching leaves
    // everything that another detach and reattach need.
    for (int round = 0; round < 2; ++round) {
        // The decoder is held here because the check after the detach still asks about it, when
        // the renderer may have let it go.
        ComPtr<IBaseFilter> decoder(renderer.GetExtraFilter());
        ASSERT_EQ(S_OK, renderer.DetachRenderer()) << round;
        EXPECT_FALSE(InGraph(decoder.Get(), graph)) << round;
        ASSERT_EQ(S_OK, renderer.ReattachRenderer()) << round;
        ASSERT_TRUE(renderer.GetExtraFilter()) << round;
        EXPECT_TRUE(InGraph(renderer.GetExtraFilter(), graph)) << round;
        // The chain has two links: the splitter's pin must feed the decoder, and below, the
        // decoder's output must feed the renderer.
        EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(renderer.GetExtraFilter()).Get(), videoPin.Get())) << round;
        EXPECT_TRUE(InGraph(rendererFilter.Get(), graph)) << round;
        ComPtr<IPin> decoderOutput = PinOf(renderer.GetExtraFilter(), PINDIR_OUTPUT);
        EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(rendererFilter.Get()).Get(), decoderOutput.Get())) << round;
    }
}

TEST_F(VideoGraph, FullScreenWithoutADrainWindowIsRefused)
{
    CDSLibBaseVideoRenderer renderer(nullptr, &graph, PlainVideoRenderer);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(videoPin.Get(), nullptr));
    EXPECT_EQ(E_HANDLE, renderer.SetFullScreen(TRUE, nullptr));
    // Starts as TRUE so that the EXPECT_FALSE proves the value was written: the refused request
    // left full screen off.
    BOOL on = TRUE;
    EXPECT_EQ(S_OK, renderer.GetFullScreen(&on));
    EXPECT_FALSE(on);
    EXPECT_EQ(E_POINTER, renderer.GetFullScreen(nullptr));
}

// Unlike the video renderer, the audio renderer makes nothing in its constructor. HasRenderer
// answers E_POINTER and the graph has no such filter until ConnectRenderer needs one.
TEST_F(AudioGraph, TheRendererIsMadeOnFirstUseAndPlaysTheParsersOutput)
{
    CDSLibBaseAudioRenderer renderer(nullptr, &graph);
    EXPECT_EQ(E_POINTER, renderer.HasRenderer());
    EXPECT_FALSE(FilterNamed(graph, L"AudioRnd"));
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(parserOutput.Get()));
    EXPECT_EQ(S_OK, renderer.HasRenderer());
    EXPECT_EQ(kDirectSoundRenderer, renderer.GetRendererClassId());
    ComPtr<IBaseFilter> rendererFilter = FilterNamed(graph, L"AudioRnd");
    EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(rendererFilter.Get()).Get(), parserOutput.Get()));
    // The same pin again reconnects in place.
    EXPECT_HRESULT_SUCCEEDED(renderer.ConnectRenderer(parserOutput.Get()));
    // The filter found before the second call is still the one connected, so no other renderer
    // took its place.
    EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(rendererFilter.Get()).Get(), parserOutput.Get()));
    EXPECT_EQ(S_OK, renderer.UseAsClock());
}

TEST_F(AudioGraph, VolumeAndBalanceSurviveADetachAndABypass)
{
    CDSLibBaseAudioRenderer renderer(nullptr, &graph);
    ASSERT_EQ(S_OK, renderer.ConnectRenderer(parserOutput.Get()));
    // Both values differ from zero, so a new renderer left at full volume and centred balance
    // could not pass the checks below.
    ASSERT_EQ(S_OK, renderer.SetVolume(-1200));
    ASSERT_EQ(S_OK, renderer.SetBalance(300));

    ASSERT_EQ(S_OK, renderer.DetachRenderer());
    EXPECT_EQ(E_POINTER, renderer.HasRenderer()) << "a detached renderer is released";
    // Detaching released the renderer, so reattaching needs another one, and the volume and
    // balance have to be set on it again from what was kept.
    ASSERT_EQ(S_OK, renderer.ReattachRenderer());
    LONG volume = 0, balance = 0;
    ASSERT_EQ(S_OK, renderer.GetVolume(&volume));
    ASSERT_EQ(S_OK, renderer.GetBalance(&balance));
    EXPECT_EQ(-1200, volume);
    EXPECT_EQ(300, balance);

    ASSERT_EQ(S_OK, renderer.BypassRenderer());
    ASSERT_EQ(S_OK, renderer.RestoreRenderer());
    ASSERT_EQ(S_OK, renderer.GetVolume(&volume));
    EXPECT_EQ(-1200, volume);
    // The filter is looked up by name again, because a reference taken before the detach could
    // belong to the released renderer.
    EXPECT_TRUE(DSLibIsSameObject(PeerOfInput(FilterNamed(graph, L"AudioRnd").Get()).Get(), parserOutput.Get()));
    EXPECT_EQ(E_POINTER, renderer.GetVolume(nullptr));
}

// The constructor cannot report the failure because it creates nothing. InsertRenderer passes on
// the factory's error, and afterwards the object is as if never used: it has no renderer and
// nothing to remove.
TEST(DSLibBaseAudioRenderer, WithoutAnySoundRendererTheFirstUseFails)
{
    CDSLibGraph graph;
    CDSLibBaseAudioRenderer renderer(nullptr, &graph, nullptr, NoRenderer);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, renderer.InsertRenderer());
    EXPECT_EQ(E_POINTER, renderer.HasRenderer());
    EXPECT_EQ(S_FALSE, renderer.RemoveRenderer());
}
