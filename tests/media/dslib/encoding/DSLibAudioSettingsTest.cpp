/*
 * Checks how the settings classes turn a request for bitrate, sample rate and channels into an
 * encoder's own block, and how they read such a block back. A test gives a fake encoder filter to
 * a settings object, calls ApplyParams or GetParams, and then inspects the block and the attempts
 * that the fake has recorded. The LAME settings choose from a list of bitrates and go down it when
 * the filter refuses; the MPEG-1 settings write a bitrate index for layer two while the output pin
 * is disconnected. Both pass failures of the filter on to the caller.
 */
#include "FakeAudioEncoders.h"
#include "ScriptedFilter.h"

#include "DSLibAudioLameMp3Settings.h"
#include "DSLibAudioMpeg1Settings.h"
#include "DSLibGraph.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DSLibAudioLameMp3Settings, SnapsTheBitrateUpToAValidRate)
{
    struct Case
    {
        LONG requested;
        DWORD configured;
    };
    // A rate between two valid ones goes up to the next: 33 becomes 40 and 257 becomes 320. Zero
    // and negative requests end at the lowest rate, 32. A request above the highest rate does not
    // become 320 but falls back to 128.
    const Case cases[] = {{0, 32}, {33, 40}, {128, 128}, {320, 320}, {321, 128}, {-5, 32}, {257, 320}};
    CDSLibGraph graph;
    for (const Case& c : cases) {
        // The ComPtr on the next line owns the encoder; the raw pointer serves to inspect the fake
        // and is valid only as long as that.
        CFakeLameEncoder* encoder = new CFakeLameEncoder;
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
        CDSLibAudioLameMp3Settings settings(nullptr, &graph, filter.Get());
        EXPECT_EQ(S_OK, settings.ApplyParams({c.requested, 44100, 2})) << c.requested;
        EXPECT_EQ(c.configured, encoder->Block().bitrate) << c.requested;
        // The upper limit is written along with the bitrate, so both fields hold the same rate.
        EXPECT_EQ(c.configured, encoder->Block().maxBitrate) << c.requested;
        EXPECT_EQ(c.configured, settings.Config().bitrate) << "read back from the filter";
    }
}

TEST(DSLibAudioLameMp3Settings, ResamplesOnlyDownAndSetsTheMode)
{
    struct Case
    {
        DWORD inputRate;
        LONG requestedRate;
        LONG channels;
        DWORD resampleRate;
        LONG mode;
    };
    // Only a requested rate below the input's is written as the resample rate: 48000 to 44100 is,
    // while 44100 to 48000 and equal rates leave the field at 0. One channel gives mono; six give
    // stereo, just as two do.
    const Case cases[] = {
        {48000, 44100, 2, 44100, LAME_MODE_STEREO},
        {44100, 48000, 1, 0, LAME_MODE_MONO},
        {44100, 44100, 6, 0, LAME_MODE_STEREO},
    };
    CDSLibGraph graph;
    for (const Case& c : cases) {
        CFakeLameEncoder* encoder = new CFakeLameEncoder(c.inputRate);
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
        CDSLibAudioLameMp3Settings settings(nullptr, &graph, filter.Get());
        ASSERT_EQ(S_OK, settings.ApplyParams({128, c.requestedRate, c.channels}));
        EXPECT_EQ(c.resampleRate, encoder->Block().resampleRate) << c.requestedRate;
        EXPECT_EQ(c.mode, encoder->Block().mode) << c.channels;
        // The block's sample rate stays that of the input, even where a resample rate is set.
        EXPECT_EQ(c.inputRate, encoder->Block().sampleRate);

        DSLibAudioParams read;
        ASSERT_EQ(S_OK, settings.GetParams(&read));
        // The block knows modes and not channel counts, so a request for six channels is read back
        // as two.
        EXPECT_EQ(c.channels == 1 ? 1 : 2, read.channels);
        EXPECT_EQ(128, read.bitrate);
        // What is read back is the input rate: the first case asks for 44100 and gets 48000 here.
        EXPECT_EQ(static_cast<LONG>(c.inputRate), read.sampleRate);
    }
}

TEST(DSLibAudioLameMp3Settings, StepsDownUntilTheFilterTakesABitrate)
{
    CDSLibGraph graph;
    CFakeLameEncoder* encoder = new CFakeLameEncoder;
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
    encoder->refused = {128, 112};
    CDSLibAudioLameMp3Settings settings(nullptr, &graph, filter.Get());
    EXPECT_EQ(S_OK, settings.ApplyParams({128, 44100, 1}));
    // Each refusal leads to the next lower rate: 128 and 112 are turned down, 96 is taken and ends
    // the search.
    EXPECT_EQ((std::vector<DWORD>{128, 112, 96}), encoder->tried);
    EXPECT_EQ(96u, encoder->Block().bitrate);
    EXPECT_EQ(LAME_MODE_MONO, encoder->Block().mode) << "the retries keep the other settings";
    EXPECT_EQ(96u, settings.Config().bitrate);
}

