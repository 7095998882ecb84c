// The destination audio stream's chain, built on the WAVE parser's pin of a
// small PCM file: which filters join, what the encoder receives, the pin it
// hands out, and that the chain carries the file to its end.
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "BEBaseAudioStream.h"

#include "BEAudioFormats.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "IAacEncoderSettings.h"
#include "IAdpcmCodecControl.h"
#include "ILameWrapperConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::FilterNames;

// Names the filter that owns a pin, and gives an empty string for a null pin or one without an
// owner. QueryPinInfo and QueryFilterInfo each hand back a referenced interface, so the filter and
// its graph both have to be released here or they would stay alive after the test.
std::wstring FilterNameOf(IPin* pin)
{
    PIN_INFO info = {};
    if (!pin || FAILED(pin->QueryPinInfo(&info)) || !info.pFilter)
        return std::wstring();
    FILTER_INFO filter = {};
    info.pFilter->QueryFilterInfo(&filter);
    // The graph pointer is null for a filter that has not joined a graph.
    if (filter.pGraph)
        filter.pGraph->Release();
    info.pFilter->Release();
    return filter.achName;
}

// The result starts zeroed, so whatever CopyFormatPrefix leaves unwritten reads as zero, and a
// zero tag cannot pass for WAVE_FORMAT_PCM in the checks.
WAVEFORMATEX WaveOf(const AM_MEDIA_TYPE& type)
{
    WAVEFORMATEX format{};
    CopyFormatPrefix(type, FORMAT_WaveFormatEx, format);
    return format;
}

class AudioStreamChain : public testing::Test
{
protected:
    // The parser's output pin of a 16-bit PCM file of those channels and rate.
    ComPtr<IPin> SourcePin(unsigned channels, unsigned rate)
    {
        const CString path = folder / "source.wav";
        // The steps use EXPECT because gtest's ASSERT macros return without a value, which a
        // function returning a pin cannot do; a failed step is reported and the rest still runs.
        // At 44100 Hz the length argument is 11025.
        EXPECT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(channels, rate, rate / 4)));
        IGraphBuilder* builder = graph.GraphBuilder();
        ComPtr<IBaseFilter> file = testsupport::AddFileSource(builder, path);
        // The name given here is the one the graph reports later, so the expected lists have to
        // spell it the same way.
        ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        EXPECT_EQ(S_OK, testsupport::ConnectFirstPins(builder, file.Get(), parser.Get()));
        ComPtr<IPin> pin = testsupport::PinOf(parser.Get(), PINDIR_OUTPUT);
        EXPECT_TRUE(pin);
        return pin;
    }

    // Settings with the codec chosen; rate, mode (-1: none) and volume set.
    static void Choose(CDSLibBECmAudioSettings& settings, LPCSTR className, long rate, long stereo, int volume)
    {
        // AddEncoder must leave the new codec chosen, since the item is then looked up through
        // GetChoice. The class name check below matters when Choose runs twice on one settings
        // object, as in the test of the refusals.
        ASSERT_EQ(S_OK, CDSLibBECmAudioSettings::AddEncoder(settings, className, true));
        CPSDOM* item = settings.GetItem(settings.GetChoice());
        ASSERT_NE(nullptr, item);
        ASSERT_EQ(className, item->GetClassName());
        // The codecs' settings keep their rate list and stereo mode in members of different
        // classes, so the casts collect pointers to them and the values are set once below. A
        // dynamic_cast also matches derived classes: the Ogg Vorbis, AAC, IMA ADPCM and Windows
        // Media settings have no branch naming their own class.
        CDSCDSLibBECmLongVector* rates = nullptr;
        CDSCDSLibBECmAudioSettingsStereomode* mode = nullptr;
        if (auto* lame = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(item)) {
            rates = &lame->vSampletrate;
            mode = &lame->eStereoMode;
        } else if (auto* quality = dynamic_cast<CDSLibBECmAudioQualityEncoderSettings*>(item)) {
            rates = &quality->vSampletrate;
            mode = &quality->eStereoMode;
        } else if (auto* wma = dynamic_cast<CDSLibBECmAudioRatesEncoderSettings*>(item)) {
            rates = &wma->vSampletrate;
            mode = &wma->eStereoMode;
        } else if (auto* pcm = dynamic_cast<CDSLibBECmAudioSettingsPCMEncoder*>(item)) {
            rates = &pcm->vSampletrate;
            mode = &pcm->eStereoMode;
        }
        settings.iVolumeLevel.value = volume;
        // Speech settings leave here with only the volume set, so the rate and stereo arguments
        // have no effect on them. The volume therefore has to be set above this return.
        if (dynamic_cast<CDSLibBECmAudioSpeechEncoderSettings*>(item))
            return;
        ASSERT_NE(nullptr, rates);
        // The list offers the wanted rate alone and ends with kNoValue, as the bit rate lists
        // further down do.
        rates->SetValues(rate, {rate, CDSCDSLibBECmLongVector::kNoValue});
        if (stereo < 0) {
            // 99 goes into both the user's choice and the default, so that no default mode steps
            // in for the missing choice.
            mode->dwUserChoice = 99;
            mode->dwDefPropIndex = 99;
        } else {
            // In the rows of the chain test 3 leads to one channel, 0 and 1 to two.
            ASSERT_EQ(S_OK, mode->SelectValue(stereo));
        }
    }

    // Members are destroyed in reverse order: the graph goes first, with the file source that
    // reads source.wav, and the folder after it.
    testsupport::TempFolder folder;
    CDSLibGraph graph;
};

