// The AMR, AAC and ADPCM encoder filters: a generated tone pushed through
// each into a collecting sink, its output type, its bit rate, and the tone
// decoded back by the native ffmpeg from a file of the packets and by the
// program's own decoder filters.
#include "AudioFileChecks.h"
#include "CollectingSink.h"
#include "GraphRun.h"
#include "TestPushSource.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibGraph.h"
#include "IAacEncoderSettings.h"
#include "IAdpcmCodecControl.h"
#include "IAudioEncoderParams.h"
#include "OutsideFilterClsids.h"
#include "PcmFormat.h"
#include "StandInTypes.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using testsupport::PinOf;

namespace {

// The level, pitch and size checks below all derive from these constants, so a change of tone or
// length carries through to them. The expected stream rates in the case tables are written out by
// hand and do not follow.
const double kPi = 3.14159265358979323846;
const double kToneHz = 1000;
const double kToneAmplitude = 16384;
const double kSeconds = 2;

// A 1 kHz sine of the format, cut into samples of uneven sizes that follow no frame border.
std::vector<std::string> ToneSamples(const PcmFormat& format)
{
    const size_t frames = static_cast<size_t>(kSeconds * format.sampleRate);
    std::string pcm(frames * format.BlockAlign(), '\0');
    auto* out = reinterpret_cast<int16_t*>(&pcm[0]);
    // Every channel gets the same value. At 8000 Hz a period is 8 frames, so frame 2 holds the
    // peak of 16384, half of the 16-bit range, which leaves the codecs headroom.
    for (size_t i = 0; i < frames; ++i)
        for (WORD c = 0; c < format.channels; ++c)
            out[i * format.channels + c] = static_cast<int16_t>(kToneAmplitude *
                                                                std::sin(2 * kPi * kToneHz * i / format.sampleRate));
    static const size_t kSizes[] = {3001, 997, 4096, 1503};
    std::vector<std::string> samples;
    // The first piece has 3001 bytes, an odd number, so the second one starts in the middle of a
    // 16-bit value. The body and the step use the same index because the increment comes last, and
    // substr shortens the final piece to what is left.
    for (size_t at = 0, i = 0; at < pcm.size(); at += kSizes[i++ % 4])
        samples.push_back(pcm.substr(at, kSizes[i % 4]));
    return samples;
}

// The RMS of 16-bit PCM over all channels, its first and last tenth left out.
double Rms(const std::string& data)
{
    // Counts single 16-bit values and not frames, and an odd last byte is dropped. Of 32000 values
    // the loop skips 3200 at each end, which keeps encoder delay, fade-in and padding out of the
    // level.
    const size_t count = data.size() / 2;
    std::vector<int16_t> samples(count);
    std::memcpy(samples.data(), data.data(), count * 2);
    double sum = 0;
    size_t used = 0;
    for (size_t i = count / 10; i < count - count / 10; ++i, ++used)
        sum += static_cast<double>(samples[i]) * samples[i];
    // Data without a single usable value gives 0 instead of a division by zero.
    return used ? std::sqrt(sum / used) : 0;
}

// Takes a ratio of amplitudes: one half gives about -6.02 dB. A ratio of 0, from silent or empty
// output, gives minus infinity, which lies outside any finite tolerance and so fails the level
// checks.
double Db(double ratio)
{
    return 20 * std::log10(ratio);
}

// push source -> encoder [-> decoder] -> collecting sink.
struct EncodeGraph
{
    explicit EncodeGraph(REFCLSID encoderClsid)
    {
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. A failure therefore leaves the graph object alive, and a caller that needs
        // the encoder has to test it.
        EXPECT_EQ(S_OK, graph.AddFilterByClsid(encoderClsid, encoder.Put(), L"Audio Encoder"));
    }

