// The DVD-Video and audio-CD stand-in sources select titles, chapters and
// tracks through IDvdPlusControls2 and deliver the selection's audio.
#include "DemuxTestGraph.h"

#include "support/DShowTestGraph.h"
#include "support/DiscImages.h"
#include "support/TempFolder.h"

#include "IDvdPlusControls2.h"
#include "IDvdSourceInfo.h"
#include "IDvdSourceControl.h"
#include "OutsideFilterClsids.h"

#include <cstring>

using testsupport::BuildMediaPath;

namespace {

constexpr LONGLONG kUnitsPerSecond = 10000000;
// An AC-3 frame holds 1536 samples, which at 48 kHz is 32 ms or 320000 units, with no remainder
// lost in the division.
constexpr LONGLONG kAc3FrameTime = 1536 * kUnitsPerSecond / 48000;

class DvdSourceDelivery : public testing::Test
{
protected:
    void SetUp() override
    {
        // The source is given the disc's folder, not a file in it. Both interfaces below are asked
        // of the same filter, so what controls selects is what info describes.
        ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwDvdPlusSource, BuildMediaPath("containers\\DVD")));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdPlusControls2, controls));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdSourceInfo, info));
    }

    // Applies the selection, runs the audio pin's stream to the end and
    // gives the AC-3 frames' duration.
    LONGLONG DeliveredDuration(int audioIndex)
    {
        // Applied before ConnectAudio, which looks the audio pin up afresh and so finds it as the
        // applied selection left it.
        EXPECT_EQ(S_OK, controls->Apply());
        EXPECT_HRESULT_SUCCEEDED(graph.ConnectAudio(audioIndex));
        EXPECT_EQ(EC_COMPLETE, graph.Run());
        const int frames = Ac3FrameCount(graph.sink->Bytes());
        // Ac3FrameCount answers -1 for a broken stream, so this catches damaged bytes as well as
        // none.
        EXPECT_GT(frames, 0);
        return frames * kAc3FrameTime;
    }

    DemuxTestGraph graph;
    ComPtr<IDvdPlusControls2> controls;
    ComPtr<IDvdSourceInfo> info;
};

// The second audio stream of title 0 must equal the same stream of dvd-program.mpg byte for byte,
// so the DVD folder and that file have to carry the same audio.
TEST_F(DvdSourceDelivery, TheWholeFirstTitleIsTheAuthoredStream)
{
    EXPECT_EQ(S_OK, controls->SelectTitle(0));
    EXPECT_EQ(S_OK, controls->Apply());
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(1));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::string authored = NativeAudioPackets(BuildMediaPath("containers\\dvd-program.mpg"), 1);
    ASSERT_FALSE(authored.empty());
    EXPECT_TRUE(graph.sink->Bytes() == authored) << graph.sink->Bytes().size() << " bytes, not " << authored.size();
    const std::vector<CollectedSample> samples = graph.sink->Samples();
    ASSERT_TRUE(!samples.empty() && samples.front().timed);
    EXPECT_LT(std::abs(samples.front().start), kUnitsPerSecond / 10);
}

TEST_F(DvdSourceDelivery, TheSecondChapterDeliversFromItsStartToTheTitleEnd)
{
    LONGLONG chapter = 0;
    // Titles and chapters count from 0, so this is the second chapter of the first title.
    ASSERT_EQ(S_OK, info->GetChapterDuration(0, 1, 0, &chapter));
    EXPECT_EQ(S_OK, controls->SelectChapter(0, 1));
    // The duration told by the source is held against the one counted from delivered frames. The
    // tolerance of 0.2 s is a little over six frames of 32 ms.
    EXPECT_NEAR(chapter, DeliveredDuration(0), kUnitsPerSecond / 5);
    const std::vector<CollectedSample> samples = graph.sink->Samples();
    ASSERT_TRUE(!samples.empty() && samples.front().timed);
    // Times begin again at the chapter. If they kept their place in the title, the first would lie
    // a chapter's length later.
    EXPECT_LT(std::abs(samples.front().start), kUnitsPerSecond / 10);
}

