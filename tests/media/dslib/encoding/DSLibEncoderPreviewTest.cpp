// The encoder preview over real source pins: an uncompressed AVI file's
// video and sound and a wave file's sound, shown through the plain video
// renderer (it needs no X server) and the sound renderer.
#include "support/DShowTestGraph.h"

#include "DSLibEncoderPreview.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "FakeAudioEncoders.h"
#include "ScriptedFilter.h"
#include "TestTee.h"

#include <string>
#include <vector>

using testsupport::PinOf;

namespace {

const CLSID kVmr7 = {0xB87BEB7B, 0x8D29, 0x423F, {0xAE, 0x4D, 0x65, 0x82, 0xC1, 0x01, 0x75, 0xAC}};
const CLSID kVmr9 = {0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}};
const CLSID kAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
// The test tee's class, known only to COM in this process.
const CLSID kTestTee = {0x6E0C2F11, 0x1B7A, 0x4C55, {0x9D, 0x35, 0x0A, 0x6F, 0x53, 0x8C, 0x21, 0x7B}};

// Turns down both VMR classes as if they were not registered, so a preview that asks for them must
// go on to another renderer class; other class ids go to the real factory.
HRESULT PlainVideoRenderer(REFCLSID clsid, IBaseFilter** filter)
{
    return clsid == kVmr7 || clsid == kVmr9 ? REGDB_E_CLASSNOTREG : DSLibCreateRendererFilter(clsid, filter);
}

ComPtr<IBaseFilter> FilterNamed(CDSLibGraph& graph, LPCWSTR name)
{
    // The search result is dropped because the pointer tells enough: it stays null when no filter
    // in the graph has that name. A found filter comes back with its own reference.
    ComPtr<IBaseFilter> filter;
    graph.FilterGraph2()->FindFilterByName(name, filter.Put());
    return filter;
}

// The pin that the named filter's input pin is connected to.
ComPtr<IPin> FeedOf(CDSLibGraph& graph, LPCWSTR name)
{
    // Null stands for three cases alike: no filter of that name, a filter without an input pin,
    // and an input pin that is not connected. A test that must know the filter is gone asks
    // FilterNamed instead.
    ComPtr<IPin> peer;
    if (ComPtr<IBaseFilter> filter = FilterNamed(graph, name))
        if (ComPtr<IPin> input = PinOf(filter.Get(), PINDIR_INPUT))
            input->ConnectedTo(peer.Put());
    return peer;
}

void AddPins(CDSLibCnManager& list, std::initializer_list<IPin*> pins)
{
    for (IPin* pin : pins) {
        // The entry is attached to a bare pointer, so a reference is taken for it first. Callers
        // pass pointers borrowed from ComPtr objects, some of them temporaries that end with the
        // calling statement.
        pin->AddRef();
        CDSLibCnPin entry;
        entry.Attach(pin, -1);
        list.AddPin(entry);
    }
}

