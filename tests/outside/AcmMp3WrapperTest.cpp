// The MP3 encoder filter over the ACM between a WAV file and the audio
// writer, with the MP3 ACM codec added as a driver of the process as the
// program adds it; the files checked by ffprobe and decoded back.
#include "AcmTestDriver.h"
#include "AudioFileChecks.h"
#include "EncoderGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "IAudioEncoderParams.h"
#include "ISegmentContinuation.h"
#include "OutsideFilterClsids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const double kSourceSeconds = 2.0;
// A sine at half of full scale.
const double kSineRmsDb = -9.03;
// The codec's delay, which a player plays without an Info frame.
const double kCodecDelay = 1105;

double Number(const std::string& text)
{
    return std::atof(text.c_str());
}

// The RMS level in dB of full scale of 16-bit samples.
double RmsDb(const std::string& pcm)
{
    const auto* samples = reinterpret_cast<const short*>(pcm.data());
    const size_t count = pcm.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10 * std::log10(sum / count / (32768.0 * 32768.0));
}

HRESULT SetParameters(IBaseFilter* encoder, LONG& rate, LONG& channels, LONG& bitrate, LONG* vbr = nullptr,
                      LONG bits = 16)
{
    ComPtr<IAudioEncoderParams> params;
    HRESULT hr = ComPtr<IBaseFilter>(encoder).As(IID_IAudioEncoderParams, params);
    return FAILED(hr) ? hr
                      : params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, vbr,
                                              nullptr, nullptr);
}

class AcmMp3Wrapper : public testing::Test
{
protected:
    AcmTestDriver codec;
    EncoderGraph graph{CLSID_AcmMp3Encoder, L"PW MP3 ACM", AUDIO_FILE_TYPE_MP3};
    testsupport::TempFolder folder;
    CString output = folder / "encoded.mp3";
    CString decoded = folder / "decoded.wav";

    // What ffprobe and ffmpeg find in the file: an MP3 stream of the values,
    // as long as the sine plus the codec's delay, and the sine.
    void ExpectSine(WORD channels, DWORD sampleRate, LONG kbps, double seconds)
    {
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("mp3", probed["codec_name"]);
        EXPECT_EQ(std::to_string(sampleRate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(channels), probed["channels"]);
        EXPECT_NEAR(kbps, Number(probed["bit_rate"]) / 1000, 1.0);
        const double frame = (sampleRate >= 32000 ? 1152.0 : 576.0) / sampleRate;
        EXPECT_NEAR(seconds + kCodecDelay / sampleRate, Number(probed["duration"]), 2 * frame);
        const std::string pcm = audiocheck::DecodedPcm16(output, decoded, audiocheck::Decoder::Ffmpeg);
        const PcmFormat format{sampleRate, channels, 16, 0};
        EXPECT_NEAR(seconds * sampleRate + kCodecDelay, static_cast<double>(pcm.size() / format.BlockAlign()),
                    2 * frame * sampleRate);
        // The middle second, away from the delay and the end.
        const size_t align = format.BlockAlign();
        const size_t second = sampleRate * align;
        ASSERT_GT(pcm.size(), 3 * second / 2);
        const std::string middle = pcm.substr((pcm.size() - second) / 2 / align * align, second);
        EXPECT_NEAR(1000.0, audiocheck::SineFrequency(middle, format), 2.0);
        // The sine's level all through, with no gap where runs join.
        const size_t block = 1024 * align;
        const size_t start = static_cast<size_t>(kCodecDelay) * align + second / 10;
        double quietest = 0;
        for (size_t at = start; at + block <= start + static_cast<size_t>(seconds * 0.9 * second); at += block)
            quietest = std::min(quietest, RmsDb(pcm.substr(at, block)));
        EXPECT_NEAR(kSineRmsDb, quietest, 0.5);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
    }
};

}  // namespace

TEST_F(AcmMp3Wrapper, EncodesWaveFilesIntoMp3FilesOfTheAskedValues)
{
    static const struct
    {
        const char* source;
        WORD channels;
        DWORD sampleRate;
        LONG kbps;
    } kCases[] = {
        {"writer\\sine-stereo-44100.wav", 2, 44100, 128},
        {"writer\\sine-mono-48000.wav", 1, 48000, 96},
        {"writer\\sine-stereo-22050.wav", 2, 22050, 64},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " at " << c.kbps);
        EncoderGraph mp3(CLSID_AcmMp3Encoder, L"PW MP3 ACM", AUDIO_FILE_TYPE_MP3);
        LONG rate = static_cast<LONG>(c.sampleRate), channels = c.channels, bitrate = c.kbps * 1000;
        ASSERT_EQ(S_OK, SetParameters(mp3.encoder.Get(), rate, channels, bitrate));
        ComPtr<ITagWriter> tags;
        ASSERT_HRESULT_SUCCEEDED(mp3.writer.control.As(IID_ITagWriter, tags));
        ASSERT_EQ(S_OK, tags->AddTag("title", "Sine"));
        ASSERT_HRESULT_SUCCEEDED(mp3.Connect(testsupport::BuildMediaPath(c.source), output));
        ASSERT_EQ(EC_COMPLETE, mp3.RunOnce());
        ASSERT_EQ(S_OK, mp3.writer.control->FinishFile());

        ExpectSine(c.channels, c.sampleRate, c.kbps, kSourceSeconds);
        EXPECT_EQ("Sine", audiocheck::Probe(output)["TAG:title"]);
    }
}

