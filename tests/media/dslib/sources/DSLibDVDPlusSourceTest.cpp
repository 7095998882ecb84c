// The DVD source over the test DVD: two titles (the first with two chapters),
// two AC-3 audio streams (ids 0x80 and 0x81) and one sub-picture stream.
#include "support/DShowTestGraph.h"
#include "support/WideText.h"

#include "DSLibDVDPlusSource.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "IDvdSourceInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::Wide;

// Returns an empty pointer when the graph has no filter of that name, so a caller can test the
// pointer and needs no result code.
ComPtr<IBaseFilter> FilterNamed(CDSLibGraph& graph, LPCWSTR name)
{
    ComPtr<IBaseFilter> filter;
    graph.FilterGraph2()->FindFilterByName(name, filter.Put());
    return filter;
}

// Returns an empty pointer both for a null pin and for a pin that is not connected. A test can
// therefore compare the peer directly, or expect it to be empty.
ComPtr<IPin> PeerOf(IPin* pin)
{
    ComPtr<IPin> peer;
    if (pin)
        pin->ConnectedTo(peer.Put());
    return peer;
}

// One flag for each stream of the kind, in pin order, so that a single comparison covers the
// chosen stream and the ones that must be off. {true, false} means that the first of two streams
// is on.
std::vector<bool> EnabledFlags(CDLibDVDPlusSource& source, int kind)
{
    std::vector<bool> flags;
    for (int index = 0; index < source.StreamPins().GetPinCount(kind); ++index)
        flags.push_back(source.StreamPins().IsPinEnabled(kind, index));
    return flags;
}

class DvdSource : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a built
    // graph and use its pins without checking them.
    void SetUp() override { ASSERT_EQ(S_OK, source.Open(dvd.c_str(), 0)); }

    // The DVD filter, under the name of the build or of the rebuild.
    ComPtr<IDvdSourceInfo> DiscInfo()
    {
        // Open adds the filter as "PW DVD Source"; after DvdApply it is listed as "DVD Source".
        // The result is empty if neither name is found or the interface is refused, so assert it
        // before use.
        ComPtr<IBaseFilter> filter = FilterNamed(graph, L"PW DVD Source");
        if (!filter)
            filter = FilterNamed(graph, L"DVD Source");
        ComPtr<IDvdSourceInfo> info;
        if (filter)
            filter.As(IID_IDvdSourceInfo, info);
        return info;
    }

    // The duration of what the DVD filter's video pin delivers.
    LONGLONG SelectionDuration()
    {
        ComPtr<IMediaSeeking> seeking;
        // Stays -1 if the pin offers no IMediaSeeking, a value that no real duration can equal.
        // The pin is looked up on each call, so the answer follows a rebuild.
        LONGLONG duration = -1;
        if (SUCCEEDED(
                source.StreamPins().GetPin(DSLIB_PIN_VIDEO, 0)->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())))
            seeking->GetDuration(&duration);
        return duration;
    }

    // Whether the decoded audio goes to the pin after a switch.
    bool AudioDecoderFeeds(IPin* input)
    {
        ComPtr<IPin> peer = PeerOf(input);
        // The peer is tested first because two null pointers would compare equal: an unconnected
        // input and a missing decoder output must not pass as a connection.
        return peer && peer.Get() == source.GetPin(DSLIB_PIN_AUDIO, 0);
    }

    const std::wstring dvd = Wide(testsupport::BuildMediaPath("containers\\DVD"));
    // Declared before the source, which keeps a pointer to it, so that the source is destroyed
    // first and can still take its filters out.
    CDSLibGraph graph;
    CDLibDVDPlusSource source{&graph};
};

}  // namespace