// A source of one video and two audio pins: raw.avi's video and sound and
// tone.wav's sound, each read by the system's filters.
class EncoderPreview : public testing::Test
{
protected:
    void SetUp() override
    {
        IGraphBuilder* builder = graph.GraphBuilder();
        ComPtr<IBaseFilter> avi = testsupport::AddFileSource(builder,
                                                             testsupport::BuildMediaPath("containers\\raw.avi"));
        ComPtr<IBaseFilter> splitter = testsupport::AddSystemFilter(builder, kAviSplitter, L"Splitter");
        ComPtr<IBaseFilter> wav = testsupport::AddFileSource(builder,
                                                             testsupport::BuildMediaPath("containers\\tone.wav"));
        ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        ASSERT_TRUE(avi && splitter && wav && parser);
        ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, avi.Get(), splitter.Get()));
        ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, wav.Get(), parser.Get()));
        // The tests rely on the splitter's pin order: output 0 is the video and output 1 the
        // sound. Connecting the file source above is what lets the splitter offer them.
        video = PinOf(splitter.Get(), PINDIR_OUTPUT, 0);
        sound = PinOf(splitter.Get(), PINDIR_OUTPUT, 1);
        tone = PinOf(parser.Get(), PINDIR_OUTPUT, 0);
        ASSERT_TRUE(video && sound && tone);
        // The order sets the audio numbers used throughout: raw.avi's sound is audio stream 0 and
        // tone.wav's is 1. The video pin is not counted among them.
        AddPins(source, {video.Get(), sound.Get(), tone.Get()});
        // The preview was constructed together with the fixture, before SetUp ran, so this reads a
        // result that is already there.
        ASSERT_EQ(S_OK, created);
    }

    // The pins of a source that has two video pins.
    void MakeTwoVideoSource(CDSLibCnManager& list)
    {
        CScriptedFilter* scripted = nullptr;
        // The member holds the filter's reference; the scripted pointer is only a second view of
        // the same object, used to add pins before the filter joins the graph.
        twoVideos = MakeScriptedFilter(&scripted);
        scripted->AddOutputPin({MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo)});
        scripted->AddOutputPin({MakeVideoType(MEDIASUBTYPE_RGB24, FORMAT_VideoInfo)});
        ASSERT_HRESULT_SUCCEEDED(graph.GraphBuilder()->AddFilter(twoVideos.Get(), L"Two videos"));
        AddPins(list, {PinOf(twoVideos.Get(), PINDIR_OUTPUT, 0).Get(), PinOf(twoVideos.Get(), PINDIR_OUTPUT, 1).Get(),
                       sound.Get()});
    }

    // Members are destroyed in reverse order, so the graph, declared first, outlives the pins, the
    // tee's class object and the preview that works in it.
    CDSLibGraph graph;
    ComPtr<IPin> video, sound, tone;
    CDSLibCnManager source;
    ComPtr<IBaseFilter> twoVideos;
    // While this object lives, creating kTestTee through COM runs the lambda, which notes the new
    // tee for the test and hands its reference to the creator.
    ScopedClassObject teeClass{kTestTee, [this] {
                                   tee = new CTestTee(kTestTee);
                                   return ComPtr<IBaseFilter>(tee);
                               }};
    // Borrowed, not owned: it points to the latest tee made and is good only while the preview or
    // the graph still holds that filter.
    CTestTee* tee = nullptr;
    // Must stand before the preview. Members are initialized in order of declaration, so placed
    // after it this E_FAIL would overwrite the result that the preview's constructor stored.
    HRESULT created = E_FAIL;
    CDSLibEncoderPreview preview{&created, &graph, nullptr, PlainVideoRenderer, kTestTee};
};

}  // namespace

TEST_F(EncoderPreview, ASourceWithTwoVideoPinsIsRefusedInBothModes)
{
    CDSLibCnManager twoVideoSource;
    MakeTwoVideoSource(twoVideoSource);
    // The same preview takes both refusals in turn, so the first must leave nothing behind that
    // could disturb the second: no published pins, no tee and no connected video renderer.
    for (LONG mode : {CDSLibEncoderPreview::kPreviewMode, CDSLibEncoderPreview::kEncoderMode}) {
        SCOPED_TRACE(mode);
        preview.SetMode(mode);
        EXPECT_EQ(E_INVALIDARG, preview.Connect(&twoVideoSource, 0));
        EXPECT_EQ(0, preview.GetPinCount(-1));
        EXPECT_FALSE(FilterNamed(graph, L"Video Tee"));
        EXPECT_FALSE(FeedOf(graph, L"VideoRnd"));
    }
}

TEST_F(EncoderPreview, PreviewModePlaysTheChosenSoundOrElseTheFirst)
{
    struct Case
    {
        LONG chosen;
        // With two audio pins the valid choices are 0 and 1. 1 plays as chosen, while 5, 2 (the
        // first number past the end) and -1 fall back to stream 0.
        LONG played;
    } const cases[] = {{5, 0}, {1, 1}, {-1, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Takes down the previous round's connections. In the first round nothing is connected
        // yet, and that must answer S_OK as well.
        ASSERT_EQ(S_OK, preview.Disconnect());
        preview.SelectAudioStream(c.chosen);
        ASSERT_EQ(S_OK, preview.Connect(&source, 0));
        EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"VideoRnd").Get(), video.Get()));
        EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"AudioRnd").Get(), c.played == 0 ? sound.Get() : tone.Get()));
        // -2 is neither a stream number nor one of the choices tried, so a call that leaves the
        // variable unwritten shows up as a mismatch.
        LONG selected = -2, count = 0;
        EXPECT_EQ(S_OK, preview.GetSelectedAudioStream(&selected));
        EXPECT_EQ(c.played, selected);
        EXPECT_EQ(S_OK, preview.GetAudioStreamCount(&count));
        EXPECT_EQ(2, count);
        // Preview mode publishes nothing.
        EXPECT_EQ(0, preview.GetPinCount(-1));
    }
}

