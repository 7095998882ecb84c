/*
 * Drives the batch encoder's writers on real filter graphs and checks result codes, the filters
 * left in the graph and which filter feeds which input. Tests that build a pass keep one order:
 * format settings, AddStream, an opened source, then BuildPass. Helpers make settings and streams,
 * look filters up by name and follow an input pin to its upstream filter. Small subclasses put the
 * system's AVI multiplexer in the writer's place, so that the pass logic runs over a filter that
 * Windows itself provides.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "BEAudioWriter.h"
#include "BEBaseSource.h"
#include "BEBaseVideoStream.h"
#include "BECmFormatSettings.h"
#include "BEJobEntry.h"
#include "BEFlvWriter.h"
#include "BEMuxerPasses.h"
#include "BEWmfWriter.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

#include <shlobj.h>
#include <uuids.h>

#include <string>
#include <vector>

using testsupport::FilterNames;
using Names = std::vector<std::wstring>;

namespace {

std::string Media(const char* name)
{
    return std::string(testsupport::BuildMediaPath(name));
}

// The filter of that name in the graph; null when there is none.
ComPtr<IBaseFilter> FindFilter(IFilterGraph* graph, const wchar_t* name)
{
    ComPtr<IBaseFilter> filter;
    graph->FindFilterByName(name, filter.Put());
    return filter;
}

// The filter that the index-th input pin of the filter is connected from.
std::wstring UpstreamOf(IBaseFilter* filter, int input)
{
    ComPtr<IPin> pin, peer;
    // No filter, no such input and an unconnected input all give the empty string, so a test can
    // pass the result of FindFilter without looking at it first.
    if (!filter || FAILED(DSLibGetInputPin(filter, input, pin.Put())) || FAILED(pin->ConnectedTo(peer.Put())))
        return L"";
    PIN_INFO info = {};
    peer->QueryPinInfo(&info);
    FILTER_INFO filterInfo = {};
    info.pFilter->QueryFilterInfo(&filterInfo);
    // QueryPinInfo and QueryFilterInfo each hand out a reference inside their structure, to the
    // filter and to its graph. Without these releases both would outlive the test. The name stays
    // readable afterwards, as it is an array within filterInfo.
    info.pFilter->Release();
    if (filterInfo.pGraph)
        filterInfo.pGraph->Release();
    return filterInfo.achName;
}

std::unique_ptr<CDSLibBECmFileFormatSettings> Format(long container)
{
    auto format = std::make_unique<CDSLibBECmFileFormatSettings>();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return the settings.
    EXPECT_EQ(S_OK, format->eContainerFormat.SelectValue(container)) << container;
    return format;
}

// A destination stream whose settings choose the codec of that class.
template <class Settings>
void MakeStream(CDSLibBEDestStream& stream, const char* codec, bool direct = false)
{
    Settings settings;
    // A failing ASSERT leaves only this helper: the test is marked as failed, but its own body
    // runs on with the stream as it was.
    ASSERT_EQ(S_OK, settings.SelectItem(codec, 0, 0));
    ASSERT_TRUE(SUCCEEDED(settings.bDirectStream.SetValue(direct)));
    ASSERT_EQ(S_OK, stream.SetStreamSettings(&settings));
}

void AudioStream(CDSLibBEDestStream& stream, const char* codec = "CDSLibBECmAudioSettingsPCMEncoder",
                 bool direct = false)
{
    MakeStream<CDSLibBECmAudioSettings>(stream, codec, direct);
}

void VideoStream(CDSLibBEDestStream& stream)
{
    MakeStream<CDSLibBECmVideoSettings>(stream, "CDSLibBECmVideoSettingWMV");
}

// Each test gets a new graph and an unopened source. Tests that need a clean graph for every case
// make their own inside the loop.
class Writers : public testing::Test
{
protected:
    IFilterGraph2* Graph() { return graph.FilterGraph2(); }
    // The universal source opened on a media file, its pins published.
    HRESULT OpenSource(const char* media)
    {
        return source.Open(Media(media).c_str(), {{1, -1, false}, {0, -1, false}}, 0);
    }

    // The graph is declared before the source, which is built with its address. Members are
    // destroyed in reverse order, so the source goes while the graph is still there.
    CDSLibGraph graph;
    CDSLibBEUniFileSource source{&graph};
};

}  // namespace

TEST_F(Writers, AddStreamMakesAStreamObjectPerKindOfSettings)
{
    CDSLibBEAudioWriter writer(&graph);
    CDSLibBEDestStream empty, video, audio, odd;
    VideoStream(video);
    AudioStream(audio);
    CDSLibBECmFileFormatSettings notAStream;
    // Container settings are accepted here although they belong to no stream. AddStream is the
    // call that turns them down, with E_FAIL.
    ASSERT_EQ(S_OK, odd.SetStreamSettings(&notAStream));
    // A profile without sound: audio settings that choose no encoder, with
    // and without a direct copy.
    CDSLibBEDestStream noEncoder, directCopy;
    CDSLibBECmAudioSettings silent, copied;
    ASSERT_TRUE(SUCCEEDED(copied.bDirectStream.SetValue(true)));
    ASSERT_EQ(S_OK, noEncoder.SetStreamSettings(&silent));
    ASSERT_EQ(S_OK, directCopy.SetStreamSettings(&copied));
    // All cases go to the same writer, so the counts add up and the order of the rows matters. The
    // first five rows add nothing and stay at 0 and 0, video makes it 1 and 0, audio 1 and 1, and
    // the direct copy 1 and 2. S_FALSE stands for a stream that is passed over without an error.
    // An audio stream without an encoder is passed over unless it is a direct copy.
    const struct
    {
        const char* what;
        CPSDOM* stream;
        HRESULT hr;
        size_t videos, audios;
    } cases[] = {
        {"null", nullptr, E_POINTER, 0, 0},
        {"not a destination stream", &notAStream, E_INVALIDARG, 0, 0},
        {"a stream without settings", &empty, S_FALSE, 0, 0},
        {"settings of another class", &odd, E_FAIL, 0, 0},
        {"audio settings without an encoder", &noEncoder, S_FALSE, 0, 0},
        {"video settings", &video, S_OK, 1, 0},
        {"audio settings", &audio, S_OK, 1, 1},
        {"a direct sound copy without an encoder", &directCopy, S_OK, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hr, writer.AddStream(c.stream)) << c.what;
        EXPECT_EQ(c.videos, writer.GetVideoStreamCount()) << c.what;
        EXPECT_EQ(c.audios, writer.GetAudioStreamCount()) << c.what;
    }
}

TEST_F(Writers, FormatSettingsNeedAContainer)
{
    CDSLibBEWmfWriter writer(&graph);
    CDSLibBEDestStream notFormat;
    auto format = Format(eCONTAINERFORMAT_WMV);
    // Both the choice and the default are set to 999, so neither gives a container. The settings
    // are then refused although they are of the right class, with the same code as an object of
    // the wrong class.
    format->eContainerFormat.dwUserChoice = 999;
    format->eContainerFormat.dwDefPropIndex = 999;
    EXPECT_EQ(E_POINTER, writer.SetFormatSettings(nullptr));
    EXPECT_EQ(E_INVALIDARG, writer.SetFormatSettings(&notFormat));
    EXPECT_EQ(E_INVALIDARG, writer.SetFormatSettings(format.get())) << "no container chosen";
    // Three refused calls must leave the graph empty. The calls below need the writer filter and
    // therefore answer E_POINTER.
    EXPECT_EQ(Names{}, FilterNames(Graph())) << "no writer filter without settings";
    EXPECT_EQ(E_POINTER, writer.Abort()) << "nothing to abort";
    EXPECT_EQ(E_POINTER, writer.GetPositions(nullptr, nullptr));
    EXPECT_EQ(E_POINTER, writer.SetRange(0, 10000000));
}

TEST_F(Writers, TheTemporaryFolderEndsInABackslash)
{
    CDSLibBEAudioWriter writer(&graph);
    char appData[MAX_PATH] = {};
    ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData));
    // Before SetTempFolder is called, the folder is the user's local application data. This is not
    // the fallback for a refused folder, which is the system's temporary folder.
    EXPECT_EQ(std::string(appData) + "\\", writer.GetTempFolder());
    char temp[MAX_PATH + 1] = {};
    // GetTempPathA returns 0 on failure and otherwise a path that already ends in a backslash, so
    // it can be compared as it is. It has to run before the table below, whose rows copy temp into
    // a string.
    ASSERT_GT(GetTempPathA(sizeof(temp), temp), 0u);

    // S_FALSE marks the fallback: "d:" and null are not taken, and the writer uses the system's
    // temporary folder. A backslash is added only where it is missing, so C:\work with or without
    // one ends as the same folder.
    const struct
    {
        const char* folder;
        HRESULT hr;
        std::string expected;
    } cases[] = {
        {"C:\\work", S_OK, "C:\\work\\"},
        {"C:\\work\\", S_OK, "C:\\work\\"},
        {"d:", S_FALSE, temp},
        {nullptr, S_FALSE, temp},
        {"Z:\\", S_OK, "Z:\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hr, writer.SetTempFolder(c.folder)) << (c.folder ? c.folder : "null");
        EXPECT_EQ(c.expected, writer.GetTempFolder()) << (c.folder ? c.folder : "null");
    }
    CDSLibBEJobEntry job;
    // The start of a segment gives this writer nothing to do, hence S_FALSE, but a null job is
    // still an error.
    EXPECT_EQ(S_FALSE, writer.OnSegmentStart(&job, 0, 0, 1));
    EXPECT_EQ(E_POINTER, writer.OnSegmentStart(nullptr, 0, 0, 1));
}

TEST_F(Writers, TheAudioWriterTakesTheFileTypeOfItsContainer)
{
    const struct
    {
        long container;
        HRESULT hr;
    } cases[] = {
        {eCONTAINERFORMAT_AUDIO_MP3, S_OK},      {eCONTAINERFORMAT_AUDIO_MPA, S_OK},
        {eCONTAINERFORMAT_AUDIO_OGG, S_OK},      {eCONTAINERFORMAT_AUDIO_WAVE, S_OK},
        {eCONTAINERFORMAT_AUDIO_MP4, E_NOTIMPL}, {eCONTAINERFORMAT_MP4, E_NOTIMPL},
    };
    for (const auto& c : cases) {
        // A graph for each case, so that the list of names below holds one writer filter and none
        // left from the case before.
        CDSLibGraph own;
        CDSLibBEAudioWriter writer(&own);
        EXPECT_EQ(c.hr, writer.SetFormatSettings(Format(c.container).get())) << c.container;
        // The filter is expected for the containers refused with E_NOTIMPL too: a refused file
        // type does not keep it out of the graph.
        EXPECT_EQ(Names{L"QVM2 Audio Writer"}, FilterNames(own.FilterGraph2())) << c.container;
    }
    GUID mp3 = GUID_NULL, mpa = GUID_NULL, ogg = GUID_NULL;
    ASSERT_TRUE(BEAudioFileType(eCONTAINERFORMAT_AUDIO_MP3, &mp3));
    ASSERT_TRUE(BEAudioFileType(eCONTAINERFORMAT_AUDIO_MPA, &mpa));
    ASSERT_TRUE(BEAudioFileType(eCONTAINERFORMAT_AUDIO_OGG, &ogg));
    EXPECT_EQ(mp3, mpa) << "MPEG audio files are written as MP3 files are";
    EXPECT_NE(mp3, ogg);
}

TEST_F(Writers, TheAudioWriterKeepsTheNameAndTagsTheFile)
{
    testsupport::TempFolder folder;
    // The extra dot in the name would show a writer that cuts or replaces everything after the
    // first one: "take.one.wav" has to come back whole.
    const std::string path = std::string(folder / "take.one.wav");
    CDSLibBEAudioWriter writer(&graph);
    // The output file is set on the filter that SetFormatSettings adds. The same call gives
    // E_POINTER before that step and S_OK after it.
    EXPECT_EQ(E_POINTER, writer.SetOutputFile(path.c_str(), 0)) << "no filter yet";
    ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_AUDIO_WAVE).get()));
    EXPECT_EQ(E_POINTER, writer.SetOutputFile(nullptr, 0));
    ASSERT_EQ(S_OK, writer.SetOutputFile(path.c_str(), 0));
    std::string name;
    ASSERT_EQ(S_OK, writer.GetOutputFile(&name));
    EXPECT_EQ(path, name) << "the job's name as it is";

    CDSLibBEJobEntry job;
    EXPECT_EQ(S_FALSE, writer.SetMetadata(&job)) << "an empty comment";
    CDSLibMediaComment comment;
    ASSERT_EQ(S_OK, comment.SetComment("title", "A Title"));
    ASSERT_EQ(S_OK, comment.SetComment("artist", "Someone"));
    // The comment is filled before it goes into the job, so the job holds both tags when
    // SetMetadata is called again. The answer then changes from S_FALSE to S_OK.
    job.SetMediaComment(comment);
    EXPECT_EQ(S_OK, writer.SetMetadata(&job));
    EXPECT_EQ(E_POINTER, writer.SetMetadata(nullptr));
    EXPECT_EQ(S_FALSE, writer.SetChapters(&job));
}

TEST_F(Writers, TheAudioWriterConnectsTheSourcesSound)
{
    // The way the sound takes decides the writer's input: through the stream object it arrives at
    // input 0, copied directly at input 1. Checking the wrong input would find an empty name.
    const struct
    {
        const char* what;
        const char* codec;
        bool direct;
        int writerInput;
    } cases[] = {
        {"PCM through the stream object", "CDSLibBECmAudioSettingsPCMEncoder", false, 0},
        {"the source's sound itself", "CDSLibBECmAudioSettingsPCMEncoder", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDSLibGraph own;
        CDSLibBEUniFileSource wave(&own);
        CDSLibBEAudioWriter writer(&own);
        CDSLibBEDestStream stream;
        AudioStream(stream, c.codec, c.direct);
        ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_AUDIO_WAVE).get()));
        // This refusal must leave the writer usable, because the same object goes on to build the
        // pass once it has a stream.
        EXPECT_EQ(E_INVALIDARG, writer.BuildPass(&wave, 0)) << "no audio stream object";
        ASSERT_EQ(S_OK, writer.AddStream(&stream));
        ASSERT_EQ(S_OK, wave.Open(Media("containers\\tone.wav").c_str(), {}, 0));
        ASSERT_EQ(S_OK, writer.BuildPass(&wave, 0));
        ComPtr<IBaseFilter> filter = FindFilter(own.FilterGraph2(), L"QVM2 Audio Writer");
        EXPECT_NE(L"", UpstreamOf(filter.Get(), c.writerInput));
        EXPECT_EQ(S_FALSE, writer.BuildPass(&wave, 0)) << "built once";
    }
}

TEST_F(Writers, TheAudioWriterRefusesASourceWithoutSound)
{
    CDSLibBEAudioWriter writer(&graph);
    CDSLibBEDestStream stream;
    AudioStream(stream);
    ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_AUDIO_WAVE).get()));
    ASSERT_EQ(S_OK, writer.AddStream(&stream));
    ASSERT_EQ(S_OK, OpenSource("containers\\elementary.m1v"));
    // Makes sure that the file opened and has no sound pin, so that the failure below comes from
    // the missing sound.
    ASSERT_EQ(0, source.GetPinCount(DSLIB_PIN_AUDIO));
    EXPECT_EQ(E_FAIL, writer.BuildPass(&source, 0)) << "the job's sound would be lost";
    // A second try fails again and does not answer S_FALSE, the result for a pass that is already
    // built. A failed pass must not count as built.
    EXPECT_EQ(E_FAIL, writer.BuildPass(&source, 0)) << "and is not built";
}

namespace {

// The FLV writer over the system's AVI multiplexer, whose inputs take any
// stream and which adds an input for each one connected.
class FlvWriterOverAviMux : public CDSLibBEFlvWriter
{
public:
    // The class id is changed during construction, before a later call can create the filter from
    // it. The name in the graph is unaffected, so the tests still look for "FLV Muxer".
    explicit FlvWriterOverAviMux(CDSLibGraph* graph) : CDSLibBEFlvWriter(graph) { m_clsidWriter = CLSID_AviDest; }
};

}  // namespace

// Wine's AVI multiplexer takes no sound from these chains (VFW_E_CANNOT_CONNECT),
// so the pass is shown with the video alone.
TEST_F(Writers, DirectVideoGoesStraightIntoTheMultiplexerInEveryPass)
{
    FlvWriterOverAviMux writer(&graph);
    CDSLibBEDestStream video;
    MakeStream<CDSLibBECmVideoSettings>(video, "CDSLibBECmVideoSettingWMV", true);
    ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_FLV).get()));
    EXPECT_EQ(E_INVALIDARG, writer.BuildPass(&source, BE_PASS_SINGLE)) << "no video stream object";
    ASSERT_EQ(S_OK, writer.AddStream(&video));
    EXPECT_EQ(E_POINTER, writer.BuildPass(nullptr, BE_PASS_SINGLE));
    ASSERT_EQ(S_OK, OpenSource("containers\\raw.avi"));
    ASSERT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));

    // Copied video needs no encoder and so no statistics from a first pass. The analysis pass
    // therefore builds the whole chain, no test renderer appears, and the second pass finds
    // nothing left to do and returns S_FALSE.
    ASSERT_EQ(S_OK, writer.BuildPass(&source, BE_PASS_ANALYSE)) << "direct video has no analysis: all is built";
    ComPtr<IBaseFilter> muxer = FindFilter(Graph(), L"FLV Muxer");
    ASSERT_TRUE(muxer);
    // With the splitter directly upstream of the multiplexer, there can be no decoder or encoder
    // between them.
    EXPECT_EQ(L"AVI Splitter", UpstreamOf(muxer.Get(), 0)) << "the source's pictures as they are";
    EXPECT_FALSE(FindFilter(Graph(), L"PW TRnd"));
    EXPECT_EQ(S_FALSE, writer.BuildPass(&source, BE_PASS_SECOND)) << "built once";
    LONGLONG current = -1;
    EXPECT_EQ(S_OK, writer.GetPositions(&current, nullptr)) << "the multiplexer tells the position";
    EXPECT_EQ(-1, writer.GetBytesWritten());
}

namespace {

// The analysis and second-pass steps of a writer, driven one by one.
class PassSteps : public FlvWriterOverAviMux
{
public:
    using FlvWriterOverAviMux::FlvWriterOverAviMux;
    HRESULT Analyse(IPin* pictures)
    {
        // StartAnalysisPass takes the writer out of the graph and has to come first. The pictures
        // are connected to the test renderer only when it succeeds; otherwise its error is passed
        // on.
        const HRESULT hr = StartAnalysisPass();
        return SUCCEEDED(hr) ? ConnectToTestRenderer(pictures) : hr;
    }
    // The name differs from the "FLV Muxer" the writer had before, so finding it shows that this
    // step put the writer back.
    HRESULT Return() { return ReturnWriter(L"Mp4 Writer"); }
};

}  // namespace

TEST_F(Writers, TheAnalysisPassSwapsTheWriterForATestRendererAndBack)
{
    PassSteps writer(&graph);
    ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_FLV).get()));
    ASSERT_EQ(S_OK, OpenSource("containers\\raw.avi"));
    IPin* pictures = source.GetPin(DSLIB_PIN_VIDEO, 0);
    ASSERT_TRUE(pictures);

    // The two rounds stand for two sources of one job, both using the same pin. A connected pin
    // refuses another connection, so the second round disconnects it first. Each round must end
    // with the writer gone and the renderer fed by the splitter.
    for (int sourceIndex = 0; sourceIndex < 2; ++sourceIndex) {
        SCOPED_TRACE(sourceIndex);
        if (sourceIndex == 1)
            pictures->Disconnect();
        ASSERT_EQ(S_OK, writer.Analyse(pictures)) << "a later source finds the writer out already";
        EXPECT_FALSE(FindFilter(Graph(), L"FLV Muxer"));
        ComPtr<IBaseFilter> renderer = FindFilter(Graph(), L"PW TRnd");
        ASSERT_TRUE(renderer);
        EXPECT_EQ(L"AVI Splitter", UpstreamOf(renderer.Get(), 0));
    }
    ASSERT_EQ(S_OK, writer.Return());
    EXPECT_FALSE(FindFilter(Graph(), L"PW TRnd"));
    EXPECT_TRUE(FindFilter(Graph(), L"Mp4 Writer"));
    // Repeating the step is harmless: the writer is already back, and the result is still S_OK.
    EXPECT_EQ(S_OK, writer.Return()) << "the writer stays in the graph";
    EXPECT_EQ(S_OK, writer.GetPositions(nullptr, nullptr)) << "the writer's seeking again";
}

namespace {

// A writer with the AVI writer's pass rules over the system's AVI multiplexer.
class AviRulesOverAviMux : public CDSLibBEMuxerPassesWriter
{
public:
    explicit AviRulesOverAviMux(CDSLibGraph* graph)
        : CDSLibBEMuxerPassesWriter(graph, CLSID_AviDest, {L"Avi writer MS", true, true, true})
    {
    }
    // The filter enters the graph as "PW AviWriter", the name by which the test looks it up.
    HRESULT SetFormatSettings(CPSDOM* settings) override { return SetSettingsAndAddWriter(settings, L"PW AviWriter"); }
    // Exactly one video stream is required: none or two give E_FAIL. Audio streams are not looked
    // at, so the sound is optional.
    HRESULT Validate() override { return m_videoStreams.size() == 1 ? S_OK : E_FAIL; }
};

}  // namespace

TEST_F(Writers, DirectSoundKeepsASplitterThatGivesItAsItIs)
{
    AviRulesOverAviMux writer(&graph);
    CDSLibBEDestStream video, sound;
    MakeStream<CDSLibBECmVideoSettings>(video, "CDSLibBECmVideoSettingWMV", true);
    AudioStream(sound, "CDSLibBECmAudioSettingsPCMEncoder", true);
    ASSERT_EQ(S_OK, writer.SetFormatSettings(Format(eCONTAINERFORMAT_AVI).get()));
    ASSERT_EQ(S_OK, writer.AddStream(&video));
    ASSERT_EQ(S_OK, writer.AddStream(&sound));
    ASSERT_EQ(S_OK, OpenSource("containers\\raw.avi"));
    // Wine's multiplexer refuses the sound, but the splitter that gives it
    // must not be taken for a decoder and leave the graph.
    writer.BuildPass(&source, BE_PASS_SINGLE);
    EXPECT_TRUE(FindFilter(Graph(), L"AVI Splitter"));
    // The video's connection at input 0 has to stand even when the sound is refused after it.
    EXPECT_EQ(L"AVI Splitter", UpstreamOf(FindFilter(Graph(), L"PW AviWriter").Get(), 0));
}
