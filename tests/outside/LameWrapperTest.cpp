#include "AudioFileChecks.h"
#include "EncoderGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibAudioLameMp3Settings.h"
#include "ILameWrapperConfig.h"
#include "IAudioEncoderParams.h"

#include <cmath>
#include <cstring>

using testsupport::PinOf;

namespace {

const double kSourceSeconds = 2.0;
// A sine at half of full scale.
const double kSineRmsDb = -9.03;

struct Mp3Case
{
    const char* source;
    WORD channels;
    DWORD sampleRate;
    LONG kbps;
    bool vbr;
};

class LameWrapper : public testing::Test
{
protected:
    EncoderGraph graph{CLSID_LameMp3Encoder, L"PW MP3 Encoder", AUDIO_FILE_TYPE_MP3};
    testsupport::TempFolder folder;
    CString output = folder / "encoded.mp3";
    CString decoded = folder / "decoded.wav";

    ComPtr<IAudioEncoderParams> Params()
    {
        ComPtr<IAudioEncoderParams> params;
        EXPECT_HRESULT_SUCCEEDED(graph.encoder.As(IID_IAudioEncoderParams, params));
        return params;
    }
    ComPtr<ILameWrapperConfig> Config()
    {
        ComPtr<ILameWrapperConfig> config;
        EXPECT_HRESULT_SUCCEEDED(graph.encoder.As(IID_ILameWrapperConfig, config));
        return config;
    }

    // The file's length, sample rate and channels as ffprobe and ffmpeg
    // see them, and the sine in it.
    void ExpectSine(WORD channels, DWORD sampleRate, double seconds)
    {
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("mp3", probed["codec_name"]);
        EXPECT_EQ(std::to_string(sampleRate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(channels), probed["channels"]);
        // ffprobe counts the frames that the info frame gives: LAME's delay
        // of 576 samples and the padding of the last frames included.
        const double frame = (sampleRate >= 32000 ? 1152.0 : 576.0) / sampleRate;
        const double reported = Number(probed["duration"]);
        EXPECT_LE(seconds, reported);
        EXPECT_GE(seconds + 576.0 / sampleRate + 2 * frame, reported);
        size_t frames = 0;
        EXPECT_NEAR(1000.0,
                    DecodedFrequency(output, decoded, channels, sampleRate, frames, audiocheck::Decoder::Ffmpeg), 5.0);
        EXPECT_EQ(static_cast<size_t>(seconds * sampleRate), frames)
            << "the decoder takes the encoder's delay and padding from the info frame";
        EXPECT_NEAR(kSineRmsDb, audiocheck::RmsLevelDb(decoded), 0.5);
    }
};

}  // namespace

TEST_F(LameWrapper, EncodesAtTheAskedRatesAndModes)
{
    static const Mp3Case kCases[] = {
        {"writer\\sine-stereo-44100.wav", 2, 44100, 128, false}, {"writer\\sine-mono-48000.wav", 1, 48000, 128, false},
        {"writer\\sine-stereo-22050.wav", 2, 22050, 64, false},  {"writer\\sine-stereo-44100.wav", 2, 44100, 128, true},
        {"writer\\sine-mono-44100.wav", 1, 44100, 96, true},
    };
    for (const Mp3Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " at " << c.kbps << (c.vbr ? " VBR" : " CBR"));
        EncoderGraph mp3(CLSID_LameMp3Encoder, L"PW MP3 Encoder", AUDIO_FILE_TYPE_MP3);
        ComPtr<IAudioEncoderParams> params;
        ASSERT_HRESULT_SUCCEEDED(mp3.encoder.As(IID_IAudioEncoderParams, params));
        LONG rate = static_cast<LONG>(c.sampleRate), channels = c.channels, bits = 16, bitrate = c.kbps * 1000;
        LONG vbr = AUDIO_ENCODER_VBR;
        ASSERT_EQ(S_OK, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr,
                                              c.vbr ? &vbr : nullptr, nullptr, nullptr));
        ComPtr<ITagWriter> tags;
        ASSERT_HRESULT_SUCCEEDED(mp3.writer.control.As(IID_ITagWriter, tags));
        ASSERT_EQ(S_OK, tags->AddTag("title", "Sine"));
        ASSERT_EQ(S_OK, tags->AddTag("artist", "Tone Maker"));
        ASSERT_HRESULT_SUCCEEDED(mp3.Connect(testsupport::BuildMediaPath(c.source), output));
        ASSERT_EQ(EC_COMPLETE, mp3.RunOnce());
        ASSERT_EQ(S_OK, mp3.writer.control->FinishFile());

