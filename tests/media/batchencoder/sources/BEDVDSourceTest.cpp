/*
 * Opens DVD folders as a source of the batch encoder and checks the pins it publishes, the filters
 * it puts into the graph and the codes it returns. The pass and the title are set before Open, a
 * segment after it, and Reset takes the filters out again. Several tests open one source after
 * another in the fixture's graph, so each of these has to be reset before the next is checked. The
 * filter names are read from the whole graph, which makes anything left behind visible.
 */
#include "support/DShowTestGraph.h"

#include "BEBaseSource.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "IDvdSourceInfo.h"
#include "SampleCollector.h"

#include <string>

using testsupport::BuildMediaPath;
using testsupport::FilterNames;
using Names = std::vector<std::wstring>;

namespace {

// The two-title-set disc: title 0 has AC-3 (0x80) and MP2 (0xC0) sound and
// the sub-picture stream 0x20; title 1 has one MP2 stream.
constexpr long kAc3 = 0x80;
constexpr long kMp2 = 0xC0;
constexpr long kSubpicture = 0x20;

std::string MixedDvd()
{
    return std::string(BuildMediaPath("containers\\MixedDVD"));
}

// The graph is declared before the source that gets its address, so it is built first and
// destroyed last.
class DvdSource : public testing::Test
{
protected:
    HRESULT Open(const std::string& path, const BEStreamSelectionList& selection, long title = 0, long pass = 0)
    {
        // The pass has to be chosen before the file is opened. Zero leaves a new source as it is.
        if (pass) {
            EXPECT_EQ(S_OK, source.SetPass(pass));
        }
        EXPECT_EQ(S_OK, source.SetTitle(title, -1));
        return source.Open(path.c_str(), selection, 0);
    }
    CDSLibGraph graph;
    CDSLibBEDVDSource source{&graph};
};

TEST_F(DvdSource, TheSelectionNamesTheSoundStreamsThatAreDecoded)
{
    // A decoder's name tells the DVD source pin it decodes: AC-3 is pin 0, MP2 pin 1.
    struct Case
    {
        // Each entry gives a kind, a stream id and a flag; here 1 goes with the sound ids and 3
        // with the sub-picture id. With the id -1 the first sound stream is taken: {1, -1, false}
        // expects ADecoder[000] alone, though the title has two.
        BEStreamSelectionList selection;
        Names decoders;
    } const cases[] = {
        {{}, {}},
        {{{1, kMp2, false}, {0, -1, false}}, {L"ADecoder[001]"}},
        {{{1, kAc3, false}, {1, kMp2, false}}, {L"ADecoder[000]", L"ADecoder[001]"}},
        {{{1, -1, false}}, {L"ADecoder[000]"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.decoders.size());
        // A new source for each case, because one that is open refuses another title.
        CDSLibBEDVDSource fresh(&graph);
        ASSERT_EQ(S_OK, fresh.SetTitle(0, -1));
        ASSERT_EQ(S_OK, fresh.Open(MixedDvd().c_str(), test.selection, 0));
        EXPECT_EQ(1, fresh.GetPinCount(DSLIB_PIN_VIDEO));
        const int audio = static_cast<int>(test.decoders.size());
        // Stops here on a wrong count, since the loop below asks for a pin for each expected
        // decoder.
        ASSERT_EQ(audio, fresh.GetPinCount(DSLIB_PIN_AUDIO));
        for (int index = 0; index < audio; ++index) {
            const AM_MEDIA_TYPE* type = fresh.GetPinMediaType(DSLIB_PIN_AUDIO, index);
            ASSERT_TRUE(type);
            EXPECT_EQ(MEDIASUBTYPE_PCM, type->subtype) << "decoded";
            ComPtr<IBaseFilter> decoder;
            // Finding the decoder by name shows which of the disc's streams is behind the pin; the
            // PCM type alone would be the same for both.
            EXPECT_EQ(S_OK, graph.FilterGraph2()->FindFilterByName(test.decoders[index].c_str(), decoder.Put()));
        }
        DSLibVideoHeader header;
        ASSERT_EQ(S_OK, DSLibGetPinVideoHeader(fresh.GetPin(DSLIB_PIN_VIDEO, 0), &header));
        // Keeps the comparison below from passing with zero on both sides.
        ASSERT_GT(header.aspectX, 0u);
        LONGLONG x = 0, y = 0;
        EXPECT_EQ(S_OK, fresh.GetAspectRatio(&x, &y));
        EXPECT_EQ(header.aspectX, x) << "the decoded picture's aspect";
        EXPECT_EQ(header.aspectY, y);
        // Open has already connected the filters, so Connect has nothing left to do and says so
        // with S_FALSE.
        EXPECT_EQ(S_FALSE, fresh.Connect());
        EXPECT_EQ(S_OK, fresh.Reset());
        EXPECT_EQ(Names{}, FilterNames(graph.FilterGraph2())) << "a reset takes out all the source put in";
    }
}

// The id -1 asks for whatever sound there is, so a title without any still opens. A definite id
// that is missing fails the open, as the next test shows.
TEST_F(DvdSource, ATitleWithoutSoundGivesNoneForAnyStream)
{
    ASSERT_EQ(S_OK, Open(std::string(BuildMediaPath("containers\\DVD-SILENT")), {{1, -1, false}}));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(0, source.GetPinCount(DSLIB_PIN_AUDIO));
}

TEST_F(DvdSource, ASelectedSoundStreamThatIsNotThereFailsTheOpen)
{
    // The first stream is on the disc and the second is not; one missing stream is enough to
    // refuse the whole selection.
    EXPECT_EQ(VFW_E_NOT_FOUND, Open(MixedDvd(), {{1, kMp2, false}, {1, 0x81, false}}));
    // A kind of -1 counts the pins of all kinds.
    EXPECT_EQ(0, source.GetPinCount(-1));
    EXPECT_EQ(Names{}, FilterNames(graph.FilterGraph2())) << "a failed open leaves nothing";
    // On an open source this call would give E_ACCESSDENIED, so S_OK shows that the failed open
    // left the source closed.
    EXPECT_EQ(S_OK, source.SetTitle(0, -1)) << "not opened";
}

// The flag of the selection entry decides: true gives the sub-pictures a pin of their own, false
// sends them to the video decoder.
TEST_F(DvdSource, ASubpictureStreamIsMixedInOrPublishedOnItsOwn)
{
    ASSERT_EQ(S_OK, Open(MixedDvd(), {{3, kSubpicture, true}}));
    ASSERT_EQ(1, source.GetPinCount(DSLIB_PIN_DVD_SUBPICTURE));
    EXPECT_EQ(MEDIASUBTYPE_DVD_SUBPICTURE, source.GetPinMediaType(DSLIB_PIN_DVD_SUBPICTURE, 0)->subtype);

    // A second graph, because the first source still has its filters in the other one and the
    // search by name could find those.
    CDSLibGraph mixedGraph;
    CDSLibBEDVDSource mixed(&mixedGraph);
    ASSERT_EQ(S_OK, mixed.SetTitle(0, -1));
    ASSERT_EQ(S_OK, mixed.Open(MixedDvd().c_str(), {{3, kSubpicture, false}}, 0));
    EXPECT_EQ(0, mixed.GetPinCount(DSLIB_PIN_DVD_SUBPICTURE));
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, mixedGraph.FilterGraph2()->FindFilterByName(L"PW Mpeg Video decoder", decoder.Put()));
    ComPtr<IPin> input, peer;
    // Input pins count from zero, so this is the decoder's second input. ConnectedTo gives S_OK
    // only for a connected pin.
    ASSERT_EQ(S_OK, DSLibGetInputPin(decoder.Get(), 1, input.Put()));
    EXPECT_EQ(S_OK, input->ConnectedTo(peer.Put())) << "the sub-pictures go into the picture";
}

TEST_F(DvdSource, TitlesAndPathsThatOpen)
{
    const std::string dvd = MixedDvd();
    struct Case
    {
        std::string path;
        // The title asked for and the one the source filter should then report.
        long title, opened;
    } const cases[] = {
        {dvd, -1, 0},  // an unset title is the first
        {dvd, 1, 1},
        {dvd + "\\VIDEO_TS", 1, 1},
        {dvd + "\\VIDEO_TS\\VTS_01_0.IFO", 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path + " " + std::to_string(test.title));
        CDSLibBEDVDSource fresh(&graph);
        ASSERT_EQ(S_OK, fresh.SetTitle(test.title, -1));
        ASSERT_EQ(S_OK, fresh.Open(test.path.c_str(), {}, 0));
        // The title is fixed once the source is open.
        EXPECT_EQ(E_ACCESSDENIED, fresh.SetTitle(0, -1));
        ComPtr<IBaseFilter> filter;
        ComPtr<IDvdSourceInfo> info;
        ASSERT_EQ(S_OK, graph.FilterGraph2()->FindFilterByName(L"PW DVD(Plus) Source Filter", filter.Put()));
        ASSERT_EQ(S_OK, filter.As(IID_IDvdSourceInfo, info));
        // Starts at a value that no case expects, so a call that leaves it unwritten can't pass.
        LONG current = -1;
        ASSERT_EQ(S_OK, info->GetCurrentTitle(&current));
        EXPECT_EQ(test.opened, current);
        // Without this the next case could find the previous case's filter under the same name.
        EXPECT_EQ(S_OK, fresh.Reset());
    }
    // Titles count from zero: the disc has 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(E_INVALIDARG, Open(dvd, {}, 2)) << "the title count";
    EXPECT_EQ(0, source.GetPinCount(-1));
    EXPECT_EQ(Names{}, FilterNames(graph.FilterGraph2()));
}

TEST_F(DvdSource, TheSecondPassAddsTheSoundToTheFirstPassGraph)
{
    // The sound is selected here, but the first pass builds none; the selection is kept for the
    // second.
    ASSERT_EQ(S_OK, Open(MixedDvd(), {{1, kAc3, false}}, 0, 1));
    EXPECT_EQ(0, source.GetPinCount(DSLIB_PIN_AUDIO));
    // SetPass itself adds the sound to the open graph, before any further Open.
    ASSERT_EQ(S_OK, source.SetPass(2));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO));
    const Names built = FilterNames(graph.FilterGraph2());
    // The empty selection would mean no sound in a new open. Here it has no effect, and the call
    // still succeeds.
    EXPECT_EQ(S_OK, source.Open(MixedDvd().c_str(), {}, 0));
    EXPECT_EQ(built, FilterNames(graph.FilterGraph2())) << "nothing is rebuilt in the second pass";
}