// One row of the chain test: what Choose is given, the format of the source file, and the filters,
// PCM format and end pin expected from them.
struct ChainCase
{
    const char* name;
    LPCSTR className;
    long rate;
    long stereo;
    // 100 leaves the level alone; the rows with 150, 50 and 40 expect an Audio Normalizer.
    int volume;
    unsigned sourceChannels;
    unsigned sourceRate;
    std::vector<std::wstring> added;  // sorted, beside "File" and "Parser"
    WORD channels;                    // of the type that leaves the chain
    DWORD outRate;
    std::wstring outputFilter;  // the filter of the pin handed out
};

// Builds a chain for each row, compares the graph's filters and the PCM format with the row, then
// runs the file into a null renderer. A changed rate or channel count asks for the
// AudioTransformer, a volume other than 100 for the Audio Normalizer. For example, a 44100 Hz
// source for MP3 at 48000 and volume 50 needs both, while PCM at the source's own format and
// volume 100 needs neither, and the parser's own pin comes out.
TEST_F(AudioStreamChain, BuildsTheFiltersThatTheFormatsAndTheVolumeAskFor)
{
    const ChainCase cases[] = {
        {"MP3, formats match",
         "CDSLibBECmAudioSettingsLameEncoder",
         44100,
         0,
         100,
         2,
         44100,
         {L"Audio Encoder"},
         2,
         44100,
         L"Audio Encoder"},
        {"MP3 mono at 22050",
         "CDSLibBECmAudioSettingsLameEncoder",
         22050,
         3,
         100,
         2,
         44100,
         {L"Audio Encoder", L"AudioTransformer"},
         1,
         22050,
         L"Audio Encoder"},
        {"MP3, louder",
         "CDSLibBECmAudioSettingsLameEncoder",
         44100,
         1,
         150,
         2,
         44100,
         {L"Audio Encoder", L"Audio Normalizer"},
         2,
         44100,
         L"Audio Encoder"},
        {"MP3, quieter and resampled",
         "CDSLibBECmAudioSettingsLameEncoder",
         48000,
         1,
         50,
         2,
         44100,
         {L"Audio Encoder", L"Audio Normalizer", L"AudioTransformer"},
         2,
         48000,
         L"Audio Encoder"},
        {"MP3 without stereo mode keeps mono",
         "CDSLibBECmAudioSettingsLameEncoder",
         44100,
         -1,
         100,
         1,
         44100,
         {L"Audio Encoder"},
         1,
         44100,
         L"Audio Encoder"},
        {"Ogg Vorbis at 48000",
         "CDSLibBECmAudioSettingsOGGEncoder",
         48000,
         0,
         100,
         2,
         44100,
         {L"Audio Encoder", L"AudioTransformer"},
         2,
         48000,
         L"Audio Encoder"},
        {"AMR takes 8000 Hz mono",
         "CDSLibBECmAudioSettingsAMREncoder",
         0,
         0,
         100,
         2,
         44100,
         {L"Audio Encoder", L"AudioTransformer"},
         1,
         8000,
         L"Audio Encoder"},
        {"G.726 takes 8000 Hz mono",
         "CDSLibBECmAudioSettingsG726Encoder",
         0,
         0,
         100,
         1,
         22050,
         {L"Audio Encoder", L"AudioTransformer"},
         1,
         8000,
         L"Audio Encoder"},
        {"AAC without stereo mode takes two channels",
         "CDSLibBECmAudioSettingsAACEncoder",
         44100,
         -1,
         100,
         1,
         44100,
         {L"Audio Encoder", L"AudioTransformer"},
         2,
         44100,
         L"Audio Encoder"},
        {"IMA ADPCM mono at 22050",
         "CDSLibBECmAudioSettingsIMAADPCMEncoder",
         22050,
         3,
         100,
         2,
         44100,
         {L"Audio Encoder", L"AudioTransformer"},
         1,
         22050,
         L"Audio Encoder"},
        {"PCM, formats match", "CDSLibBECmAudioSettingsPCMEncoder", 44100, 0, 100, 2, 44100, {}, 2, 44100, L"Parser"},
        {"PCM, quieter",
         "CDSLibBECmAudioSettingsPCMEncoder",
         44100,
         0,
         40,
         2,
         44100,
         {L"Audio Normalizer"},
         2,
         44100,
         L"Audio Normalizer"},
        {"PCM mono at 22050",
         "CDSLibBECmAudioSettingsPCMEncoder",
         22050,
         3,
         100,
         2,
         44100,
         {L"AudioTransformer"},
         1,
         22050,
         L"AudioTransformer"},
        {"Windows Media at 32000",
         "CDSLibBECmAudioSettingsWMAEncoder",
         32000,
         0,
         100,
         1,
         44100,
         {L"AudioTransformer"},
         2,
         32000,
         L"AudioTransformer"},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the graph of the previous row's filters, which would otherwise show up in this
        // row's list.
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin(c.sourceChannels, c.sourceRate);
        AM_MEDIA_TYPE sourceType = {};
        ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(source.Get(), &sourceType));
        CDSLibBECmAudioSettings settings;
        Choose(settings, c.className, c.rate, c.stereo, c.volume);

        CDSLibBEBaseAudioStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), &sourceType));
        // The format block belongs to the test and is freed before Configure and the run, so the
        // stream cannot depend on this pointer after ConnectInput.
        FreeMediaType(sourceType);
        std::vector<std::wstring> expected = c.added;
        expected.push_back(L"File Source");
        expected.push_back(L"Parser");
        // The order is by character code: "Audio Encoder" comes before "AudioTransformer" because
        // a space sorts before a "T".
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, FilterNames(graph.FilterGraph2()));

        // Also with an encoder in the chain this is the uncompressed type in front of it, which is
        // why the MP3 and AAC rows expect a PCM tag as well.
        const WAVEFORMATEX out = WaveOf(stream.GetConnectionType());
        EXPECT_EQ(WAVE_FORMAT_PCM, out.wFormatTag);
        EXPECT_EQ(16, out.wBitsPerSample);
        EXPECT_EQ(c.channels, out.nChannels);
        EXPECT_EQ(c.outRate, out.nSamplesPerSec);
        // A 16-bit sample takes two bytes: 2 channels at 44100 Hz give 176400 bytes per second,
        // and 1 channel at 8000 Hz gives 16000.
        EXPECT_EQ(c.channels * 2u * c.outRate, out.nAvgBytesPerSec);

        ComPtr<IPin> output;
        ASSERT_EQ(S_OK, stream.GetOutputPin(output.Put()));
        EXPECT_EQ(c.outputFilter, FilterNameOf(output.Get()));
        ComPtr<IPin> peer;
        // The pin has to come out unconnected, because the caller joins the next filter to it,
        // here the sink.
        EXPECT_TRUE(FAILED(output->ConnectedTo(peer.Put())));

        // The chain carries the whole file.
        CDSLibBECmFileFormatSettings format;
        // Configure needs the chain that ConnectInput built, and runs before the sink connects so
        // that the output type is negotiated with the settings in place.
        ASSERT_EQ(S_OK, stream.Configure(&format));
        ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.GraphBuilder(), CLSID_NullRenderer, L"Sink");
        ASSERT_EQ(S_OK,
                  graph.GraphBuilder()->Connect(output.Get(), testsupport::PinOf(sink.Get(), PINDIR_INPUT).Get()));
        // An encoder's output is compressed and has no PCM format to compare; in the other rows
        // the sink must get just the type that the stream announced.
        if (c.outputFilter != L"Audio Encoder") {
            AM_MEDIA_TYPE delivered = {};
            ASSERT_EQ(S_OK, output->ConnectionMediaType(&delivered));
            EXPECT_TRUE(BESamePcmFormat(WaveOf(delivered), out));
            FreeMediaType(delivered);
        }
        // EC_COMPLETE is signalled once the renderer has received the end of the stream, so a
        // stalled filter anywhere in the chain fails here.
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
        // Stops the graph while the stream, the sink and the pins of this row are still alive.
        graph.MediaControl()->Stop();
    }
}