TEST_F(DvdSource, OpenBuildsTheDecodersAndListsEveryStreamOfTheFirstTitle)
{
    EXPECT_EQ((std::vector<std::wstring>{L"AudioDecoder", L"PW DVD Source", L"Tesk Mpeg Video decoder"}),
              testsupport::FilterNames(graph.FilterGraph2()));
    // Two sets of pins are in play. StreamPins() holds the outputs of the DVD filter, one for each
    // stream on the disc, while the source's own GetPin and GetPinCount deal with the decoded
    // outputs behind the decoders.
    CDSLibCnManager& streams = source.StreamPins();
    EXPECT_EQ(1, streams.GetPinCount(DSLIB_PIN_VIDEO));
    // After Open the first audio stream is on and the second is off. The sub-picture stream is
    // listed but stays off until it is selected.
    EXPECT_EQ((std::vector<bool>{true, false}), EnabledFlags(source, DSLIB_PIN_AUDIO));
    EXPECT_EQ((std::vector<bool>{false}), EnabledFlags(source, DSLIB_PIN_DVD_SUBPICTURE));
    // The decoded outputs, fed by the first video and the first audio stream.
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO));
    // The kind -1 counts the pins of all kinds, here one video and one audio.
    EXPECT_EQ(2, source.GetPinCount(-1));
    ComPtr<IPin> decoderInput;
    // Goes backwards from the first input of each decoder: its peer must be the very pin that
    // StreamPins() lists at index 0.
    ASSERT_EQ(S_OK, DSLibGetInputPin(FilterNamed(graph, L"AudioDecoder").Get(), 0, decoderInput.Put()));
    EXPECT_EQ(streams.GetPin(DSLIB_PIN_AUDIO, 0), PeerOf(decoderInput.Get()).Get());
    ASSERT_EQ(S_OK, DSLibGetInputPin(FilterNamed(graph, L"Tesk Mpeg Video decoder").Get(), 0, decoderInput.Put()));
    EXPECT_EQ(streams.GetPin(DSLIB_PIN_VIDEO, 0), PeerOf(decoderInput.Get()).Get());
}

TEST_F(DvdSource, StreamDescriptionsComeFromThePinsWithTheirEnabledFlags)
{
    int count = -1;
    ASSERT_EQ(S_OK, source.GetAudioStreamCount(&count));
    EXPECT_EQ(2, count);
    ASSERT_EQ(S_OK, source.GetSubpictureStreamCount(&count));
    EXPECT_EQ(1, count);
    // Starts as true and asks for the disabled stream first, so the call has to write false. The
    // next call then has to turn it back to true.
    bool enabled = true;
    DvdSourceAudioStreamInfo audio = {};
    ASSERT_EQ(S_OK, source.GetAudioStreamInfo(1, &enabled, &audio));
    EXPECT_EQ(0x81, audio.streamId);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(S_OK, source.GetAudioStreamInfo(0, &enabled, &audio));
    EXPECT_EQ(0x80, audio.streamId);
    EXPECT_TRUE(enabled);
    DvdSourceSubpictureInfo subpicture = {};
    // Set again because the expected answer is false; a call that left the flag alone would be
    // noticed.
    enabled = true;
    ASSERT_EQ(S_OK, source.GetSubpictureStreamInfo(0, &enabled, &subpicture));
    EXPECT_EQ(0x20, subpicture.streamId);
    EXPECT_FALSE(enabled);

    // Indexes outside the streams: negative, and the count.
    const struct
    {
        int audio;
        int subpicture;
    } outside[] = {{-1, -1}, {2, 1}};
    for (const auto& test : outside) {
        SCOPED_TRACE(test.audio);
        EXPECT_EQ(E_INVALIDARG, source.GetAudioStreamInfo(test.audio, &enabled, &audio));
        EXPECT_EQ(E_INVALIDARG, source.GetSubpictureStreamInfo(test.subpicture, &enabled, &subpicture));
    }
    // Each out pointer is null in turn while the other arguments are valid, so either one alone is
    // enough for E_POINTER.
    EXPECT_EQ(E_POINTER, source.GetAudioStreamInfo(0, nullptr, &audio));
    EXPECT_EQ(E_POINTER, source.GetAudioStreamInfo(0, &enabled, nullptr));
    EXPECT_EQ(E_POINTER, source.GetAudioStreamCount(nullptr));
}