    // Builds the chain from the source downwards and stops at the first failure, whose code it
    // returns. With a null decoderClsid the sink hangs directly on the encoder and collects
    // packets; otherwise it collects what the decoder puts out. Any settings of the encoder must
    // be made before this call.
    HRESULT Connect(const PcmFormat& input, const CLSID* decoderClsid)
    {
        const CMediaType type = PcmMediaType(input);
        ComPtr<IBaseFilter> sourceFilter = MakeTestPushSource(type, &source);
        IGraphBuilder* builder = graph.GraphBuilder();
        HRESULT hr = builder->AddFilter(sourceFilter.Get(), L"Push Source");
        if (SUCCEEDED(hr))
            hr = builder->ConnectDirect(PinOf(sourceFilter.Get(), PINDIR_OUTPUT).Get(),
                                        PinOf(encoder.Get(), PINDIR_INPUT).Get(), &type);
        // The pin that the next filter is joined to; it moves on to the decoder's output when a
        // decoder is put in between.
        ComPtr<IPin> last = PinOf(encoder.Get(), PINDIR_OUTPUT);
        if (SUCCEEDED(hr) && decoderClsid) {
            hr = graph.AddFilterByClsid(*decoderClsid, decoder.Put(), L"Decoder");
            if (SUCCEEDED(hr))
                hr = builder->ConnectDirect(last.Get(), PinOf(decoder.Get(), PINDIR_INPUT).Get(), nullptr);
            last = PinOf(decoder.Get(), PINDIR_OUTPUT);
        }
        ComPtr<IBaseFilter> sinkFilter = MakeCollectingSink(&sink);
        if (SUCCEEDED(hr))
            hr = builder->AddFilter(sinkFilter.Get(), L"Sink");
        if (SUCCEEDED(hr))
            hr = builder->ConnectDirect(last.Get(), PinOf(sinkFilter.Get(), PINDIR_INPUT).Get(), nullptr);
        return hr;
    }

    // The encoder's output type.
    CMediaType EncodedType() { return ConnectionTypeOf(encoder.Get()); }

    long Run(const std::vector<std::string>& samples) { return RunPushedSamples(graph, *source, samples); }

