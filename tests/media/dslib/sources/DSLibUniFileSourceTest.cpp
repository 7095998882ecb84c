/*
 * Opens sample files and disc images through CDSLibUniFileSource and checks what it leaves in the
 * graph: the filters' names, its open output pins, their media types and their lengths. Most tests
 * use the fixture's one graph and one source, so a repeated Open also has to clear away the
 * filters of the file before. Where the content itself matters, a test connects the source's pins
 * to test renderers, runs the graph to the end and compares the samples and bytes they received
 * with the known length of the material.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibEnumerate.h"
#include "DSLibFiltersManager.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibUniFileSource.h"
#include "support/DiscImages.h"
#include "IDSLibTestRendererControl.h"

#include <iterator>
#include <string>
#include <vector>

using testsupport::BuildMediaPath;
using testsupport::FilterNames;
using testsupport::TempFolder;
using Names = std::vector<std::wstring>;

namespace {

// The length of -1 makes the conversion run up to and including the terminating zero, so the
// buffer can be returned as a plain string. The text is read in the ANSI code page.
std::wstring Wide(LPCSTR text)
{
    WCHAR buffer[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

// Names are relative to the containers folder; "..\\tone.mp3" therefore reaches a file one level
// above it.
std::wstring MediaPath(LPCSTR name)
{
    return Wide(BuildMediaPath(CString("containers\\") + name));
}

// Every input pin of every filter in the graph is connected.
// Whether every input pin is connected, but for the MPEG decoder's input of
// DVD sub-pictures, which is left to the caller.
bool AllInputsConnected(IFilterGraph* graph)
{
    // Only the major type and subtype are set. This is a probe for QueryAccept and is not used to
    // connect anything.
    AM_MEDIA_TYPE subpictures = {};
    subpictures.majortype = MEDIATYPE_Video;
    subpictures.subtype = MEDIASUBTYPE_DVD_SUBPICTURE;
    bool connected = true;
    // Both callbacks return false for each item, even after an open input was found; the verdict
    // is collected in connected.
    DSLibForEachFilter(graph, [&](IBaseFilter* filter) {
        DSLibForEachPin(filter, [&](IPin* pin) {
            PIN_DIRECTION direction;
            ComPtr<IPin> peer;
            // ConnectedTo fails on an open pin. Acceptance is compared with S_OK because
            // QueryAccept refuses with S_FALSE, which is a success code and would pass a SUCCEEDED
            // test.
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
                FAILED(pin->ConnectedTo(peer.Put())) && pin->QueryAccept(&subpictures) != S_OK)
                connected = false;
            return false;
        });
        return false;
    });
    return connected;
}

// The stream length that a pin reports, in seconds; -1 without one.
double PinSeconds(IPin* pin)
{
    ComPtr<IMediaSeeking> seeking;
    LONGLONG duration = 0;
    if (!pin || FAILED(pin->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())) ||
        FAILED(seeking->GetDuration(&duration)))
        return -1;
    // The duration comes in units of 100 ns, so 30,000,000 becomes 3.0 seconds.
    return duration / 1e7;
}

class UniFileSource : public testing::Test
{
protected:
    IFilterGraph2* Graph() { return graph.FilterGraph2(); }

    // Declared before the source, which holds a pointer to it: members are destroyed in reverse
    // order, so the graph is still there when the source cleans up.
    CDSLibGraph graph;
    CDSLibUniFileSource source{&graph};
};

}  // namespace

TEST_F(UniFileSource, RecipesByContainer)
{
    struct Case
    {
        const char* name;
        // Compared as a whole vector, so the order counts. Each row is in ascending order of
        // character codes, which puts "FLV Decoder" before "File Source".
        Names filters;
        // The first two are the decoded output pins expected for kind 0 and kind 1. The third
        // counts the pins before the decoders: it equals video plus audio in the rows with a
        // demuxer or splitter, and is 0 for clip.mp4, whose source filter feeds the decoders
        // without one.
        int video, audio, streamPins;
    } const cases[] = {
        {"program.mpg", {L"Audio Decoder", L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 1, 2},
        {"dvd-program.mpg", {L"Audio Decoder", L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 1, 2},
        {"elementary.m1v", {L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 0, 1},
        {"system.mpg", {L"Audio Decoder", L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 1, 2},
        {"vcd.mpg", {L"Audio Decoder", L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 1, 2},
        {"vcd.dat", {L"Audio Decoder", L"File Source", L"PW MPEG Demuxer", L"PW MPEG Video Decoder"}, 1, 1, 2},
        {"audio-only.mpg", {L"File Source", L"MP3 AudioDec", L"PW MPEG Demuxer"}, 0, 1, 1},
        {"clip.mp4", {L"Audio Decoder", L"PW MP4 Source", L"Video Decoder"}, 1, 1, 0},
        {"clip.flv", {L"Audio Decoder", L"FLV Decoder", L"File Source", L"Flash Demuxer"}, 1, 1, 2},
        {"..\\tone.mp3", {L"File Source", L"MP3 AudioDec", L"MS MPEG1 Splitter"}, 0, 1, 1},
    };
    // One source serves all rows. A filter left over from the row before would show up in the next
    // comparison of names.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(S_OK, source.Open(MediaPath(test.name).c_str(), 0));
        EXPECT_TRUE(source.IsBuilt());
        EXPECT_EQ(test.filters, FilterNames(Graph()));
        EXPECT_TRUE(AllInputsConnected(Graph()));
        EXPECT_EQ(test.video, source.GetPinCount(0));
        EXPECT_EQ(test.audio, source.GetPinCount(1));
        EXPECT_EQ(test.streamPins, source.StreamPins().GetPinCount(-1));
        if (test.video) {
            // The assertion after this stops the test before a null type is dereferenced.
            const AM_MEDIA_TYPE* decoded = source.GetPinMediaType(0, 0);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(MEDIASUBTYPE_YUY2, decoded->subtype) << "a decoded picture";
            ComPtr<IPin> peer;
            // The decoded pin has to stay open for the caller's renderer. AllInputsConnected does
            // not object, as it looks at input pins only.
            EXPECT_EQ(VFW_E_NOT_CONNECTED, source.GetPin(0, 0)->ConnectedTo(peer.Put())) << "left to the caller";
        }
        if (test.audio) {
            const AM_MEDIA_TYPE* decoded = source.GetPinMediaType(1, 0);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(MEDIASUBTYPE_PCM, decoded->subtype);
        }
    }
}

TEST_F(UniFileSource, FilesWithoutARecipeOrWhoseRecipeNeedsWhatWineLacks)
{
    // AVI: Wine's AVI splitter offers no type for compressed video, and the
    // DV splitter, DV decoder and MJPEG decompressor are missing: the recipe
    // fails and nothing of it stays when the discovery graph takes over.
    for (const char* name : {"tone.wav", "dv.avi", "mjpeg.avi"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(S_OK, source.Open(MediaPath(name).c_str(), 0));
        // The discovery graph names its reader "FileSource", without the space that the recipes
        // use, so the names also tell which of the two ways built the graph.
        EXPECT_EQ((Names{L"FileSource", L"Splitter"}), FilterNames(Graph()));
        EXPECT_TRUE(AllInputsConnected(Graph()));
        EXPECT_EQ(1, source.GetPinCount(1));
        EXPECT_EQ(0, source.StreamPins().GetPinCount(-1)) << "no stream pin of the failed recipe stays";
    }
    // The source still holds the last file of the loop, so this looks at mjpeg.avi alone.
    EXPECT_EQ(1, source.GetPinCount(0)) << "mjpeg.avi decoded by Wine's own parser";
}

TEST_F(UniFileSource, AFileNothingReadsFailsAndLeavesNothing)
{
    // Windows Media files need a reader that Wine lacks.
    for (const char* name : {"clip.wmv"}) {
        SCOPED_TRACE(name);
        const HRESULT hr = source.Open(MediaPath(name).c_str(), 0);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_FALSE(source.IsBuilt());
        // The graph was empty before the call, so an empty list means that filters added during
        // the failed attempt were taken out again.
        EXPECT_EQ(Names{}, FilterNames(Graph()));
        EXPECT_EQ(0, source.GetPinCount(-1));
        EXPECT_EQ(0, source.StreamPins().GetPinCount(-1));
    }
}

TEST_F(UniFileSource, AudioCdFolderImagePlaysItsTracks)
{
    TempFolder disc;
    // The track lengths are in sectors, of which an audio CD plays 75 a second: one track of 1 s
    // and one of 2 s.
    testsupport::WriteCdImage(disc.Path(), {75, 150});
    ASSERT_EQ(S_OK, source.Open(Wide(disc.Path()).c_str(), 0));
    EXPECT_EQ((Names{L"MS Wave parser", L"PW CD Audio Source"}), FilterNames(Graph()));
    ASSERT_EQ(1, source.GetPinCount(1));

    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, renderer.Put()));
    ASSERT_EQ(S_OK, Graph()->AddFilter(renderer.Get(), L"Renderer"));
    ComPtr<IPin> input;
    ASSERT_EQ(S_OK, DSLibGetInputPin(renderer.Get(), 0, input.Put()));
    // ConnectDirect inserts no filters in between, so the source's pin has to deliver a type that
    // the renderer takes as it is.
    ASSERT_EQ(S_OK, Graph()->ConnectDirect(source.GetPin(1, 0), input.Get(), nullptr));
    EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder()));
    ComPtr<IDSLibTestRendererControl> control;
    ASSERT_EQ(S_OK, renderer.As(IID_IDSLibTestRendererControl, control));
    LONGLONG samples = 0, bytes = 0;
    ASSERT_EQ(S_OK, control->GetReceived(&samples, &bytes));
    // 75 sectors of the first track and 150 of the second make 225.
    EXPECT_EQ(225 * static_cast<LONGLONG>(testsupport::kCdSectorBytes), bytes) << "both tracks, every byte";

    DSLibAudioStreamInfo audio;
    ASSERT_EQ(S_OK, source.GetAudioStreamInfo(0, &audio));
    EXPECT_EQ(552u, audio.size);
    EXPECT_EQ(WAVE_FORMAT_PCM, audio.formatTag);
    EXPECT_EQ(44100u, audio.samplesPerSec);
    EXPECT_EQ(2, audio.channels);
    // 225 sectors at 75 a second are 3.0 s, so the pin reports the length of the whole disc.
    EXPECT_NEAR(3.0, PinSeconds(source.GetPin(1, 0)), 0.01);
}

TEST_F(UniFileSource, ATrackFileStreamsThatTrack)
{
    TempFolder disc;
    testsupport::WriteCdImage(disc.Path(), {75, 150});
    // A track file opens the disc folder's recipe through the CD source, which reads that track only.
    ASSERT_EQ(S_OK, source.Open(Wide(disc / "Track02.cda").c_str(), 0));
    ASSERT_EQ(1, source.GetPinCount(1));
    // 150 sectors are 2.0 s. The first track would give 1.0 and the whole disc 3.0, so the length
    // shows which part was opened.
    EXPECT_NEAR(2.0, PinSeconds(source.GetPin(1, 0)), 0.01);
}

TEST_F(UniFileSource, ASecondOpenReplacesTheFirstAndTheSourceCleansUp)
{
    ASSERT_EQ(S_OK, source.Open(MediaPath("clip.flv").c_str(), 0));
    ASSERT_EQ(S_OK, source.Open(MediaPath("clip.mp4").c_str(), 0));
    // None of the names from clip.flv may remain, neither its demuxer nor its "File Source".
    EXPECT_EQ((Names{L"Audio Decoder", L"PW MP4 Source", L"Video Decoder"}), FilterNames(Graph()));
    EXPECT_EQ(2, source.GetPinCount(-1));
    {
        // Two sources share one graph here, and each must keep track of the filters that it added
        // itself.
        CDSLibUniFileSource second(&graph);
        ASSERT_EQ(S_OK, second.Open(MediaPath("tone.wav").c_str(), 0));
        // Three filters of clip.mp4 and the two that tone.wav needs. When the second source goes
        // out of scope, the count has to fall back to three.
        EXPECT_EQ(5u, FilterNames(Graph()).size());
    }
    EXPECT_EQ(3u, FilterNames(Graph()).size()) << "the destroyed source took its own filters out";
}

TEST_F(UniFileSource, SummaryRecordsAndMediaContent)
{
    ASSERT_EQ(S_OK, source.Open(MediaPath("program.mpg").c_str(), 0));
    DSLibMediaSummary summary;
    ASSERT_EQ(S_OK, source.GetSummary(&summary));
    EXPECT_EQ(720u, summary.size);
    EXPECT_EQ(MEDIASUBTYPE_MPEG2_PROGRAM, summary.kind);
    EXPECT_STREQ("MEDIASUBTYPE_MPEG2_PROGRAM", summary.kindName);
    EXPECT_STREQ(BuildMediaPath("containers\\program.mpg"), CString(source.GetPath()));

    DSLibAudioStreamInfo audio;
    ASSERT_EQ(S_OK, source.GetAudioStreamDetails(0, &audio));
    EXPECT_STREQ("Audio stream[0] Subtype[MEDIASUBTYPE_PCM] Format type[FORMAT_WaveFormatEx] ", audio.description);
    // The record is reused on purpose: it still carries the text from the call before, so an empty
    // description shows that this call clears the field.
    ASSERT_EQ(S_OK, source.GetAudioStreamInfo(0, &audio));
    EXPECT_STREQ("", audio.description);
    DSLibVideoStreamInfo video;
    ASSERT_EQ(S_OK, source.GetVideoStreamDetails(0, &video));
    EXPECT_EQ(160, video.width);
    EXPECT_STREQ("Video stream[0] Subtype[MEDIASUBTYPE_YUY2] Format type[FORMAT_VideoInfo] ", video.description);
    // The file has one video pin, at index 0, so index 1 is the first one out of range.
    EXPECT_EQ(E_INVALIDARG, source.GetVideoStreamInfo(1, &video));

    BSTR text = nullptr;
    EXPECT_EQ(E_NOTIMPL, source.get_Title(&text)) << "the demultiplexer has no tags";
    EXPECT_EQ(E_NOTIMPL, source.ReadTags());
    EXPECT_EQ(E_POINTER, source.Open(nullptr, 0));
}

TEST_F(UniFileSource, AVideoCdsFilesPlayEveryPictureAndTheirSound)
{
    // 2 s at 25 pictures a second, in the plain stream and behind the CD sector headers.
    for (const char* name : {"vcd.mpg", "vcd.dat"}) {
        SCOPED_TRACE(name);
        // Each file gets a graph of its own, declared before the source so that it outlives it.
        CDSLibGraph played;
        CDSLibUniFileSource opened(&played);
        ASSERT_EQ(S_OK, opened.Open(MediaPath(name).c_str(), 0));
        // Index 0 is the picture and index 1 the sound, the same numbers that GetPin takes as the
        // kind.
        LONGLONG samples[2] = {}, bytes[2] = {};
        std::vector<ComPtr<IBaseFilter>> renderers;
        // Both branches must be connected before the run, because the graph reports EC_COMPLETE
        // once all its renderers have reached the end.
        for (int kind = 0; kind < 2; ++kind) {
            DSLibFiltersManagerUser user;
            ComPtr<IBaseFilter> renderer;
            ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, renderer.Put()));
            ASSERT_EQ(S_OK, played.FilterGraph2()->AddFilter(renderer.Get(), kind ? L"Sound" : L"Picture"));
            ComPtr<IPin> input;
            ASSERT_EQ(S_OK, DSLibGetInputPin(renderer.Get(), 0, input.Put()));
            ASSERT_EQ(S_OK, played.FilterGraph2()->ConnectDirect(opened.GetPin(kind, 0), input.Get(), nullptr));
            // Keeps the renderer alive past this block, as its counts are read after the run.
            renderers.push_back(renderer);
        }
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(played.GraphBuilder()));
        for (int kind = 0; kind < 2; ++kind) {
            ComPtr<IDSLibTestRendererControl> control;
            ASSERT_EQ(S_OK, renderers[kind].As(IID_IDSLibTestRendererControl, control));
            ASSERT_EQ(S_OK, control->GetReceived(&samples[kind], &bytes[kind]));
        }
        EXPECT_EQ(50, samples[0]);
        // YUY2 takes 2 bytes a pixel, so a picture has 352 * 288 * 2 = 202,752 bytes and the fifty
        // have 10,137,600.
        EXPECT_EQ(50LL * 352 * 288 * 2, bytes[0]) << "whole YUY2 pictures";
        // The expected 352,800 bytes may be off by 17,640, a tenth of a second, since compressed
        // sound comes in whole frames that need not end exactly at 2 s.
        EXPECT_NEAR(2.0 * 44100 * 4, static_cast<double>(bytes[1]), 44100 * 4 * 0.1) << "2 s of 16-bit stereo";
        played.StopAndRemoveAll();
    }
}