// The encoder of the chain, through its output pin.
ComPtr<IBaseFilter> EncoderOf(CDSLibBEBaseAudioStream& stream)
{
    // The pin handed out belongs to the chain's last filter, so this finds an encoder only for
    // codecs whose chain ends in one; a plain PCM chain would give the parser or a converter. A
    // failing call gives a null pointer.
    ComPtr<IPin> output;
    PIN_INFO info = {};
    if (FAILED(stream.GetOutputPin(output.Put())) || FAILED(output->QueryPinInfo(&info)))
        return ComPtr<IBaseFilter>();
    // QueryPinInfo has already added a reference to the filter, so Adopt takes that one over
    // instead of adding another.
    return ComPtr<IBaseFilter>::Adopt(info.pFilter);
}

TEST_F(AudioStreamChain, TheLameEncoderReceivesRateBitrateAndMode)
{
    ComPtr<IPin> source = SourcePin(2, 44100);
    AM_MEDIA_TYPE sourceType = {};
    ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(source.Get(), &sourceType));
    CDSLibBECmAudioSettings settings;
    // Rate and mode differ from the source's 44100 Hz stereo, so the values read back can only
    // come from the settings.
    Choose(settings, "CDSLibBECmAudioSettingsLameEncoder", 22050, 3, 100);
    auto* lame = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(settings.GetItem(settings.GetChoice()));
    ASSERT_NE(nullptr, lame);
    // 64 is the choice among the three offered bit rates and neither the first nor the last of
    // them, so taking an end of the list would show.
    lame->vBitrate.SetValues(64, {32, 64, 128, CDSCDSLibBECmLongVector::kNoValue});

    CDSLibBEBaseAudioStream stream(&graph);
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), &sourceType));
    FreeMediaType(sourceType);
    CDSLibBECmFileFormatSettings format;
    ASSERT_EQ(S_OK, stream.Configure(&format));

    ComPtr<ILameWrapperConfig> config;
    ASSERT_EQ(S_OK, EncoderOf(stream)->QueryInterface(IID_ILameWrapperConfig, config.PutVoid()));
    LameWrapperConfigBlock block = BELameConfigRequest();
    ASSERT_EQ(S_OK, config->GetConfig(&block));
    EXPECT_EQ(22050u, block.sampleRate);
    EXPECT_EQ(64u, block.bitrate);
    EXPECT_EQ(LAME_MODE_MONO, block.mode);
}