    // Declared first and so destroyed last, after the filter pointers below have been released.
    CDSLibGraph graph;
    ComPtr<IBaseFilter> encoder;
    ComPtr<IBaseFilter> decoder;
    // Plain pointers into filters that the graph keeps alive once they are added. They are for use
    // after Connect has succeeded and must not outlive this struct.
    CTestPushSource* source = nullptr;
    CCollectingSink* sink = nullptr;
};

// A file of the encoded packets that the native ffmpeg reads.
using FileMaker = std::string (*)(const AM_MEDIA_TYPE& type, const std::string& bytes,
                                  const std::vector<CollectedSample>& samples);

// A RIFF WAVE file of the format block and the packets.
std::string WaveFileOf(const AM_MEDIA_TYPE& type, const std::string& bytes, const std::vector<CollectedSample>&)
{
    // Writes the low 32 bits with the lowest byte first, as RIFF wants its sizes: 2048 becomes 00
    // 08 00 00.
    auto le32 = [](size_t v) {
        const char le[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                            static_cast<char>(v >> 24)};
        return std::string(le, 4);
    };
    // Copies the whole format block, including the extra bytes behind WAVEFORMATEX, because the
    // ADPCM decoder needs the samples per block stored there.
    const std::string format(reinterpret_cast<const char*>(type.pbFormat), type.cbFormat);
    const std::string body = "WAVEfmt " + le32(format.size()) + format + "data" + le32(bytes.size()) + bytes;
    // The RIFF size counts everything after itself, so the four letters of WAVE are part of it.
    return "RIFF" + le32(body.size()) + body;
}

// An AMR file: its magic, then the frames in the storage format.
std::string AmrFileOf(const AM_MEDIA_TYPE&, const std::string& bytes, const std::vector<CollectedSample>&)
{
    return "#!AMR\n" + bytes;
}

// ADTS: each access unit after a header made from the AudioSpecificConfig.
std::string AdtsFileOf(const AM_MEDIA_TYPE& type, const std::string& bytes, const std::vector<CollectedSample>& samples)
{
    // The AudioSpecificConfig lies directly behind the WAVEFORMATEX: five bits of object type,
    // four of rate index, four of channel configuration. The bytes 12 10 give object type 2, rate
    // index 4 (44100 Hz) and 2 channels. The format block must hold at least these two extra
    // bytes.
    const auto* config = type.pbFormat + sizeof(WAVEFORMATEX);
    const int objectType = config[0] >> 3;
    const int rateIndex = ((config[0] & 7) << 1) | (config[1] >> 7);
    const int channels = (config[1] >> 3) & 15;
    std::string file;
    size_t at = 0;
    for (const CollectedSample& sample : samples) {
        // The ADTS length field counts the 7 header bytes too. It has 13 bits, so a unit may have
        // at most 8184 bytes of its own.
        const size_t length = sample.size + 7;
        // Object type 2, rate index 4 and 2 channels make the third byte 0x50 and put 0x80 into
        // the fourth. A unit of 371 bytes has the length 378, which is spread over three bytes as
        // 0x00, 0x2F and 0x40, the last joined with 0x1F. The object type is stored less one.
        const unsigned char header[7] = {
            0xFF,
            0xF1,
            static_cast<unsigned char>(((objectType - 1) << 6) | (rateIndex << 2) | (channels >> 2)),
            static_cast<unsigned char>(((channels & 3) << 6) | (length >> 11)),
            static_cast<unsigned char>(length >> 3),
            static_cast<unsigned char>(((length & 7) << 5) | 0x1F),
            0xFC};
        file.append(reinterpret_cast<const char*>(header), 7);
        // The packets lie end to end in bytes, so the sample sizes alone find the borders; they
        // must add up in the order of delivery.
        file.append(bytes, at, sample.size);
        at += sample.size;
    }
    return file;
}

// The bit rate is in bits per second, and the sample size is fixed at 16 bits. Rate and channels
// are handed over along with it, so they should match the input that is connected afterwards.
HRESULT SetBitrate(IBaseFilter* encoder, LONG rate, LONG channels, LONG bitrate)
{
    ComPtr<IAudioEncoderParams> params;
    HRESULT hr = encoder->QueryInterface(IID_IAudioEncoderParams, params.PutVoid());
    LONG bits = 16;
    return FAILED(hr) ? hr
                      : params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                              nullptr, nullptr);
}

HRESULT SetAacBitrate(IBaseFilter* encoder, LONG bitrate)
{
    ComPtr<IAacEncoderSettings> settings;
    HRESULT hr = encoder->QueryInterface(IID_IAacEncoderSettings, settings.PutVoid());
    return FAILED(hr) ? hr : settings->SetBitrate(bitrate);
}

HRESULT SetAdpcmTag(IBaseFilter* encoder, WORD tag)
{
    ComPtr<IAdpcmCodecControl> control;
    HRESULT hr = encoder->QueryInterface(IID_IAdpcmCodecControl, control.PutVoid());
    return FAILED(hr) ? hr : control->SetFormatTag(tag);
}

// One row drives a whole encode and decode. The format's claimed rate and the measured rate of the
// stream are separate fields because an encoder can state one and produce the other.
struct EncoderCase
{
    const char* name;
    const CLSID* encoder;
    DWORD rate;
    WORD channels;
    // Sets the encoder up before its input connects.
    std::function<HRESULT(IBaseFilter*)> configure;
    WORD tag;
    WORD blockAlign;
    // What the output type gives as average bytes per second; 0: not checked
    // (by quality the rate is the encoder's guess).
    DWORD bytesPerSecond;
    // The mean bytes per second of the encoded stream, within a tolerance.
    double streamBytesPerSecond;
    // A fraction of the expected rate: 0.25 on 16000 accepts 12000 to 20000 bytes per second.
    double streamTolerance;
    FileMaker file;
    // How far the decoded tone's level may be off.
    double levelToleranceDb;
};