TEST_F(DvdSource, ASecondOpenIsRefusedAndLeavesTheGraphAsItWas)
{
    const auto before = testsupport::FilterNames(graph.FilterGraph2());
    // The refusal comes because the DVD is already built. The filter names are compared as well,
    // since a refused call must not take out or add a filter.
    EXPECT_EQ(E_ACCESSDENIED, source.Open(dvd.c_str(), 0));
    EXPECT_EQ(before, testsupport::FilterNames(graph.FilterGraph2()));
    // The source is still open here, so the null path is answered before the question whether a
    // DVD is already built.
    EXPECT_EQ(E_POINTER, source.Open(nullptr, 0));
}

TEST_F(DvdSource, SelectingAnAudioStreamReconnectsTheDecoderAndItsDownstreamPin)
{
    // A sink behind the decoded audio, as a renderer would be.
    ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.GraphBuilder(), CLSID_NullRenderer, L"Sink");
    ComPtr<IPin> sinkInput = testsupport::PinOf(sink.Get(), PINDIR_INPUT);
    ASSERT_EQ(S_OK, graph.GraphBuilder()->Connect(source.GetPin(DSLIB_PIN_AUDIO, 0), sinkInput.Get()));
    ComPtr<IPin> decoderInput;
    // The same input pin is held through all the cases. A switch is expected to keep the decoder
    // and change what feeds it.
    ASSERT_EQ(S_OK, DSLibGetInputPin(FilterNamed(graph, L"AudioDecoder").Get(), 0, decoderInput.Put()));

    struct Case
    {
        const char* name;
        // A function and not a result, so that the call runs inside the loop, after the checks of
        // the case before it.
        std::function<HRESULT()> select;
        HRESULT expected;
        std::vector<bool> enabled;
    };
    // The order matters, because each case starts from the selection that the last one left. The
    // two bad indexes must keep the second stream on, and the unknown id must keep the first.
    // S_FALSE is a success code that here means no stream has that id.
    const Case cases[] = {
        {"second by index", [&] { return source.SelectAudioStream(1); }, S_OK, {false, true}},
        {"negative index", [&] { return source.SelectAudioStream(-1); }, E_INVALIDARG, {false, true}},
        {"index of the count", [&] { return source.SelectAudioStream(2); }, E_INVALIDARG, {false, true}},
        {"first by stream id", [&] { return source.SelectAudioStreamById(0x80); }, S_OK, {true, false}},
        {"unknown stream id", [&] { return source.SelectAudioStreamById(0x99); }, S_FALSE, {true, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.expected, test.select());
        EXPECT_EQ(test.enabled, EnabledFlags(source, DSLIB_PIN_AUDIO));
        // Just one of the two streams is on in each case, so the first flag is enough to tell
        // which pin should feed the decoder.
        const int chosen = test.enabled[0] ? 0 : 1;
        EXPECT_EQ(source.StreamPins().GetPin(DSLIB_PIN_AUDIO, chosen), PeerOf(decoderInput.Get()).Get());
        // The pin behind the decoder must be joined again after a switch, and must still be joined
        // after a refused one.
        EXPECT_TRUE(AudioDecoderFeeds(sinkInput.Get()));
    }
}

TEST_F(DvdSource, ASubpictureSwitchReportsWhatTheVideoDecoderAllows)
{
    ComPtr<IBaseFilter> decoder = FilterNamed(graph, L"Tesk Mpeg Video decoder");
    ComPtr<IPin> subpictureInput;
    // The second input of the video decoder takes the sub-pictures. Whether it exists depends on
    // the decoder in use, so the test has a branch for either case.
    const bool hasInput = SUCCEEDED(DSLibGetInputPin(decoder.Get(), 1, subpictureInput.Put()));
    // A negative index is refused in the same way with or without that input, hence the check
    // before the branch.
    EXPECT_EQ(E_INVALIDARG, source.SelectSubpictureStream(-1));
    if (!hasInput) {
        // A decoder without a sub-picture input fails every switch, also the one that turns them off.
        EXPECT_EQ(E_FAIL, source.SelectSubpictureStream(0));
        EXPECT_EQ(E_FAIL, source.SelectSubpictureStreamById(0x99));
        EXPECT_EQ((std::vector<bool>{false}), EnabledFlags(source, DSLIB_PIN_DVD_SUBPICTURE));
        return;
    }
    EXPECT_EQ(S_OK, source.SelectSubpictureStreamById(0x20));
    EXPECT_EQ((std::vector<bool>{true}), EnabledFlags(source, DSLIB_PIN_DVD_SUBPICTURE));
    EXPECT_EQ(source.StreamPins().GetPin(DSLIB_PIN_DVD_SUBPICTURE, 0), PeerOf(subpictureInput.Get()).Get());
    // An unknown id switches the sub-pictures off: the flag is cleared and the decoder input is
    // disconnected. For audio an unknown id also gives S_FALSE, but leaves the selection as it
    // was.
    EXPECT_EQ(S_FALSE, source.SelectSubpictureStreamById(0x99));
    EXPECT_EQ((std::vector<bool>{false}), EnabledFlags(source, DSLIB_PIN_DVD_SUBPICTURE));
    EXPECT_FALSE(PeerOf(subpictureInput.Get()));
}