// Configure is not called here: the codec must know its format tag as soon as ConnectInput
// returns, because the tag decides what its output pin can offer.
TEST_F(AudioStreamChain, TheAdpcmCodecIsToldTheFormatToProduce)
{
    const struct
    {
        LPCSTR className;
        // The wave format tag that the codec has to report for this class; 0x0011 is
        // WAVE_FORMAT_IMA_ADPCM.
        WORD tag;
    } cases[] = {{"CDSLibBECmAudioSettingsIMAADPCMEncoder", 0x0011}, {"CDSLibBECmAudioSettingsG726Encoder", 0x0045}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin(1, 8000);
        AM_MEDIA_TYPE sourceType = {};
        ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(source.Get(), &sourceType));
        CDSLibBECmAudioSettings settings;
        Choose(settings, c.className, 8000, 3, 100);
        CDSLibBEBaseAudioStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), &sourceType));
        FreeMediaType(sourceType);
        ComPtr<IAdpcmCodecControl> control;
        ASSERT_EQ(S_OK, EncoderOf(stream)->QueryInterface(IID_IAdpcmCodecControl, control.PutVoid()));
        WORD tag = 0;
        ASSERT_EQ(S_OK, control->GetFormatTag(&tag));
        EXPECT_EQ(c.tag, tag);
    }
}