TEST_F(DvdSourceDelivery, TheSecondTitleDeliversItsOwnDuration)
{
    LONGLONG title = 0;
    ASSERT_EQ(S_OK, info->GetTitleDuration(1, 0, &title, 0));
    EXPECT_EQ(S_OK, controls->SelectTitle(1));
    LONG selected = -1;
    // Apply has not run yet, so the selected title is told as soon as it is chosen.
    EXPECT_EQ(S_OK, controls->GetSelectedTitle(&selected));
    EXPECT_EQ(1, selected);
    EXPECT_NEAR(title, DeliveredDuration(0), kUnitsPerSecond / 5);
}

TEST_F(DvdSourceDelivery, AudioPinsFollowTheTitleStreamsAndTellTheirIds)
{
    LONG count = 0;
    ASSERT_EQ(S_OK, info->GetTitleAudioCount(0, &count));
    ASSERT_EQ(2, count);
    // The id a pin tells is checked twice: against 0x80 plus its index, the first AC-3 substream
    // of a DVD being 0x80, and against what the disc information lists for that index.
    for (LONG index = 0; index < count; ++index) {
        DvdSourceAudioStreamInfo expected = {};
        ASSERT_EQ(S_OK, info->GetTitleAudioInfo(0, index, &expected));
        ComPtr<IDvdSourceControl> ids;
        ASSERT_HRESULT_SUCCEEDED(AudioPinOf(graph.demuxer.Get(), index).As(IID_IDvdSourceControl, ids));
        DvdSourceAudioStreamInfo stream = {};
        ASSERT_EQ(S_OK, ids->GetAudioStreamInfo(&stream));
        EXPECT_EQ(0x80 + index, stream.streamId);
        EXPECT_EQ(expected.streamId, stream.streamId);
        DvdSourceSubpictureInfo subpicture = {};
        // An audio pin has an audio stream to tell of but no subpicture, and says so with E_FAIL.
        EXPECT_EQ(E_FAIL, ids->GetSubpictureStreamInfo(&subpicture));
    }
    ComPtr<IDvdSourceControl> none;
    // The first output pin is not one of the audio pins and does not offer the interface.
    EXPECT_HRESULT_FAILED(testsupport::PinOf(graph.demuxer.Get(), PINDIR_OUTPUT, 0).As(IID_IDvdSourceControl, none));
}

TEST_F(DvdSourceDelivery, TheStreamChosenByIdIsTheSecondStream)
{
    ComPtr<IPin> chosen;
    // The pin is declared in the condition, so the loop ends at the first index without an audio
    // pin. A player choosing by id would search in this way.
    for (int index = 0; ComPtr<IPin> pin = AudioPinOf(graph.demuxer.Get(), index); ++index) {
        ComPtr<IDvdSourceControl> ids;
        DvdSourceAudioStreamInfo stream = {};
        if (SUCCEEDED(pin.As(IID_IDvdSourceControl, ids)) && ids->GetAudioStreamInfo(&stream) == S_OK &&
            stream.streamId == 0x81)
            chosen = pin;
    }
    ASSERT_TRUE(chosen);
    // Two separate lookups must lead to the same pin object, so the bare pointers are compared.
    EXPECT_TRUE(chosen.Get() == AudioPinOf(graph.demuxer.Get(), 1).Get());
}

TEST_F(DvdSourceDelivery, SelectionsOutsideTheDiscAreRefusedAndApplyNeedsAStoppedFilter)
{
    // The disc has titles 0 and 1 and title 0 has chapters 0 and 1, so each 2 is the first number
    // out of range.
    EXPECT_EQ(E_INVALIDARG, controls->SelectTitle(2));
    EXPECT_EQ(E_INVALIDARG, controls->SelectChapter(0, 2));
    EXPECT_EQ(E_INVALIDARG, controls->SelectChapter(-1, 0));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0, false));
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(graph.graph.GraphBuilder()->QueryInterface(IID_IMediaControl, control.PutVoid()));
    // Pausing is enough to leave the stopped state. Pause may answer S_FALSE while the change is
    // still under way, which counts as success here.
    ASSERT_HRESULT_SUCCEEDED(control->Pause());
    EXPECT_EQ(VFW_E_NOT_STOPPED, controls->Apply());
    EXPECT_HRESULT_SUCCEEDED(control->Stop());
    // Once stopped, the same call succeeds although the pin is still connected.
    EXPECT_EQ(S_OK, controls->Apply());
}