TEST_F(EncoderPreview, TheSameModeAgainKeepsTheConnectionsAndAnotherTakesThemDown)
{
    ASSERT_EQ(S_OK, preview.Connect(&source, 0));
    // No mode was set before, so S_FALSE also shows that a new preview starts in preview mode.
    EXPECT_EQ(S_FALSE, preview.SetMode(CDSLibEncoderPreview::kPreviewMode));
    EXPECT_TRUE(FeedOf(graph, L"VideoRnd"));
    EXPECT_TRUE(FeedOf(graph, L"AudioRnd"));

    EXPECT_EQ(S_OK, preview.SetMode(CDSLibEncoderPreview::kEncoderMode));
    // The check is on the filters and not just their connections: a change of mode must take both
    // renderers out of the graph.
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_FALSE(FilterNamed(graph, L"AudioRnd"));
    EXPECT_EQ(S_FALSE, preview.SetMode(CDSLibEncoderPreview::kEncoderMode));
    // SetMode takes 7 as a change of mode; it is Connect that turns it down.
    EXPECT_EQ(S_OK, preview.SetMode(7));
    EXPECT_EQ(E_FAIL, preview.Connect(&source, 0));
}

TEST_F(EncoderPreview, EncoderModePublishesTheTeesFirstOutputAndEverySoundPin)
{
    ASSERT_EQ(S_OK, preview.SetMode(CDSLibEncoderPreview::kEncoderMode));
    ASSERT_EQ(S_OK, preview.Connect(&source, 0));
    // Set by the class object's lambda, so a non-null pointer proves that the preview created its
    // tee from the class id it was given.
    ASSERT_NE(nullptr, tee);
    // The whole list is compared, so a missing, additional or reordered call to the tee fails the
    // test.
    EXPECT_EQ((std::vector<std::string>{"drop(1)", "lossless(1)", "callback(none)", "rate(25)"}), tee->calls);

    IDSLibCnManager* pins = nullptr;
    // The list is used again after StopPreview below, so the preview must empty this same list and
    // not replace it.
    ASSERT_EQ(S_OK, preview.GetCnManager(&pins));
    EXPECT_EQ(1, pins->GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(2, pins->GetPinCount(DSLIB_PIN_AUDIO));
    // -1 counts the pins of both kinds: 1 video and 2 audio make 3.
    EXPECT_EQ(3, pins->GetPinCount(-1));
    EXPECT_TRUE(DSLibIsSameObject(pins->GetPin(DSLIB_PIN_VIDEO, 0), PinOf(tee, PINDIR_OUTPUT, 0).Get()));
    EXPECT_TRUE(DSLibIsSameObject(pins->GetPin(DSLIB_PIN_AUDIO, 0), sound.Get()));
    EXPECT_TRUE(DSLibIsSameObject(pins->GetPin(DSLIB_PIN_AUDIO, 1), tone.Get()));
    // The source's video feeds the tee, whose second output feeds the renderer.
    EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"Video Tee").Get(), video.Get()));
    EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"VideoRnd").Get(), PinOf(tee, PINDIR_OUTPUT, 1).Get()));
    // Encoder mode shows the picture only; the sound pins are published for the encoder and get no
    // renderer.
    EXPECT_FALSE(FilterNamed(graph, L"AudioRnd"));
    std::string line;
    // Reads the newest log line, at index count - 1, so connecting the video renderer must be the
    // last step that Connect logs.
    ASSERT_TRUE(graph.Log().GetLine(graph.Log().GetLineCount() - 1, line));
    EXPECT_EQ("CDSLibEncoderPreview::ConnectInEncoderMode() Connect Video renderer.", line);

    EXPECT_EQ(S_OK, preview.StopPreview());
    EXPECT_EQ(0, pins->GetPinCount(-1));
    EXPECT_FALSE(FilterNamed(graph, L"Video Tee"));
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
}

TEST_F(EncoderPreview, EncoderModeWithTheProgramsTeeWhenItsModuleIsThere)
{
    const CString module = testsupport::BuildMediaPath("..\\PWInfTee.ax");
    if (GetFileAttributesA(module) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "PWInfTee.ax is not beside the test program: the program's tee is not built yet";
    HRESULT made = E_FAIL;
    // Without the last argument the preview uses its default tee class. It shares the graph with
    // the fixture's preview, which stays unconnected here, so the filters found by name below
    // belong to this one.
    CDSLibEncoderPreview programs(&made, &graph, nullptr, PlainVideoRenderer);
    ASSERT_EQ(S_OK, made);
    ASSERT_EQ(S_OK, programs.SetMode(CDSLibEncoderPreview::kEncoderMode));
    ASSERT_EQ(S_OK, programs.Connect(&source, 0));
    EXPECT_EQ(1, programs.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(2, programs.GetPinCount(DSLIB_PIN_AUDIO));
    EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"Video Tee").Get(), video.Get()));
    EXPECT_TRUE(FeedOf(graph, L"VideoRnd"));
}

