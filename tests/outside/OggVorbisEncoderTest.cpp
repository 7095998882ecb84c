/*
 * Encodes wave files through the Ogg Vorbis encoder filter in DirectShow graphs and checks the
 * files that come out. Parameters, bit rates and tags go in through the encoder's interfaces
 * before Connect; then the graph runs to completion, FinishFile is called, and the output is
 * probed and decoded. ExpectSine holds the checks shared by two of the tests. Cases in a loop
 * build a graph of their own, while the fixture's graph serves the refusals and the run of two
 * segments.
 */
#include "AudioFileChecks.h"
#include "EncoderGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "IAudioEncoderParams.h"
#include "IVorbisEncoderSettings.h"

namespace {

// {7CF9EFA6-4E47-42A5-B0A4-F895E78AED73}
const CLSID kClsidOggVorbisEncoder = {0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};
const double kSourceSeconds = 2.0;
// A sine's RMS lies 3.01 dB below its peak, so -9.03 dB belongs to a peak of about -6.02 dB, half
// of full scale.
const double kSineRmsDb = -9.03;

class OggVorbisEncoder : public testing::Test
{
protected:
    EncoderGraph graph{kClsidOggVorbisEncoder, L"PW OggVorbisEncoder", AUDIO_FILE_TYPE_OGG_VORBIS};
    testsupport::TempFolder folder;
    CString output = folder / "encoded.ogg";
    CString decoded = folder / "decoded.wav";

    // The rate, channels and bitrate are in and out: the encoder may write back what it settled on
    // and then answers S_FALSE. The mode is passed for VBR only; a null pointer leaves it unset.
    HRESULT SetParameters(EncoderGraph& ogg, LONG& rate, LONG& channels, LONG& bitrate, bool vbr)
    {
        ComPtr<IAudioEncoderParams> params;
        HRESULT hr = ogg.encoder.As(IID_IAudioEncoderParams, params);
        LONG bits = 16, mode = AUDIO_ENCODER_VBR;
        return FAILED(hr) ? hr
                          : params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr,
                                                  vbr ? &mode : nullptr, nullptr, nullptr);
    }

    void ExpectSine(WORD channels, DWORD sampleRate, double seconds)
    {
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("vorbis", probed["codec_name"]);
        EXPECT_EQ(std::to_string(sampleRate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(channels), probed["channels"]);
        EXPECT_NEAR(seconds, Number(probed["duration"]), 0.001);
        // DecodedFrequency fills this count and writes the decoded file, so it has to run before
        // the checks of length and level below.
        size_t frames = 0;
        // libvorbisfile (through sox) is the reference for where a stream begins.
        EXPECT_NEAR(1000.0, DecodedFrequency(output, decoded, channels, sampleRate, frames, audiocheck::Decoder::Sox),
                    5.0);
        // Exact to the frame: two seconds at 44100 Hz must give 88200, so no encoder delay or
        // padding may remain at either end.
        EXPECT_EQ(static_cast<size_t>(seconds * sampleRate), frames);
        EXPECT_NEAR(kSineRmsDb, audiocheck::RmsLevelDb(decoded), 0.5);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
    }
};

}  // namespace

TEST_F(OggVorbisEncoder, EncodesWithTheAskedBitRateOrQualityAndTags)
{
    static const struct
    {
        const char* source;
        WORD channels;
        DWORD sampleRate;
        LONG kbps;
        bool vbr;
    } kCases[] = {
        {"writer\\sine-stereo-44100.wav", 2, 44100, 128, false}, {"writer\\sine-mono-48000.wav", 1, 48000, 96, false},
        {"writer\\sine-stereo-22050.wav", 2, 22050, 64, false},  {"writer\\sine-stereo-44100.wav", 2, 44100, 160, true},
        {"writer\\sine-mono-44100.wav", 1, 44100, 96, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " at " << c.kbps << (c.vbr ? " VBR" : " ABR"));
        // A new graph for each case, so that no parameters or tags carry over from the one before.
        EncoderGraph ogg(kClsidOggVorbisEncoder, L"PW OggVorbisEncoder", AUDIO_FILE_TYPE_OGG_VORBIS);
        // The table holds kbit/s and the interface takes bit/s: 128 becomes 128000.
        LONG rate = static_cast<LONG>(c.sampleRate), channels = c.channels, bitrate = c.kbps * 1000;
        // S_OK and not merely success: S_FALSE would mean that the encoder changed a value which
        // the checks below rely on.
        ASSERT_EQ(S_OK, SetParameters(ogg, rate, channels, bitrate, c.vbr));
        ComPtr<ITagWriter> tags;
        ASSERT_HRESULT_SUCCEEDED(ogg.encoder.As(IID_ITagWriter, tags));
        ASSERT_EQ(S_OK, tags->AddTag("title", "Sine"));
        ASSERT_EQ(S_OK, tags->AddTag("artist", "Tone Maker"));
        ASSERT_EQ(S_OK, tags->AddTag("year", "2026"));
        ASSERT_EQ(S_OK, tags->AddTag("track", "7"));
        ASSERT_HRESULT_SUCCEEDED(ogg.Connect(testsupport::BuildMediaPath(c.source), output));
        ASSERT_EQ(EC_COMPLETE, ogg.RunOnce());
        // The file is finished before it is probed, since the length and the tags are read from
        // the complete stream.
        ASSERT_EQ(S_OK, ogg.writer.control->FinishFile());

        ExpectSine(c.channels, c.sampleRate, kSourceSeconds);
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("Sine", probed["TAG:TITLE"]);
        EXPECT_EQ("Tone Maker", probed["TAG:ARTIST"]);
        // The tag given as "year" comes back under Vorbis's name for it, DATE.
        EXPECT_EQ("2026", probed["TAG:DATE"]);
        EXPECT_EQ("7", probed["TAG:track"]);
        // The identification header's nominal bit rate.
        const double kbps = Number(probed["bit_rate"]) / 1000;
        // VBR aims at a quality, so its nominal rate is only near the request: 160 accepts 112 to
        // 208, where ABR must come within 1 kbit/s.
        EXPECT_NEAR(c.kbps, kbps, c.vbr ? c.kbps * 0.3 : 1.0);
    }
}