// Applies the selection and gives the PCM that the WAVE parser delivers.
std::string DeliveredPcm(DemuxTestGraph& graph, IDvdPlusControls2* controls)
{
    EXPECT_EQ(S_OK, controls->Apply());
    ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(graph.graph.GraphBuilder(), testsupport::kClsidWaveParser,
                                                              L"Parser");
    EXPECT_HRESULT_SUCCEEDED(
        testsupport::ConnectFirstPins(graph.graph.GraphBuilder(), graph.demuxer.Get(), parser.Get()));
    // ConnectAudio searches graph.demuxer for the audio pin. The parser takes that place, as its
    // output is what the sink has to get.
    graph.demuxer = parser;
    EXPECT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    EXPECT_EQ(EC_COMPLETE, graph.Run());
    // The expectations above do not stop the function, so the sink is still null here when no
    // audio pin was found.
    return graph.sink ? graph.sink->Bytes() : std::string();
}

class CdSourceDelivery : public testing::Test
{
protected:
    void SetUp() override
    {
        // At 75 sectors a second these tracks last 1 s, 2 s and 0.4 s. Lengths and fill bytes all
        // differ, so a wrong track cannot pass for the right one.
        WriteCd(folder.Path(), {75, 150, 30});
        ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwCdAudioSource, folder.Path()));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdPlusControls2, controls));
    }

    // To be called once in a test: it leaves the parser in graph.demuxer, where the source was.
    std::string Delivered() { return DeliveredPcm(graph, controls.Get()); }

    testsupport::TempFolder folder;
    DemuxTestGraph graph;
    ComPtr<IDvdPlusControls2> controls;
};

TEST_F(CdSourceDelivery, TheChapterCountIsTheTrackCount)
{
    ComPtr<IDvdSourceInfo> info;
    ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdSourceInfo, info));
    LONG count = 0;
    ASSERT_EQ(S_OK, info->GetChapterCount(0, &count));
    EXPECT_EQ(3, count);
}

TEST_F(CdSourceDelivery, ASelectedTrackDeliversThatTracksPcm)
{
    ASSERT_EQ(S_OK, controls->SelectChapter(0, 1));
    // Chapter 1 is the second track, whose 150 * 2352 = 352800 bytes all have the value 2.
    EXPECT_TRUE(Delivered() == std::string(150 * 2352, '\2'));
}

TEST_F(CdSourceDelivery, TheWholeDiscIsEveryTrackInTurn)
{
    // A single track is chosen and applied first, so that SelectTitle has to bring the whole disc
    // back and not merely keep a starting state.
    ASSERT_EQ(S_OK, controls->SelectChapter(0, 2));
    ASSERT_EQ(S_OK, controls->Apply());
    ASSERT_EQ(S_OK, controls->SelectTitle(0));
    EXPECT_TRUE(Delivered() ==
                std::string(75 * 2352, '\1') + std::string(150 * 2352, '\2') + std::string(30 * 2352, '\3'));
}

// A CD source loaded with one track's path, behind a WAVE parser that is
// taken out and put back as a player does after choosing another track.
class CdTrackSource : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteCd(folder.Path(), {75, 150, 30});
        ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwCdAudioSource, folder / "Track01.cda"));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdPlusControls2, controls));
        // Kept apart because Stream puts the parser into graph.demuxer, and each later call still
        // needs the source.
        source = graph.demuxer;
    }

    // Puts a new parser and sink behind the source and runs: the PCM delivered.
    std::string Stream()
    {
        IGraphBuilder* builder = graph.graph.GraphBuilder();
        graph.audioPin.Reset();  // the parser frees its output pins as its input disconnects
        // Both are null on the first call and are skipped. Later, removing them from the graph
        // breaks their connections, which frees the source's output pin for the new parser.
        for (IBaseFilter* old : {parser.Get(), graph.sinkFilter.Get()}) {
            if (old) {
                EXPECT_HRESULT_SUCCEEDED(builder->RemoveFilter(old));
            }
        }
        parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"MS Wave parser");
        EXPECT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, source.Get(), parser.Get()));
        graph.demuxer = parser;
        EXPECT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
        EXPECT_EQ(EC_COMPLETE, graph.Run());
        return graph.sink ? graph.sink->Bytes() : std::string();
    }

    testsupport::TempFolder folder;
    DemuxTestGraph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> parser;
    ComPtr<IDvdPlusControls2> controls;
};