TEST_F(DvdSource, NavigationTakesEffectWhenApplied)
{
    ComPtr<IDvdSourceInfo> info = DiscInfo();
    ASSERT_TRUE(info);
    LONGLONG secondTitle = 0, secondChapter = 0;
    // The expected durations are read before anything is selected, to compare with what the pin
    // reports later. Titles and chapters count from 0, so title 1 is the second title, and title 0
    // with chapter 1 is the second chapter of the first.
    ASSERT_EQ(S_OK, info->GetTitleDuration(1, 0, &secondTitle, 0));
    ASSERT_EQ(S_OK, info->GetChapterDuration(0, 1, 0, &secondChapter));

    ASSERT_EQ(S_OK, source.DvdSelectTitle(1));
    LONG title = -1;
    // The choice can be read back at once; what the pins deliver is checked after DvdApply.
    ASSERT_EQ(S_OK, source.DvdGetCurrentTitle(&title));
    EXPECT_EQ(1, title);
    ASSERT_EQ(S_OK, source.DvdApply());
    EXPECT_EQ(secondTitle, SelectionDuration());
    // DvdApply leaves the same three parts in the graph, the DVD filter now under its other name.
    // There is no second copy of a decoder, and the first audio stream is on.
    EXPECT_EQ((std::vector<std::wstring>{L"AudioDecoder", L"DVD Source", L"Tesk Mpeg Video decoder"}),
              testsupport::FilterNames(graph.FilterGraph2()));
    EXPECT_EQ((std::vector<bool>{true, false}), EnabledFlags(source, DSLIB_PIN_AUDIO));
    EXPECT_EQ(2, source.GetPinCount(-1));

    // The earlier encoders' navigation: a chapter of the current title.
    ComPtr<IOldEncoderDVDControl> old;
    // Asks the source object itself for the interface, without going through an outer object that
    // might own it.
    ASSERT_EQ(S_OK, source.NonDelegatingQueryInterface(IID_IOldEncoderDVDControl, old.PutVoid()));
    // Goes back to the first title before choosing the chapter, because the second title is still
    // current from the steps above.
    ASSERT_EQ(S_OK, old->SetTitle(0));
    ASSERT_EQ(S_OK, old->SetChapter(1));
    ASSERT_EQ(S_OK, old->Apply());
    EXPECT_EQ(secondChapter, SelectionDuration());
    // Rebuild can also be called without a new selection.
    EXPECT_EQ(S_OK, source.Rebuild());
}

TEST_F(DvdSource, TheReservedNavigationIsPassedThrough)
{
    // The DVD filter answers its reserved operations with E_NOTIMPL; the sixth is never called.
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation4(1, 2, 3, 4));
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation5(1, 2));
    // S_FALSE comes from the source itself, unlike the E_NOTIMPL answers around it.
    EXPECT_EQ(S_FALSE, source.DvdOperation6());
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation7(1, 2));
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation8(1, 2));
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation9(1));
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation10(1));
    // The disc has two titles, 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(E_INVALIDARG, source.DvdSelectTitle(2));
}