TEST_F(OggVorbisEncoder, AdjustsParametersAndRefusesWhatItCannotEncode)
{
    LONG rate = 44100, channels = 6, bitrate = 128000;
    // Six channels are lowered to two and reported as S_FALSE, not refused.
    EXPECT_EQ(S_FALSE, SetParameters(graph, rate, channels, bitrate, false));
    EXPECT_EQ(2, channels);
    // 8 kHz mono has no mean bit rate as high as this.
    rate = 8000, channels = 1, bitrate = 320000;
    EXPECT_EQ(S_FALSE, SetParameters(graph, rate, channels, bitrate, false));
    EXPECT_EQ(8000, rate);
    EXPECT_LT(bitrate, 320000);
    EXPECT_GT(bitrate, 0);
    // Unlike the parameters, a source format that cannot be encoded is not adjusted: the
    // connection itself fails.
    EXPECT_HRESULT_FAILED(graph.Connect(testsupport::BuildMediaPath("writer\\pcm24-6ch-48000.wav"), output));
}

TEST_F(OggVorbisEncoder, ContinuationMakesOneStreamOfTwoRuns)
{
    const CString source = testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav");
    ASSERT_NO_FATAL_FAILURE(graph.EncodeTwoSegments(source, output));
    // Both runs count as one stream, so four seconds and 176400 frames are expected.
    ExpectSine(2, 44100, 2 * kSourceSeconds);
}

TEST_F(OggVorbisEncoder, BatchSettingsChooseBitRatesOrQuality)
{
    static const struct
    {
        // Bit rates in bit/s, with -1 for a value that is not set. Quality stands in for the bit
        // rates and goes up to 1000, as 1001 is refused below.
        LONG minimum, nominal, maximum, quality;
        double minKbps, maxKbps;  // of the identification header
    } kCases[] = {
        {-1, 128000, -1, -1, 127, 129},
        {64000, 128000, 192000, -1, 127, 129},
        {-1, -1, -1, 1000, 400, 600},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.nominal << " " << c.maximum << " q " << c.quality);
        EncoderGraph ogg(kClsidOggVorbisEncoder, L"Audio Encoder", AUDIO_FILE_TYPE_OGG_VORBIS);
        ComPtr<IVorbisEncoderSettings> settings;
        ASSERT_HRESULT_SUCCEEDED(ogg.encoder.As(IID_IVorbisEncoderSettings, settings));
        ASSERT_EQ(S_OK, settings->SetBitrates(c.minimum, c.nominal, c.maximum, c.quality));
        ASSERT_HRESULT_SUCCEEDED(ogg.Connect(testsupport::BuildMediaPath("writer\\sine-stereo-44100.wav"), output));
        ASSERT_EQ(EC_COMPLETE, ogg.RunOnce());
        ASSERT_EQ(S_OK, ogg.writer.control->FinishFile());
        const double kbps = Number(audiocheck::Probe(output)["bit_rate"]) / 1000;
        // Both limits are included, and the measured rate is printed when it falls outside.
        EXPECT_TRUE(kbps >= c.minKbps && kbps <= c.maxKbps) << kbps;
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
    }
    ComPtr<IVorbisEncoderSettings> settings;
    ASSERT_HRESULT_SUCCEEDED(graph.encoder.As(IID_IVorbisEncoderSettings, settings));
    // With all four at -1 there is neither a bit rate nor a quality to encode by.
    EXPECT_EQ(E_INVALIDARG, settings->SetBitrates(-1, -1, -1, -1));
    EXPECT_EQ(E_INVALIDARG, settings->SetBitrates(-1, -1, -1, 1001));
    EXPECT_EQ(E_INVALIDARG, settings->SetBitrates(-1, 5000000, -1, -1));
}
