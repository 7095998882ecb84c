/*
 * Opens media files and an audio CD image as a source of the batch encoder and checks its decoded
 * pins, its filters and its return codes. The pass and the title are set first, then Open builds
 * and connects the graph, SetSegment may cut it, and Reset empties it. In a two-pass run the sound
 * of a media file is added by SetPass(2) and not by a second Open. The tests share a fixture with
 * one graph and one source; those that go through many files use a new source for each and reset
 * it at the end.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "BEBaseSource.h"
#include "DSLibFiltersManager.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "support/DiscImages.h"
#include "IDSLibTestRendererControl.h"
#include "SampleCollector.h"

#include <algorithm>
#include <string>
#include <vector>

using testsupport::BuildMediaPath;
using testsupport::FilterNames;
using Names = std::vector<std::wstring>;

namespace {

std::string Media(const char* name)
{
    return std::string(BuildMediaPath(name));
}

// Compares whole names, so a name that only begins the same doesn't count.
bool HasFilter(IFilterGraph* graph, const wchar_t* name)
{
    const Names names = FilterNames(graph);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The graph comes before the source that is given its address, so it outlives it.
class UniSource : public testing::Test
{
protected:
    IFilterGraph2* Graph() { return graph.FilterGraph2(); }
    // For a source that is still new: pass 0 is then already set and SetPass answers S_FALSE,
    // while a pass of 1 is a change and gives S_OK.
    HRESULT Open(const std::string& path, long pass = 0)
    {
        EXPECT_EQ(pass ? S_OK : S_FALSE, source.SetPass(pass));
        EXPECT_EQ(S_OK, source.SetTitle(-1, -1));
        return source.Open(path.c_str(), {{1, -1, false}, {0, -1, false}}, 0);
    }

    CDSLibGraph graph;
    CDSLibBEUniFileSource source{&graph};
};

TEST_F(UniSource, EachContainerGivesDecodedPinsByKind)
{
    // The expected numbers are pins per kind. A sound file has no video pin, but each row has one
    // sound pin, which the checks at the end of the loop rely on.
    struct Case
    {
        const char* file;
        const wchar_t* splitter;  // a filter the family's builder puts in
        int video, audio;
    } const cases[] = {
        {"containers\\raw.avi", L"AVI Splitter", 1, 1},
        {"containers\\program.mpg", L"MS MMSPLITTER", 1, 1},
        {"containers\\clip.mp4", L"PW MP4 Source", 1, 1},
        {"sources\\h264.mp4", L"PW MP4 Source", 1, 1},
        {"containers\\clip.flv", L"Flash Demuxer", 1, 1},
        {"containers\\tone.wav", L"FileSource", 0, 1},
        // The demultiplexer reads no MPEG audio file: the system's own parser takes over.
        {"tone.mp3", L"FileSource", 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        CDSLibBEUniFileSource fresh(&graph);
        ASSERT_EQ(S_OK, fresh.SetTitle(-1, -1)) << "a media file's title is unset";
        ASSERT_EQ(S_OK, fresh.Open(Media(test.file).c_str(), {}, 0));
        EXPECT_EQ(S_FALSE, fresh.Connect());
        EXPECT_TRUE(HasFilter(Graph(), test.splitter));
        ASSERT_EQ(test.video, fresh.GetPinCount(DSLIB_PIN_VIDEO));
        ASSERT_EQ(test.audio, fresh.GetPinCount(DSLIB_PIN_AUDIO));
        // The count over all kinds equals the sum, so no pin of a further kind has been published.
        EXPECT_EQ(test.video + test.audio, fresh.GetPinCount(-1));
        // The WAV and MP3 rows have no video pin to ask for a type.
        if (test.video) {
            const AM_MEDIA_TYPE* type = fresh.GetPinMediaType(DSLIB_PIN_VIDEO, 0);
            ASSERT_TRUE(type);
            EXPECT_EQ(MEDIATYPE_Video, type->majortype);
            EXPECT_TRUE(DSLibIsUncompressedSubtype(type->subtype)) << "a decoded picture";
        }
        const AM_MEDIA_TYPE* sound = fresh.GetPinMediaType(DSLIB_PIN_AUDIO, 0);
        ASSERT_TRUE(sound);
        EXPECT_EQ(MEDIASUBTYPE_PCM, sound->subtype);
        // The graph is shared by all rows, so a filter left over would let the next row's search
        // for its splitter succeed wrongly.
        ASSERT_EQ(S_OK, fresh.Reset());
        EXPECT_EQ(Names{}, FilterNames(Graph())) << "a reset takes out all the source put in";
    }
}

TEST_F(UniSource, MpegOneAndTwoUseTheSameFiltersUnderTheirOwnNames)
{
    // Wine's parser knows an MPEG-1 system stream by its own kind; the
    // elementary video goes through the same demultiplexer.
    ASSERT_EQ(S_OK, Open(Media("containers\\elementary.m1v")));
    // The extra parentheses keep the macro from taking the commas in the braces as separate
    // arguments. The whole list is compared, so an additional filter fails the test too.
    EXPECT_EQ((Names{L"File Source", L"MS MPEG1 Decoder", L"MS MPEG1 Splitter"}), FilterNames(Graph()));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
}

// Follows one source through both passes: the video part stays as it was built, and only the sound
// comes later.
TEST_F(UniSource, TheFirstPassBuildsNoAudioAndTheSecondAddsIt)
{
    ASSERT_EQ(S_OK, Open(Media("containers\\program.mpg"), 1));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(0, source.GetPinCount(DSLIB_PIN_AUDIO));
    // Only the number of filters before the sound is added; it is compared with the number
    // afterwards.
    const size_t videoFilters = FilterNames(Graph()).size();

    // The refusal leaves the first pass in force, and the step to the second still works.
    EXPECT_EQ(E_INVALIDARG, source.SetPass(0)) << "once a file is named";
    ASSERT_EQ(S_OK, source.SetPass(2));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_GT(FilterNames(Graph()).size(), videoFilters);
    // Asking again for the current pass changes nothing and gives S_FALSE, not an error.
    EXPECT_EQ(S_FALSE, source.SetPass(2));

    const Names built = FilterNames(Graph());
    // Another file is named on purpose: in the second pass Open ignores it and keeps the graph of
    // program.mpg, so the names and the two pins stay the same.
    EXPECT_EQ(S_FALSE, source.Open(Media("containers\\clip.flv").c_str(), {}, 0)) << "the first pass's graph stays";
    EXPECT_EQ(built, FilterNames(Graph()));
    EXPECT_EQ(2, source.GetPinCount(-1));
}

// Walks through the rules in order, each call depending on the state the earlier ones left. The
// refused calls must change nothing, so that the later open succeeds.
TEST_F(UniSource, PassAndTitleRules)
{
    EXPECT_EQ(E_INVALIDARG, source.SetPass(2)) << "no second pass without a first";
    EXPECT_EQ(E_INVALIDARG, source.SetPass(3));
    // Pass 0 is where a source starts, so this is no change.
    EXPECT_EQ(S_FALSE, source.SetPass(0));
    EXPECT_EQ(S_OK, source.SetPass(1));
    EXPECT_EQ(1, source.GetPass());
    // -1 stands for an unset title and is the lowest value accepted.
    EXPECT_EQ(E_INVALIDARG, source.SetTitle(-2, 0));
    EXPECT_EQ(S_OK, source.SetTitle(-1, -1));
    EXPECT_EQ(E_INVALIDARG, source.Open("x", {}, 0));
    // The failed open must not leave its path behind, or the source would count as having a file.
    EXPECT_EQ("", source.GetFileName());
    EXPECT_EQ(E_POINTER, source.SetSegment(0, 10000000)) << "nothing to seek before an open";

    // The same source opens after the failed attempt, without a Reset between.
    ASSERT_EQ(S_OK, source.Open(Media("containers\\tone.wav").c_str(), {}, 0));
    EXPECT_EQ(Media("containers\\tone.wav"), source.GetFileName());
    // From here on both the title and pass 0 are refused, since a file is open.
    EXPECT_EQ(E_ACCESSDENIED, source.SetTitle(0, 0));
    EXPECT_EQ(E_INVALIDARG, source.SetPass(0));
}

TEST_F(UniSource, AFileNothingReadsFailsAndLeavesNothing)
{
    testsupport::TempFolder folder;
    const CString junk = folder / "junk.avi";
    // The name says AVI but the content is 4096 times the same letter, so the extension alone must
    // not be enough to open it.
    ASSERT_TRUE(testsupport::WriteFileBytes(junk, std::string(4096, 'x')));
    EXPECT_EQ(VFW_E_CANNOT_LOAD_SOURCE_FILTER, Open(std::string(junk)));
    EXPECT_EQ(Names{}, FilterNames(Graph()));
    EXPECT_EQ(0, source.GetPinCount(-1));
    // An open source would answer E_ACCESSDENIED.
    EXPECT_EQ(S_OK, source.SetTitle(0, 0)) << "not opened";
}

TEST_F(UniSource, AnAudioCdTrackIsItsOwnSoundInEveryPass)
{
    testsupport::TempFolder disc;
    // Two tracks of 75 and 150 sectors, which at 75 sectors a second are 1 s and 2 s long. The
    // different lengths let the byte count at the end tell which one was played.
    testsupport::WriteCdImage(disc.Path(), {75, 150});
    ASSERT_EQ(S_OK, source.SetPass(1));
    // Tracks count from zero, so 1 is the second. Unlike with the media files, the sound is there
    // in the first pass already.
    ASSERT_EQ(S_OK, source.Open(disc.Path(), {}, 1));
    EXPECT_EQ((Names{L"MS Wave parser", L"PW CD Audio Source"}), FilterNames(Graph()));
    ASSERT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO));
    ASSERT_EQ(S_OK, source.SetPass(2));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO)) << "the second pass adds no second sound";

    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, renderer.Put()));
    ASSERT_EQ(S_OK, Graph()->AddFilter(renderer.Get(), L"Renderer"));
    ComPtr<IPin> input;
    ASSERT_EQ(S_OK, DSLibGetInputPin(renderer.Get(), 0, input.Put()));
    // Connects the two pins without any filter between, so the byte count is that of the source's
    // own output.
    ASSERT_EQ(S_OK, Graph()->ConnectDirect(source.GetPin(DSLIB_PIN_AUDIO, 0), input.Get(), nullptr));
    EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder()));
    ComPtr<IDSLibTestRendererControl> control;
    ASSERT_EQ(S_OK, renderer.As(IID_IDSLibTestRendererControl, control));
    LONGLONG samples = 0, bytes = 0;
    ASSERT_EQ(S_OK, control->GetReceived(&samples, &bytes));
    // Data from the first track would add 75 sectors, and the whole disc would give 225.
    EXPECT_EQ(150 * static_cast<LONGLONG>(testsupport::kCdSectorBytes), bytes) << "the second track only";
}

TEST_F(UniSource, ADirectPcmStreamKeepsTheSplitter)
{
    ASSERT_EQ(S_OK, Open(Media("containers\\raw.avi")));
    IPin* sound = source.GetPin(DSLIB_PIN_AUDIO, 0);
    ASSERT_TRUE(sound);
    PIN_INFO info = {};
    ASSERT_EQ(S_OK, sound->QueryPinInfo(&info));
    // QueryPinInfo hands out a reference to the filter that the caller has to release; the smart
    // pointer takes it over.
    ComPtr<IBaseFilter> owner = ComPtr<IBaseFilter>::Adopt(info.pFilter);
    FILTER_INFO filter = {};
    ASSERT_EQ(S_OK, owner->QueryFilterInfo(&filter));
    // QueryFilterInfo likewise adds a reference to the graph, which is null for a filter that is
    // in none.
    if (filter.pGraph)
        filter.pGraph->Release();
    EXPECT_STREQ(L"AVI Splitter", filter.achName) << "the PCM pin is the splitter's own";
    SampleCollector collector(Graph(), sound, L"Sound");
    EXPECT_TRUE(collector.connected);
}

struct RunCase
{
    const char* file;
    LONGLONG frames;  // whole file
};

// Takes the fixture from UniSource and adds only the parameter interface; deriving from
// TestWithParam would bring in testing::Test a second time.
class UniSourceRuns : public UniSource, public testing::WithParamInterface<RunCase>
{
};

TEST_P(UniSourceRuns, DecodedFramesAndSoundReachTheRenderersAndASegmentCutsThem)
{
    for (const bool segment : {false, true}) {
        SCOPED_TRACE(segment ? "segment" : "whole");
        // Empties the graph of the round before, so the same source can open the file again. On
        // the first round nothing is open and the call still gives S_OK.
        ASSERT_EQ(S_OK, source.Reset());
        ASSERT_EQ(S_OK, source.Open(Media(GetParam().file).c_str(), {}, 0));
        SampleCollector video(Graph(), source.GetPin(DSLIB_PIN_VIDEO, 0), L"Video");
        SampleCollector audio(Graph(), source.GetPin(DSLIB_PIN_AUDIO, 0), L"Audio");
        ASSERT_TRUE(video.connected && audio.connected);
        if (segment) {
            // The middle second, 0.5 s to 1.5 s, of a 2 s file. It has to be set after the open,
            // as there is nothing to seek before.
            ASSERT_EQ(S_OK, source.SetSegment(5000000, 15000000));
        }
        ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
        // Half of the frames is right only for files of 2 s: 50 / 2 = 25. A file of another length
        // would need another formula.
        const double expected = segment ? GetParam().frames / 2.0 : GetParam().frames;
        // Exact for the whole file, and up to 3 frames off where the segment cuts it.
        EXPECT_NEAR(expected, video.Samples(), segment ? 3.0 : 0.0);
        EXPECT_GT(audio.Samples(), 0);
    }
}

// A file added here needs both video and sound, since the test connects a collector to each.
INSTANTIATE_TEST_SUITE_P(Containers, UniSourceRuns,
                         testing::Values(RunCase{"containers\\raw.avi", 50}, RunCase{"containers\\program.mpg", 50},
                                         RunCase{"sources\\h264.mp4", 50}, RunCase{"containers\\clip.flv", 50}));

}  // namespace

namespace {

// Pins down the result for each file, refusals included, so a change in what the system can read
// shows up here.
TEST_F(UniSource, WhatTheSystemReadsOfAFileIsPublishedAndNothingMore)
{
    // Wine's AVI splitter offers no type for MJPEG or MPEG-4 video, nor for
    // FLAC or G.726 sound, and the system's own parser, which takes over,
    // reads such a file without that stream or not at all: it is refused
    // rather than read in part. Its Windows Media reader shows no streams;
    // Ogg is read by the system's own parser.
    struct Case
    {
        const char* file;
        HRESULT opened;
        int video, audio;
        // The complete content of the graph after the open. For a refused file it is empty even
        // before Reset, so Open has cleaned up after itself.
        Names filters;
    } const cases[] = {
        {"containers\\mjpeg.avi", VFW_E_CANNOT_LOAD_SOURCE_FILTER, 0, 0, {}},
        {"containers\\xvid.avi", VFW_E_UNSUPPORTED_STREAM, 0, 0, {}},
        {"containers\\system.mpg",
         S_OK,
         1,
         1,
         {L"File Source", L"MS MPEG1 Decoder", L"MS MPEG1 Splitter", L"Mpeg decoder"}},
        {"containers\\clip.wmv", VFW_E_CANNOT_LOAD_SOURCE_FILTER, 0, 0, {}},
        {"sources\\tone.ogg", S_OK, 0, 1, {L"FileSource", L"Splitter"}},
        {"sources\\raw-flac.avi", VFW_E_UNSUPPORTED_STREAM, 0, 0, {}},
        {"sources\\raw-g726.avi", VFW_E_UNSUPPORTED_STREAM, 0, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        // No title is set here, so this also covers opening a source straight after it was made.
        CDSLibBEUniFileSource fresh(&graph);
        EXPECT_EQ(test.opened, fresh.Open(Media(test.file).c_str(), {}, 0));
        EXPECT_EQ(test.video, fresh.GetPinCount(DSLIB_PIN_VIDEO));
        EXPECT_EQ(test.audio, fresh.GetPinCount(DSLIB_PIN_AUDIO));
        EXPECT_EQ(test.filters, FilterNames(Graph()));
        // Succeeds after a refused open too, when there is nothing to take out.
        EXPECT_EQ(S_OK, fresh.Reset());
        EXPECT_EQ(Names{}, FilterNames(Graph()));
    }
}

}  // namespace