TEST(DvdSourceUnbuilt, EveryStreamAndNavigationOperationNeedsTheDvdFilter)
{
    CDSLibGraph graph;
    CDLibDVDPlusSource source(&graph);
    int count = 0;
    bool enabled = false;
    DvdSourceAudioStreamInfo audio = {};
    DvdSourceSubpictureInfo subpicture = {};
    LONG title = 0;
    // The arguments are all valid, so the E_POINTER expected from each call can only be due to the
    // source having opened nothing.
    const std::function<HRESULT()> operations[] = {
        [&] { return source.GetAudioStreamCount(&count); },
        [&] { return source.GetAudioStreamInfo(0, &enabled, &audio); },
        [&] { return source.SelectAudioStream(0); },
        [&] { return source.SelectAudioStreamById(0x80); },
        [&] { return source.GetSubpictureStreamCount(&count); },
        [&] { return source.GetSubpictureStreamInfo(0, &enabled, &subpicture); },
        [&] { return source.SelectSubpictureStream(0); },
        [&] { return source.SelectSubpictureStreamById(0x20); },
        [&] { return source.DvdGetCurrentTitle(&title); },
        [&] { return source.DvdSelectTitle(0); },
        [&] { return source.DvdSelectChapter(0, 0); },
        [&] { return source.DvdOperation6(); },
        [&] { return source.DvdApply(); },
        [&] { return source.Rebuild(); },
    };
    for (size_t index = 0; index < std::size(operations); ++index) {
        // The operations have no names, so the trace gives the position in the list above.
        SCOPED_TRACE(index);
        EXPECT_EQ(E_POINTER, operations[index]());
    }
}

TEST(DvdSourceUnbuilt, APathThatIsNoDvdFailsAndAFolderOfADvdOpensAfterIt)
{
    CDSLibGraph graph;
    CDLibDVDPlusSource source(&graph);
    EXPECT_TRUE(FAILED(source.Open(Wide(testsupport::BuildMediaPath("containers\\tone.wav")).c_str(), 0)));
    int count = 0;
    // The failed Open must leave no DVD filter behind. Otherwise this would not answer E_POINTER,
    // and the Open below would be refused as a second one.
    EXPECT_EQ(E_POINTER, source.GetAudioStreamCount(&count));
    EXPECT_EQ(S_OK, source.Open(Wide(testsupport::BuildMediaPath("containers\\DVD")).c_str(), 0));
}

TEST(DvdSourceUnbuilt, ADiscWithoutSoundBuildsOnlyTheVideoPart)
{
    CDSLibGraph graph;
    CDLibDVDPlusSource source(&graph);
    ASSERT_EQ(S_OK, source.Open(Wide(testsupport::BuildMediaPath("containers\\DVD-SILENT")).c_str(), 0));
    // Without an audio stream no AudioDecoder is added, and the video decoder is built all the
    // same.
    EXPECT_EQ((std::vector<std::wstring>{L"PW DVD Source", L"Tesk Mpeg Video decoder"}),
              testsupport::FilterNames(graph.FilterGraph2()));
    EXPECT_EQ(1, source.GetPinCount(-1));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    int count = -1;
    ASSERT_EQ(S_OK, source.GetAudioStreamCount(&count));
    EXPECT_EQ(0, count);
    // With no streams even index 0 is past the end and so an error, while a search by id just
    // finds nothing and gives S_FALSE.
    EXPECT_EQ(E_INVALIDARG, source.SelectAudioStream(0));
    EXPECT_EQ(S_FALSE, source.SelectAudioStreamById(0x80));
    // The rebuild has to cope without sound as well, and again leaves the video output as the one
    // pin.
    ASSERT_EQ(S_OK, source.DvdApply());
    EXPECT_EQ(1, source.GetPinCount(-1));
}

TEST(DvdSourceUnbuilt, DeletingTheSourceTakesItsFiltersOutOfTheGraph)
{
    CDSLibGraph graph;
    // On the heap so that it can be destroyed while the graph is still there to be inspected.
    auto source = std::make_unique<CDLibDVDPlusSource>(&graph);
    ASSERT_EQ(S_OK, source->Open(Wide(testsupport::BuildMediaPath("containers\\DVD")).c_str(), 0));
    source.reset();
    EXPECT_TRUE(testsupport::FilterNames(graph.FilterGraph2()).empty());
}