        ExpectSine(c.channels, c.sampleRate, kSourceSeconds);
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("Sine", probed["TAG:title"]);
        EXPECT_EQ("Tone Maker", probed["TAG:artist"]);
        const double kbps = Number(probed["bit_rate"]) / 1000;
        // A sine is easy to encode: a mean bit rate stays below the one asked for.
        if (c.vbr)
            EXPECT_TRUE(kbps >= 32 && kbps <= c.kbps * 1.1) << kbps;
        else
            EXPECT_NEAR(c.kbps, kbps, 1.0);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
    }
}

TEST_F(LameWrapper, AdjustsParametersToWhatMp3CarriesAndRefusesTheRest)
{
    static const struct
    {
        LONG rate, channels, bitrate;
        HRESULT result;
        LONG adjustedRate, adjustedChannels, adjustedBitrate;
    } kCases[] = {
        {44100, 2, 128000, S_OK, 44100, 2, 128000},    {44100, 2, 130000, S_FALSE, 44100, 2, 128000},
        {44100, 2, 500000, S_FALSE, 44100, 2, 320000}, {96000, 6, 128000, S_FALSE, 48000, 2, 128000},
        {44000, 2, 128000, S_FALSE, 44100, 2, 128000}, {22050, 1, 192000, S_FALSE, 22050, 1, 160000},
    };
    ComPtr<IAudioEncoderParams> params = Params();
    for (const auto& c : kCases) {
        LONG rate = c.rate, channels = c.channels, bits = 16, bitrate = c.bitrate;
        EXPECT_EQ(c.result, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                                  nullptr, nullptr))
            << c.rate << " Hz " << c.channels << " ch " << c.bitrate;
        EXPECT_EQ(c.adjustedRate, rate);
        EXPECT_EQ(c.adjustedChannels, channels);
        EXPECT_EQ(c.adjustedBitrate, bitrate);
    }
    LameWrapperConfigBlock block = {};
    ASSERT_EQ(S_OK, Config()->GetConfig(&block));
    EXPECT_EQ(22050u, block.sampleRate) << "the last adjusted values were taken";
    EXPECT_EQ(160u, block.bitrate);
    EXPECT_EQ(LAME_MODE_MONO, block.mode);

    // 24 bits are refused as parameters (the base's check) and as a source.
    EXPECT_HRESULT_FAILED(graph.Connect(testsupport::BuildMediaPath("writer\\pcm24-6ch-48000.wav"), output));
}

TEST_F(LameWrapper, ConfigurationBlockRoundTripsAndInvalidBlocksAreRefused)
{
    ComPtr<ILameWrapperConfig> config = Config();
    LameWrapperConfigBlock block = {};
    ASSERT_EQ(S_OK, config->GetConfig(&block));
    const DWORD* header = reinterpret_cast<const DWORD*>(block.header);
    EXPECT_EQ(256u, header[0]);
    EXPECT_EQ(1u, header[1]);
    EXPECT_EQ(331u, header[2]);

    block.bitrate = block.maxBitrate = 192;
    block.mode = LAME_MODE_MONO;
    block.resampleRate = 32000;
    ASSERT_EQ(S_OK, config->SetConfig(block));
    LameWrapperConfigBlock read = {};
    ASSERT_EQ(S_OK, config->GetConfig(&read));
    EXPECT_EQ(0, std::memcmp(&block, &read, sizeof(block)));

    static const struct
    {
        const char* what;
        void (*spoil)(LameWrapperConfigBlock&);
    } kInvalid[] = {
        {"size", [](LameWrapperConfigBlock& b) { b.header[8] = 100; }},
        {"bit rate", [](LameWrapperConfigBlock& b) { b.bitrate = 129; }},
        {"resample rate", [](LameWrapperConfigBlock& b) { b.resampleRate = 12345; }},
        {"mode", [](LameWrapperConfigBlock& b) { b.mode = 7; }},
        {"sample rate", [](LameWrapperConfigBlock& b) { b.sampleRate = 0; }},
    };
    for (const auto& invalid : kInvalid) {
        LameWrapperConfigBlock spoilt = block;
        invalid.spoil(spoilt);
        EXPECT_EQ(E_INVALIDARG, config->SetConfig(spoilt)) << invalid.what;
    }
    ASSERT_EQ(S_OK, config->GetConfig(&read));
    EXPECT_EQ(0, std::memcmp(&block, &read, sizeof(block))) << "a refused block changes nothing";
}