class FfmpegAudioEncoders : public testing::Test
{
protected:
    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(FfmpegAudioEncoders, EncodeTheToneAtTheAskedBitRateIntoTypesThatDecodeBack)
{
    // The AMR rates count 50 frames a second with one header byte each: 32 bytes make 1600 and 13
    // bytes make 650. For G.726, 8000 samples of 3 bits make 3000 bytes, and 8 samples fill a
    // block of 3 bytes. An IMA stereo block of 2048 bytes holds 2041 frames, so 44100 * 2048 /
    // 2041 gives 44251.
    const EncoderCase kCases[] = {
        {"AMR 12.2 kbit/s", &CLSID_PwAmrEncoder, 8000, 1, [](IBaseFilter*) { return S_OK; }, 0x003A, 1, 1600, 1600,
         0.01, &AmrFileOf, 5.0},
        {"AMR 4.75 kbit/s", &CLSID_PwAmrEncoder, 8000, 1, [](IBaseFilter* e) { return SetBitrate(e, 8000, 1, 4750); },
         0x003A, 1, 650, 650, 0.01, &AmrFileOf, 5.0},
        {"AAC stereo 128 kbit/s", &CLSID_PwAacEncoder, 44100, 2, [](IBaseFilter*) { return S_OK; }, 0x00FF, 1, 16000,
         16000, 0.25, &AdtsFileOf, 1.0},
        {"AAC mono 48 kHz at 64 kbit/s", &CLSID_PwAacEncoder, 48000, 1,
         [](IBaseFilter* e) { return SetAacBitrate(e, 64000); }, 0x00FF, 1, 8000, 8000, 0.25, &AdtsFileOf, 1.0},
        {"AAC stereo by quality", &CLSID_PwAacEncoder, 44100, 2,
         [](IBaseFilter* e) {
             ComPtr<IAacEncoderSettings> settings;
             HRESULT hr = e->QueryInterface(IID_IAacEncoderSettings, settings.PutVoid());
             return FAILED(hr) ? hr : settings->SetQuality(50);
         },
         0x00FF, 1, 0, 12000, 0.9, &AdtsFileOf, 1.0},
        {"IMA ADPCM stereo 44.1 kHz", &CLSID_PwG726Codec, 44100, 2, [](IBaseFilter*) { return S_OK; }, 0x0011, 2048,
         44251, 44251, 0.025, &WaveFileOf, 1.0},
        {"IMA ADPCM mono 8 kHz", &CLSID_PwG726Codec, 8000, 1,
         [](IBaseFilter* e) { return SetAdpcmTag(e, ADPCM_CODEC_TAG_IMA); }, 0x0011, 256, 4055, 4055, 0.025,
         &WaveFileOf, 1.0},
        {"G.726 32 kbit/s", &CLSID_PwG726Codec, 8000, 1,
         [](IBaseFilter* e) { return SetAdpcmTag(e, ADPCM_CODEC_TAG_G726); }, 0x0045, 4, 4000, 4000, 0.01, &WaveFileOf,
         1.5},
        {"G.726 24 kbit/s", &CLSID_PwG726Codec, 8000, 1,
         [](IBaseFilter* e) {
             const HRESULT hr = SetAdpcmTag(e, ADPCM_CODEC_TAG_G726);
             return FAILED(hr) ? hr : SetBitrate(e, 8000, 1, 24000);
         },
         0x0045, 3, 3000, 3000, 0.01, &WaveFileOf, 2.0},
    };
    // A fresh graph for each row, so no setting or connection carries over to the next.
    for (const EncoderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EncodeGraph graph(*c.encoder);
        ASSERT_TRUE(graph.encoder);
        ASSERT_EQ(S_OK, c.configure(graph.encoder.Get()));
        PcmFormat input;
        input.sampleRate = c.rate;
        input.channels = c.channels;
        input.bitsPerSample = 16;
        ASSERT_EQ(S_OK, graph.Connect(input, nullptr));

        const CMediaType type = graph.EncodedType();
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        // Stops here before the casted pointer is read, since another format type would not hold a
        // WAVEFORMATEX.
        ASSERT_TRUE(wave && type.formattype == FORMAT_WaveFormatEx);
        EXPECT_EQ(BaseSubtype(c.tag), type.subtype);
        EXPECT_EQ(c.tag, wave->wFormatTag);
        EXPECT_EQ(c.rate, wave->nSamplesPerSec);
        EXPECT_EQ(c.channels, wave->nChannels);
        EXPECT_EQ(c.blockAlign, wave->nBlockAlign);
        if (c.bytesPerSecond) {
            EXPECT_EQ(c.bytesPerSecond, wave->nAvgBytesPerSec);
        }

        EXPECT_EQ(EC_COMPLETE, graph.Run(ToneSamples(input)));
        const std::string encoded = graph.sink->Bytes();
        // Bytes over the length of the tone: 3200 bytes of AMR in 2 seconds are 1600 per second,
        // with 16 allowed either way.
        EXPECT_NEAR(c.streamBytesPerSecond, encoded.size() / kSeconds, c.streamBytesPerSecond * c.streamTolerance);
        const CString file = folder / "encoded";
        const CString decodedFile = folder / "decoded.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(file, c.file(type, encoded, graph.sink->Samples())));
        const std::string decoded = audiocheck::DecodedPcm16(file, decodedFile, audiocheck::Decoder::Ffmpeg);
        const PcmFormat output = input;
        // Codecs add delay and fill up their last frame, so the size may be off by 3 percent: 8000
        // Hz mono should give 32000 bytes, give or take 960.
        EXPECT_NEAR(kSeconds * c.rate * c.channels * 2, static_cast<double>(decoded.size()),
                    0.03 * kSeconds * c.rate * c.channels * 2);
        // A sine's RMS is its amplitude over the square root of two, here about 11585. A tolerance
        // of 1 dB lets the level be off by roughly 12 percent; 5 dB lets it fall to about 0.56 of
        // that.
        EXPECT_NEAR(0, Db(Rms(decoded) / (kToneAmplitude / std::sqrt(2.0))), c.levelToleranceDb);
        EXPECT_NEAR(kToneHz, audiocheck::SineFrequency(decoded, output), 2.0);
    }
}

TEST_F(FfmpegAudioEncoders, OutputDecodesInTheProgramsOwnDecoders)
{
    static const struct
    {
        const char* name;
        const CLSID* encoder;
        const CLSID* decoder;
        DWORD rate;
        WORD channels;
        double levelToleranceDb;
    } kCases[] = {
        // A speech codec keeps a steady tone's pitch better than its level.
        {"AMR", &CLSID_PwAmrEncoder, &CLSID_PwAmrDecoder, 8000, 1, 5.0},
        {"AAC", &CLSID_PwAacEncoder, &CLSID_PwAacDecoder, 44100, 2, 1.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EncodeGraph graph(*c.encoder);
        PcmFormat input;
        input.sampleRate = c.rate;
        input.channels = c.channels;
        input.bitsPerSample = 16;
        // The decoder sits in the same graph, so its input type is the one the encoder's pin
        // offers and no file format comes between them.
        ASSERT_EQ(S_OK, graph.Connect(input, c.decoder));
        EXPECT_EQ(EC_COMPLETE, graph.Run(ToneSamples(input)));
        const std::string decoded = graph.sink->Bytes();
        EXPECT_NEAR(0, Db(Rms(decoded) / (kToneAmplitude / std::sqrt(2.0))), c.levelToleranceDb);
        // The sink's bytes are read in the input's format, so a decoder that gave another rate or
        // channel count would show up as a wrong pitch.
        EXPECT_NEAR(kToneHz, audiocheck::SineFrequency(decoded, input), 2.0);
    }
}

TEST_F(FfmpegAudioEncoders, RefuseInputTheirCodecCannotTake)
{
    static const struct
    {
        const char* name;
        const CLSID* encoder;
        // 0 for encoders without a tag to choose; the tag is then not set at all.
        WORD adpcmTag;
        DWORD rate;
        WORD channels;
    } kCases[] = {
        {"AMR at 44.1 kHz", &CLSID_PwAmrEncoder, 0, 44100, 1},
        {"AMR in stereo", &CLSID_PwAmrEncoder, 0, 8000, 2},
        {"AAC at 11 kHz", &CLSID_PwAacEncoder, 0, 11000, 2},
        {"G.726 at 16 kHz", &CLSID_PwG726Codec, ADPCM_CODEC_TAG_G726, 16000, 1},
        {"IMA ADPCM with six channels", &CLSID_PwG726Codec, ADPCM_CODEC_TAG_IMA, 44100, 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EncodeGraph graph(*c.encoder);
        if (c.adpcmTag) {
            // The same filter serves both ADPCM kinds, so the tag must be chosen first for the
            // refusal to come from the right codec's limits.
            ASSERT_EQ(S_OK, SetAdpcmTag(graph.encoder.Get(), c.adpcmTag));
        }
        PcmFormat input;
        input.sampleRate = c.rate;
        input.channels = c.channels;
        input.bitsPerSample = 16;
        // Any failing code will do, from whichever step of Connect it comes.
        EXPECT_HRESULT_FAILED(graph.Connect(input, nullptr));
    }
}

TEST_F(FfmpegAudioEncoders, AdpcmCodecCompletesWaveFormatsCountingBytesPerSecond)
{
    // No pin is connected in this test; the interface is asked directly, on one filter for all
    // rows, so a refused format must not spoil the rows after it.
    EncodeGraph graph(CLSID_PwG726Codec);
    ComPtr<IAdpcmCodecControl> control;
    ASSERT_HRESULT_SUCCEEDED(graph.encoder.As(IID_IAdpcmCodecControl, control));
    static const struct
    {
        const char* name;
        WORD tag, channels;
        DWORD rate;
        // The caller's guess, as the Windows Media profile gives it (kbit/s).
        DWORD avgBytes;
        WORD bits;
        HRESULT result;
        // IMA keeps a 4-byte header per channel and one sample in it: a mono block of 512 bytes
        // holds (512 - 4) * 2 + 1 = 1017. The byte rate is rounded, as 22050 * 512 / 1017 =
        // 11100.9 becomes 11101.
        WORD blockAlign, samplesPerBlock;
        DWORD bytesPerSecond;
    } kCases[] = {
        {"IMA stereo 44.1 kHz", 0x0011, 2, 44100, 128, 4, S_OK, 2048, 2041, 44251},
        {"IMA mono 22.05 kHz", 0x0011, 1, 22050, 64, 4, S_OK, 512, 1017, 11101},
        {"IMA mono 8 kHz", 0x0011, 1, 8000, 32, 4, S_OK, 256, 505, 4055},
        {"G.726 at 3 bits", 0x0045, 1, 8000, 24, 3, S_OK, 3, 0, 3000},
        {"G.726 in stereo", 0x0045, 2, 8000, 32, 4, E_INVALIDARG, 0, 0, 0},
        {"an unknown tag", 0x0055, 2, 44100, 128, 0, E_INVALIDARG, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX pcm = MakeWaveFormat(WAVE_FORMAT_PCM, c.channels, c.rate, c.rate * c.channels * 2, 16);
        // WAVEFORMATEX is packed to 18 bytes, so the word lands right behind it, where the IMA
        // format keeps its samples per block.
        struct
        {
            WAVEFORMATEX header;
            WORD samplesPerBlock;
        } block = {MakeWaveFormat(c.tag, c.channels, c.rate, c.avgBytes, c.bits), 0};
        // Announces the extra word, so the callee can tell there is room for it behind the header.
        block.header.cbSize = 2;
        EXPECT_EQ(c.result, control->CompleteFormat(&pcm, &block.header));
        // After a refusal the block's contents are not looked at; the zeros in those rows only
        // fill the columns.
        if (c.result != S_OK)
            continue;
        EXPECT_EQ(c.tag, block.header.wFormatTag);
        EXPECT_EQ(c.blockAlign, block.header.nBlockAlign);
        EXPECT_EQ(c.bytesPerSecond, block.header.nAvgBytesPerSec);
        EXPECT_EQ(c.bits, block.header.wBitsPerSample);
        if (c.tag == 0x0011) {
            EXPECT_EQ(c.samplesPerBlock, block.samplesPerBlock);
        }
    }
}