TEST_F(EncoderPreview, SuspendedRenderersComeBackToTheSamePins)
{
    // Stream 1 is chosen because it is not the default: if the choice were lost while suspended,
    // ResumePreview would come back with stream 0 and the last check of this group would fail.
    preview.SelectAudioStream(1);
    ASSERT_EQ(S_OK, preview.Connect(&source, 0));
    ASSERT_HRESULT_SUCCEEDED(preview.SuspendPreview(nullptr));
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_FALSE(FilterNamed(graph, L"AudioRnd"));
    ASSERT_HRESULT_SUCCEEDED(preview.ResumePreview(nullptr));
    EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"VideoRnd").Get(), video.Get()));
    EXPECT_TRUE(DSLibIsSameObject(FeedOf(graph, L"AudioRnd").Get(), tone.Get()));

    // Other commands do nothing; the rebuild takes the preview apart, and
    // without a job there is no source to build it from again.
    const LONG other = 1, rebuild = CDSLibEncoderPreview::kRebuild;
    EXPECT_EQ(S_OK, preview.SuspendPreview(&other));
    EXPECT_TRUE(FeedOf(graph, L"VideoRnd"));
    EXPECT_EQ(S_OK, preview.SuspendPreview(&rebuild));
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_EQ(E_POINTER, preview.ResumePreview(&rebuild));
}

TEST_F(EncoderPreview, AnswersItsInterfacesAndKeepsItsBlocks)
{
    // Unconnected, the renderers stay out of the job's graph, where they
    // would keep it from completing.
    EXPECT_FALSE(FilterNamed(graph, L"VideoRnd"));
    EXPECT_FALSE(FilterNamed(graph, L"AudioRnd"));
    ComPtr<IDSLibPreviewContols> controls;
    ASSERT_EQ(S_OK, preview.NonDelegatingQueryInterface(IID_IDSLibPreviewContols, controls.PutVoid()));
    ComPtr<IDSLibBaseAudioRenderer> audio;
    EXPECT_EQ(S_OK, controls->QueryInterface(IID_IDSLibBaseAudioRenderer, audio.PutVoid()));
    ComPtr<IUnknown> unknown;
    // The preview's own query does not answer for IUnknown, although the interface it hands out
    // above can be asked for further ones.
    EXPECT_EQ(E_NOINTERFACE, preview.NonDelegatingQueryInterface(IID_IUnknown, unknown.PutVoid()));
    EXPECT_EQ(E_POINTER, preview.NonDelegatingQueryInterface(IID_IDSLibPreviewContols, nullptr));

    // Starts at -1 so that the zero read back is known to have been written by GetSize.
    LONG size[2] = {-1, -1};
    EXPECT_EQ(S_OK, controls->GetSize(size));
    EXPECT_EQ(0, size[0]);
    EXPECT_EQ(S_FALSE, controls->SetSize(size));
    EXPECT_EQ(E_POINTER, controls->SetSize(nullptr));
    // A null pointer gets S_FALSE here, a success code, whereas SetSize answers E_POINTER; callers
    // that test with FAILED see the two differently.
    EXPECT_EQ(S_FALSE, controls->GetAudioStreamCount(nullptr));
    EXPECT_EQ(0, preview.IsVideoMissing());
    // The sound renderer is made when first connected.
    EXPECT_EQ(E_POINTER, preview.HasAudioRenderer());

    CDSLibEncoderPreview::FirstBlock first;
    // The two blocks get different fill values, so storing or returning them the wrong way round
    // would show.
    first.fill(7);
    CDSLibEncoderPreview::SecondBlock second;
    second.fill(9);
    ASSERT_EQ(S_OK, preview.SetBlocks(&first, &second));
    CDSLibEncoderPreview::FirstBlock firstOut = {};
    CDSLibEncoderPreview::SecondBlock secondOut = {};
    ASSERT_EQ(S_OK, preview.GetBlocks(&firstOut, &secondOut));
    EXPECT_EQ(first, firstOut);
    EXPECT_EQ(second, secondOut);
    ASSERT_EQ(S_OK, preview.SetBlocks(nullptr, &second));
    // firstOut still holds the sevens from the previous read, so finding zeros proves that the
    // null block cleared the stored one. The null second pointer just leaves that block out.
    ASSERT_EQ(S_OK, preview.GetBlocks(&firstOut, nullptr));
    EXPECT_EQ(CDSLibEncoderPreview::FirstBlock{}, firstOut);
    // The preview is a fixture member and not a heap object kept alive by its references, so
    // interfaces on it must be released before the fixture goes.
    controls.Reset();
    audio.Reset();
}