TEST_F(CdTrackSource, ATrackPathStreamsThatTrackAndAReconnectedParserTheChosenOne)
{
    struct Step
    {
        LONG track;  // -1: the whole disc
        std::string pcm;
    };
    const std::string tracks[] = {std::string(75 * 2352, '\1'), std::string(150 * 2352, '\2'),
                                  std::string(30 * 2352, '\3')};
    // The steps go backwards, to the whole disc and then to the first track, so each choice
    // differs from the stream delivered before it.
    const Step steps[] = {{2, tracks[2]}, {1, tracks[1]}, {-1, tracks[0] + tracks[1] + tracks[2]}, {0, tracks[0]}};
    std::string delivered = Stream();
    // Four bytes make one stereo 16-bit sample, so track 1 is 176400 / 4 = 44100 samples. The
    // counts come first because they make a wrong length readable.
    EXPECT_EQ(tracks[0].size() / 4, delivered.size() / 4) << "samples of the loaded track";
    EXPECT_TRUE(delivered == tracks[0]);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.track);
        // Apply is not called: the choice takes effect through the new connection that Stream
        // makes.
        ASSERT_EQ(S_OK, step.track < 0 ? controls->SelectTitle(0) : controls->SelectChapter(0, step.track));
        delivered = Stream();
        EXPECT_EQ(step.pcm.size() / 4, delivered.size() / 4) << "samples of the chosen track";
        EXPECT_TRUE(delivered == step.pcm);
    }
}

TEST_F(CdTrackSource, AChoiceWaitsForTheParsersNextConnection)
{
    const std::string first = Stream();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(S_OK, controls->SelectChapter(0, 1));
    // Clears the first run's bytes, so the comparison below sees the second run alone.
    graph.sink->Clear();
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    EXPECT_TRUE(graph.sink->Bytes() == first) << "the connected parser goes on with the stream it connected to";
    // The choice made before the rerun is still there and shows once a new parser connects.
    EXPECT_TRUE(Stream() == std::string(150 * 2352, '\2'));
}

// The disc has 75 + 150 + 30 = 255 sectors. From sector 75 at most 180 are left, so an overlong
// second track delivers tracks 2 and 3 and then ends. A start past sector 255 leaves nothing, yet
// the stream must still complete.
TEST(CdDamagedTrack, ATrackIsCutToTheDiscAndItsStreamEnds)
{
    struct Case
    {
        LPCSTR name;
        unsigned start;
        unsigned sectors;
        std::string pcm;  // what the second track delivers
    };
    // The largest values also probe the arithmetic: in 32 bits 75 + 0xFFFFFFFF wraps to 74, an end
    // that would lie before the start.
    const Case cases[] = {
        {"a length past the disc", 75, 0x7FFFFFFFu, std::string(150 * 2352, '\2') + std::string(30 * 2352, '\3')},
        {"a length of 4 G sectors", 75, 0xFFFFFFFFu, std::string(150 * 2352, '\2') + std::string(30 * 2352, '\3')},
        {"a start past the disc", 0x7FFFFFFFu, 150, std::string()},
        {"both at their largest", 0xFFFFFFFFu, 0xFFFFFFFFu, std::string()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::TempFolder folder;
        WriteCd(folder.Path(), {75, 150, 30});
        // Replaces only the second track's entry, after WriteCd has written the disc. The audio
        // itself keeps its 255 sectors.
        ASSERT_TRUE(
            testsupport::WriteFileBytes(folder / "Track02.cda", testsupport::MakeCdaFile(2, test.start, test.sectors)));
        DemuxTestGraph graph;
        ComPtr<IDvdPlusControls2> controls;
        ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwCdAudioSource, folder.Path()));
        ASSERT_HRESULT_SUCCEEDED(graph.demuxer.As(IID_IDvdPlusControls2, controls));
        ASSERT_EQ(S_OK, controls->SelectChapter(0, 1));
        EXPECT_TRUE(DeliveredPcm(graph, controls.Get()) == test.pcm);
    }
}

TEST_F(CdSourceDelivery, SelectionsOutsideTheDiscAreRefused)
{
    // A CD counts as the single title 0, with its tracks as chapters 0 to 2.
    EXPECT_EQ(E_INVALIDARG, controls->SelectTitle(1));
    EXPECT_EQ(E_INVALIDARG, controls->SelectChapter(0, 3));
    EXPECT_EQ(E_INVALIDARG, controls->SelectChapter(1, 0));
}

}  // namespace