TEST_F(DvdSource, ATitleRunsToItsEndAndASegmentCutsIt)
{
    // Title 0 lasts 2 s at 25 frames a second.
    for (const bool segment : {false, true}) {
        SCOPED_TRACE(segment ? "segment" : "whole");
        CDSLibBEDVDSource fresh(&graph);
        ASSERT_EQ(S_OK, fresh.SetTitle(0, -1));
        ASSERT_EQ(S_OK, fresh.Open(MixedDvd().c_str(), {{1, kMp2, false}}, 0));
        // The collectors are connected to the published pins before the segment is set and the
        // graph runs.
        SampleCollector video(graph.FilterGraph2(), fresh.GetPin(DSLIB_PIN_VIDEO, 0), L"Video");
        SampleCollector audio(graph.FilterGraph2(), fresh.GetPin(DSLIB_PIN_AUDIO, 0), L"Audio");
        ASSERT_TRUE(video.connected && audio.connected);
        if (segment) {
            // From 0.5 s to 1.5 s in units of 100 ns, which leaves 1 s or 25 frames.
            ASSERT_EQ(S_OK, fresh.SetSegment(5000000, 15000000));
        }
        ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
        // The whole title must give exactly 50 frames. The cut one may be off by 3, so 22 to 28
        // pass.
        EXPECT_NEAR(segment ? 25 : 50, video.Samples(), segment ? 3 : 0);
        EXPECT_GT(audio.Samples(), 0);
        EXPECT_EQ(S_OK, fresh.Reset());
    }
}

}  // namespace