TEST_F(LameWrapper, LibrarySettingsDriveTheRealEncoder)
{
    // The media library's settings object on the filter: 64 kbit/s mono at
    // 22050 Hz from a 44100 Hz stereo source (mixed down and resampled).
    CDSLibAudioLameMp3Settings settings(nullptr, &graph.writer.graph, graph.encoder.Get());
    ASSERT_EQ(S_OK, settings.ApplyParams({60, 22050, 1}));
    DSLibAudioParams read;
    ASSERT_EQ(S_OK, settings.GetParams(&read));
    EXPECT_EQ(64, read.bitrate);
    EXPECT_EQ(1, read.channels);
    EXPECT_EQ(44100, read.sampleRate);

    ASSERT_HRESULT_SUCCEEDED(graph.Connect(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), output));
    // Once the output is connected, its type no longer changes.
    LameWrapperConfigBlock block = {};
    ASSERT_EQ(S_OK, Config()->GetConfig(&block));
    block.mode = LAME_MODE_STEREO;
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, Config()->SetConfig(block));
    block.mode = LAME_MODE_MONO;
    block.bitrate = block.maxBitrate = 64;
    EXPECT_EQ(S_OK, Config()->SetConfig(block));

    ASSERT_EQ(EC_COMPLETE, graph.RunOnce());
    ASSERT_EQ(S_OK, graph.writer.control->FinishFile());
    ExpectSine(1, 22050, kSourceSeconds);
    EXPECT_NEAR(64.0, Number(audiocheck::Probe(output)["bit_rate"]) / 1000, 1.0);
}

TEST_F(LameWrapper, ContinuationMakesOneStreamOfTwoRuns)
{
    const CString source = testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav");
    ASSERT_NO_FATAL_FAILURE(graph.EncodeTwoSegments(source, output));
    // No gap of delay and padding between the runs: the length is the sum.
    ExpectSine(2, 44100, 2 * kSourceSeconds);
}

TEST(LameWrapperLibrary, MissingLibraryIsAClearFailure)
{
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    if (GetFileAttributesA((CString(system) + "\\lame_enc.dll")) != INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the system folder holds lame_enc.dll";
    // The module alone in a folder of its own, under another name so that
    // the one beside the tests is not taken for it.
    testsupport::TempFolder folder;
    const CString module = folder / "LameAlone.ax";
    ASSERT_TRUE(CopyFileA(testsupport::ProgramFolder() + "PwLameWrapper.ax", module, FALSE));
    HMODULE library = LoadLibraryA(module);
    ASSERT_NE(nullptr, library);
    {
        auto getClassObject = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
        ASSERT_NE(nullptr, getClassObject);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, getClassObject(CLSID_LameMp3Encoder, IID_IClassFactory, factory.PutVoid()));
        ComPtr<IBaseFilter> encoder;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, encoder.PutVoid()));

        WriterGraph writer;
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->AddFilter(encoder.Get(), L"PW MP3 Encoder"));
        ComPtr<IPin> parsed;
        ASSERT_HRESULT_SUCCEEDED(
            writer.AddWaveSource(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), parsed));
        EXPECT_HRESULT_FAILED(writer.graph.GraphBuilder()->ConnectDirect(
            parsed.Get(), PinOf(encoder.Get(), PINDIR_INPUT).Get(), nullptr));
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), encoder->Pause());
        writer.graph.GraphBuilder()->RemoveFilter(encoder.Get());
    }
    FreeLibrary(library);
}