TEST_F(AcmMp3Wrapper, AdjustsParametersToTheCodecsFormats)
{
    LONG vbrMode = AUDIO_ENCODER_VBR;
    static const struct
    {
        LONG rate, channels, bitrate;
        bool vbr;
        HRESULT result;
        LONG adjustedRate, adjustedChannels, adjustedBitrate;
    } kCases[] = {
        {44100, 2, 128000, false, S_OK, 44100, 2, 128000},
        {44100, 2, 130000, false, S_FALSE, 44100, 2, 128000},
        {44100, 2, 500000, false, S_FALSE, 44100, 2, 320000},
        {96000, 6, 128000, false, S_FALSE, 48000, 2, 128000},
        {44000, 2, 128000, false, S_FALSE, 44100, 2, 128000},
        {22050, 1, 192000, false, S_FALSE, 22050, 1, 160000},
        {8000, 1, 8000, false, S_OK, 8000, 1, 8000},
        // Its streams have a constant bit rate.
        {44100, 2, 192000, true, S_FALSE, 44100, 2, 192000},
    };
    for (const auto& c : kCases) {
        LONG rate = c.rate, channels = c.channels, bitrate = c.bitrate;
        EXPECT_EQ(c.result, SetParameters(graph.encoder.Get(), rate, channels, bitrate, c.vbr ? &vbrMode : nullptr))
            << c.rate << " Hz " << c.channels << " ch " << c.bitrate << (c.vbr ? " VBR" : "");
        EXPECT_EQ(c.adjustedRate, rate);
        EXPECT_EQ(c.adjustedChannels, channels);
        EXPECT_EQ(c.adjustedBitrate, bitrate);
    }
    LONG rate = 44100, channels = 2, bitrate = 128000;
    EXPECT_EQ(E_INVALIDARG, SetParameters(graph.encoder.Get(), rate, channels, bitrate, nullptr, 24));

    // The output's type follows the last values taken, and stays once connected.
    ASSERT_HRESULT_SUCCEEDED(graph.Connect(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), output));
    AM_MEDIA_TYPE type = {};
    ASSERT_EQ(S_OK, testsupport::PinOf(graph.encoder.Get(), PINDIR_OUTPUT)->ConnectionMediaType(&type));
    const auto* format = reinterpret_cast<const MPEGLAYER3WAVEFORMAT*>(type.pbFormat);
    ASSERT_GE(type.cbFormat, sizeof(MPEGLAYER3WAVEFORMAT));
    EXPECT_EQ(WAVE_FORMAT_MPEGLAYER3, format->wfx.wFormatTag);
    EXPECT_EQ(192000u / 8, format->wfx.nAvgBytesPerSec);
    EXPECT_EQ(MPEGLAYER3_ID_MPEG, format->wID);
    CoTaskMemFree(type.pbFormat);
    bitrate = 128000;
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, SetParameters(graph.encoder.Get(), rate, channels, bitrate));
    bitrate = 192000;
    EXPECT_EQ(S_OK, SetParameters(graph.encoder.Get(), rate, channels, bitrate));
}

TEST_F(AcmMp3Wrapper, ContinuationMakesOneStreamOfTwoRuns)
{
    ASSERT_NO_FATAL_FAILURE(
        graph.EncodeTwoSegments(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), output));
    // One delay, no padding between the runs.
    ExpectSine(2, 44100, 128, 2 * kSourceSeconds);
}

// Without an ACM driver that encodes MP3 there is nothing to encode with.
TEST(AcmMp3WrapperWithoutCodec, RefusesParametersAndInput)
{
    EncoderGraph graph(CLSID_AcmMp3Encoder, L"PW MP3 ACM", AUDIO_FILE_TYPE_MP3);
    LONG rate = 44100, channels = 2, bitrate = 128000;
    EXPECT_EQ(E_FAIL, SetParameters(graph.encoder.Get(), rate, channels, bitrate));
    testsupport::TempFolder folder;
    EXPECT_HRESULT_FAILED(
        graph.Connect(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), folder / "encoded.mp3"));
}