// Modes 0 and 1 go by bit rate: the chosen 96 arrives as 96000 bits per second and the quality
// reads 0. Modes 2 and 3 go by quality and the bit rate reads 0. Mode 2 gives 100 whatever the
// quality setting says, here 50; mode 3 takes the setting but keeps it within 1 to 100, so 0
// becomes 1, 150 becomes 100 and 40 stays 40.
TEST_F(AudioStreamChain, TheAacEncoderGoesByBitrateOrByQuality)
{
    const struct
    {
        long mode;
        int quality;
        LONG bitrate;  // as the encoder reports it afterwards
        LONG expectedQuality;
    } cases[] = {{0, 50, 96000, 0}, {1, 50, 96000, 0}, {2, 50, 0, 100}, {3, 0, 0, 1}, {3, 150, 0, 100}, {3, 40, 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " quality " << c.quality);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin(2, 44100);
        AM_MEDIA_TYPE sourceType = {};
        ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(source.Get(), &sourceType));
        CDSLibBECmAudioSettings settings;
        Choose(settings, "CDSLibBECmAudioSettingsAACEncoder", 44100, 0, 100);
        auto* aac = dynamic_cast<CDSLibBECmAudioSettingsAACEncoder*>(settings.GetItem(settings.GetChoice()));
        ASSERT_NE(nullptr, aac);
        // The bit rate is set in every row, so the rows that go by quality also show that it is
        // left out there.
        aac->vBitrate.SetValues(96, {64, 96, 128, CDSCDSLibBECmLongVector::kNoValue});
        aac->eBitrateMode.dwUserChoice = static_cast<DWORD>(c.mode);
        aac->nQuality.value = c.quality;
        CDSLibBEBaseAudioStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), &sourceType));
        FreeMediaType(sourceType);
        CDSLibBECmFileFormatSettings format;
        ASSERT_EQ(S_OK, stream.Configure(&format));
        ComPtr<IAacEncoderSettings> control;
        ASSERT_EQ(S_OK, EncoderOf(stream)->QueryInterface(IID_IAacEncoderSettings, control.PutVoid()));
        // No row expects -1, so a getter that succeeds without writing its result fails the
        // comparison.
        LONG bitrate = -1;
        LONG quality = -1;
        ASSERT_EQ(S_OK, control->GetBitrate(&bitrate));
        ASSERT_EQ(S_OK, control->GetQuality(&quality));
        EXPECT_EQ(c.bitrate, bitrate);
        EXPECT_EQ(c.expectedQuality, quality);
    }
}