TEST(DSLibAudioLameMp3Settings, ReportsAFilterThatRefusesEveryBitrate)
{
    CDSLibGraph graph;
    CFakeLameEncoder* encoder = new CFakeLameEncoder;
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
    // Contains every rate the search could try, so no attempt can succeed.
    encoder->refused = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    CDSLibAudioLameMp3Settings settings(nullptr, &graph, filter.Get());
    EXPECT_EQ(E_INVALIDARG, settings.ApplyParams({64, 44100, 2}));
    // The search starts at the requested 64 and only goes down. It does not turn to the higher
    // rates once 32 has failed, and the filter's error is returned.
    EXPECT_EQ((std::vector<DWORD>{64, 56, 48, 40, 32}), encoder->tried);
    EXPECT_EQ(0u, encoder->Block().bitrate);
}

TEST(DSLibAudioLameMp3Settings, ReturnsTheFailuresOfTheFilterAndItsInterface)
{
    CDSLibGraph graph;
    CFakeLameEncoder* encoder = new CFakeLameEncoder;
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
    DSLibAudioParams params{128, 44100, 2};

    // A missing filter and a missing graph both show up in the calls rather than in the
    // constructor, which is given no result to fill here.
    EXPECT_EQ(E_POINTER, CDSLibAudioLameMp3Settings(nullptr, &graph, nullptr).ApplyParams(params));
    EXPECT_EQ(E_POINTER, CDSLibAudioLameMp3Settings(nullptr, nullptr, filter.Get()).GetParams(&params));
    CDSLibAudioLameMp3Settings settings(nullptr, &graph, filter.Get());
    EXPECT_EQ(E_POINTER, settings.GetParams(nullptr));

    encoder->failReads = true;
    params.bitrate = -1;
    EXPECT_EQ(E_UNEXPECTED, settings.GetParams(&params));
    EXPECT_EQ(-1, params.bitrate) << "nothing is filled from a failed read";
    // ApplyParams reads the filter's block before it changes anything, so a failed read ends it
    // without a single write attempt.
    EXPECT_EQ(E_UNEXPECTED, settings.ApplyParams(params));
    EXPECT_TRUE(encoder->tried.empty());

    // A filter that does not have the encoder's interface at all.
    ComPtr<IBaseFilter> plain = MakeScriptedFilter(nullptr);
    EXPECT_EQ(E_NOINTERFACE, CDSLibAudioLameMp3Settings(nullptr, &graph, plain.Get()).ApplyParams(params));
}

TEST(DSLibAudioMpeg1Settings, WritesALayerTwoBlockForTheRequest)
{
    struct Case
    {
        LONG bitrate;
        LONG channels;
        LONG index;
        LONG mode;
    };
    // The index is that of the first layer two rate not below the request: 200 lies between 192
    // and 224 and gets 11, the index of 224. Zero gets the lowest index, 1. Requests beyond 384
    // get the highest, 14, unlike the LAME settings, which fall back to a middle rate.
    const Case cases[] = {
        {200, 2, 11, MPEG_AUDIO_MODE_TWO_CHANNELS},
        {32, 1, 1, MPEG_AUDIO_MODE_MONO},
        {0, 1, 1, MPEG_AUDIO_MODE_MONO},
        {320, 2, 13, MPEG_AUDIO_MODE_TWO_CHANNELS},
        {321, 6, 14, 0},  // other channel counts keep the mode read
        {1000, 2, 14, MPEG_AUDIO_MODE_TWO_CHANNELS},
    };
    CDSLibGraph graph;
    for (const Case& c : cases) {
        CFakeMpegAudioEncoder* encoder = new CFakeMpegAudioEncoder;
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
        // The mode and the layer start with values that differ from those most cases expect, so
        // the checks show which of them ApplyParams has written.
        encoder->block.mode = 0;
        encoder->block.layer = 1;
        CDSLibAudioMpeg1Settings settings(nullptr, &graph, filter.Get());
        ASSERT_EQ(S_OK, settings.ApplyParams({c.bitrate, 44100, c.channels})) << c.bitrate;
        EXPECT_EQ(1, encoder->preparedWith);
        const MpegAudioEncoderBlock& written = encoder->block;
        EXPECT_EQ(c.index, written.bitrateIndex) << c.bitrate;
        EXPECT_EQ(c.mode, written.mode) << c.channels;
        EXPECT_EQ(2, written.layer);
        // Collected in one list so that a single comparison covers the remaining fields: the third
        // and the seventh are 1, the others 0.
        const LONG rest[] = {written.third,   written.fifth,  written.sixth,
                             written.seventh, written.eighth, written.ninth};
        EXPECT_EQ((std::vector<LONG>{1, 0, 0, 1, 0, 0}), std::vector<LONG>(std::begin(rest), std::end(rest)));
    }
}