// Walks one stream object through its states: without settings, with settings it must refuse, with
// usable settings but bad arguments, and built. The order matters, since the same call gives
// different results in different states.
TEST_F(AudioStreamChain, RefusesWhatItCannotBuildAndBuildsOnlyOnce)
{
    ComPtr<IPin> source = SourcePin(2, 44100);
    AM_MEDIA_TYPE sourceType = {};
    ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(source.Get(), &sourceType));
    CDSLibBEBaseAudioStream stream(&graph);
    CDSLibBECmFileFormatSettings format;
    IPin* none = nullptr;

    EXPECT_EQ(E_POINTER, stream.SetSettings(nullptr));
    CDSLibBECmVideoSettings video;
    EXPECT_EQ(E_INVALIDARG, stream.SetSettings(&video));
    // Both SetSettings calls above were refused, so the stream still has no settings and reports
    // E_POINTER although pin and type are valid.
    EXPECT_EQ(E_POINTER, stream.ConnectInput(source.Get(), &sourceType));
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format));
    EXPECT_EQ(E_POINTER, stream.GetOutputPin(nullptr));
    // A valid address with no chain behind it gives E_FAIL, unlike the null address above.
    EXPECT_EQ(E_FAIL, stream.GetOutputPin(&none));

    CDSLibBECmAudioSettings settings;
    Choose(settings, "CDSLibBECmAudioSettingsWMAEncoder", 44100, 0, 100);
    dynamic_cast<CDSLibBECmAudioSettingsWMAEncoder*>(settings.GetItem(settings.GetChoice()))
        ->bUseExternalEncoder = true;
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    // SetSettings accepts an external encoder; it is ConnectInput that refuses to build a chain
    // for it.
    EXPECT_EQ(E_INVALIDARG, stream.ConnectInput(source.Get(), &sourceType));

    // Adds a second encoder to the same settings object and moves the choice to it.
    Choose(settings, "CDSLibBECmAudioSettingsLameEncoder", 44100, 0, 100);
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    EXPECT_EQ(E_INVALIDARG, stream.ConnectInput(source.Get(), nullptr));
    // A shallow copy: it shares the original's pointers, so its format is cleared without being
    // freed, and sourceType stays the only owner of the block.
    AM_MEDIA_TYPE bare = sourceType;
    bare.pbFormat = nullptr;
    bare.cbFormat = 0;
    EXPECT_EQ(E_INVALIDARG, stream.ConnectInput(source.Get(), &bare));
    // The null argument is noticed before the missing chain, which gave E_INVALIDARG above.
    EXPECT_EQ(E_POINTER, stream.Configure(nullptr));

    // Succeeds after all the refusals, so a refused call must not leave the stream half built.
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), &sourceType));
    const std::vector<std::wstring> built = FilterNames(graph.FilterGraph2());
    // A second call on a built chain answers S_FALSE and adds no filter, as the unchanged list
    // shows.
    EXPECT_EQ(S_FALSE, stream.ConnectInput(source.Get(), &sourceType));
    EXPECT_EQ(built, FilterNames(graph.FilterGraph2()));
    FreeMediaType(sourceType);

    // Dropping the chain takes its filters out of the graph.
    stream.ReleaseChain();
    // Only the filters that the test itself added are left.
    EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Parser"}), FilterNames(graph.FilterGraph2()));
}

}  // namespace