TEST(DSLibAudioMpeg1Settings, ReadsTheBitrateOfTheBlocksLayer)
{
    struct Case
    {
        LONG layer;
        LONG index;
        LONG bitrate;
    };
    // The same index means different rates in different layers: 14 is 448 in layer one and 384 in
    // layer two. Layer three and the indexes 0 and 15 yield no rate, which shows as -1.
    const Case cases[] = {{1, 14, 448}, {2, 14, 384}, {1, 1, 32}, {2, 11, 224}, {3, 5, -1}, {2, 0, -1}, {2, 15, -1}};
    CDSLibGraph graph;
    for (const Case& c : cases) {
        CFakeMpegAudioEncoder* encoder = new CFakeMpegAudioEncoder;
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
        encoder->block.layer = c.layer;
        encoder->block.bitrateIndex = c.index;
        encoder->block.mode = MPEG_AUDIO_MODE_MONO;
        CDSLibAudioMpeg1Settings settings(nullptr, &graph, filter.Get());
        DSLibAudioParams params{-1, -1, -1};
        // An unknown bitrate is no failure: the call still succeeds and fills in the channels and
        // the sample rate.
        ASSERT_EQ(S_OK, settings.GetParams(&params));
        EXPECT_EQ(c.bitrate, params.bitrate) << c.layer << "/" << c.index;
        EXPECT_EQ(1, params.channels);
        EXPECT_EQ(32000, params.sampleRate) << "from the output pin's wave format";
    }
}

TEST(DSLibAudioMpeg1Settings, WritesWhileTheOutputIsDisconnectedAndConnectsItAgain)
{
    CDSLibGraph graph;
    CFakeMpegAudioEncoder* encoder = new CFakeMpegAudioEncoder;
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
    CScriptedFilter* sinkFilter = nullptr;
    ComPtr<IBaseFilter> sink = MakeScriptedFilter(&sinkFilter);
    sinkFilter->AddInputPin();
    ASSERT_EQ(S_OK, graph.GraphBuilder()->AddFilter(filter.Get(), L"Encoder"));
    ASSERT_EQ(S_OK, graph.GraphBuilder()->AddFilter(sink.Get(), L"Sink"));
    // The output has to be connected beforehand, otherwise there would be nothing to disconnect
    // for the write and nothing to restore.
    ASSERT_EQ(S_OK, graph.GraphBuilder()->Connect(encoder->GetPin(0), sinkFilter->GetPin(0)));

    CDSLibAudioMpeg1Settings settings(nullptr, &graph, filter.Get());
    EXPECT_EQ(S_OK, settings.ApplyParams({128, 44100, 2}));
    // The fake notes at the moment of the write whether its pin was connected.
    EXPECT_FALSE(encoder->connectedWhileWritten);
    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, encoder->GetPin(0)->ConnectedTo(peer.Put()));
    // The peer must be the same sink pin as before, not merely some pin.
    EXPECT_EQ(static_cast<IPin*>(sinkFilter->GetPin(0)), peer.Get());

    // The pin must be connected again on the failure path too, and the caller must still get the
    // error of the write.
    encoder->writeResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, settings.ApplyParams({128, 44100, 2}));
    EXPECT_EQ(S_OK, encoder->GetPin(0)->ConnectedTo(peer.Put())) << "connected again after a refused write";
}

TEST(DSLibAudioMpeg1Settings, ReturnsTheFailuresOfTheFilterAndItsInterfaces)
{
    CDSLibGraph graph;
    CFakeMpegAudioEncoder* encoder = new CFakeMpegAudioEncoder;
    ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(encoder));
    DSLibAudioParams params{128, 44100, 2};
    EXPECT_EQ(E_POINTER, CDSLibAudioMpeg1Settings(nullptr, &graph, nullptr).ApplyParams(params));
    EXPECT_EQ(E_POINTER, CDSLibAudioMpeg1Settings(nullptr, nullptr, filter.Get()).GetParams(&params));

    CDSLibAudioMpeg1Settings settings(nullptr, &graph, filter.Get());
    // The preparation comes before the write, so its failure has to end the call with the block
    // untouched.
    encoder->prepareResult = E_UNEXPECTED;
    EXPECT_EQ(E_UNEXPECTED, settings.ApplyParams(params));
    EXPECT_EQ(0, encoder->writes) << "nothing is written after a failed preparation";

    ComPtr<IBaseFilter> plain = MakeScriptedFilter(nullptr);
    EXPECT_EQ(E_NOINTERFACE, CDSLibAudioMpeg1Settings(nullptr, &graph, plain.Get()).ApplyParams(params));
    EXPECT_EQ(E_NOINTERFACE, CDSLibAudioMpeg1Settings(nullptr, &graph, plain.Get()).GetParams(&params));
}

// The base class answers both calls with E_NOINTERFACE; parameters exist only where a subclass
// overrides them.
TEST(DSLibBaseSettings, HasNoAudioParameters)
{
    CDSLibBaseSettings settings(nullptr);
    DSLibAudioParams params;
    EXPECT_EQ(E_NOINTERFACE, settings.GetParams(&params));
    EXPECT_EQ(E_NOINTERFACE, settings.ApplyParams(params));
}
