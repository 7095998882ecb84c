/*
 * Pushes encoded streams through one decoder filter at a time and checks the PCM that comes out.
 * Most tests build a DecoderGraph, which runs push source, decoder and audio writer into a WAV
 * file, and then measure that file against the reference WAV beside the stream. The timing test
 * builds its own graph with a sample grabber in place of the writer. In a DecoderGraph the input
 * is connected first, then the output, then the samples run and the file is finished; only after
 * that is the file read.
 */
#include "AdtsAccessUnits.h"
#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "GraphRun.h"
#include "Mpeg1Packets.h"
#include "TestPushSource.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibGraphHelpers.h"
#include "IAc3DecoderControl.h"
#include "OutsideFilterClsids.h"
#include "PcmFormat.h"
#include "StandInTypes.h"

#include <mmreg.h>

#include <algorithm>
#include <random>
#include <vector>

using testsupport::PinOf;

namespace {

// REFERENCE_TIME counts units of 100 nanoseconds.
const REFERENCE_TIME kUnitsPerSecond = 10000000;

CString MediaPath(const std::string& name)
{
    return testsupport::BuildMediaPath(("decoders\\" + name).c_str());
}

std::string Stream(const std::string& name)
{
    return testsupport::ReadFileBytes(MediaPath(name));
}

// Samples of uneven sizes that follow no frame border.
std::vector<std::string> CutAnywhere(const std::string& bytes)
{
    // The sizes repeat every four samples, 4859 bytes in all, so the cuts drift against frames of
    // a constant size. The last sample is whatever is left, since substr stops at the end of the
    // bytes.
    static const size_t kSizes[] = {997, 1501, 313, 2048};
    std::vector<std::string> samples;
    size_t at = 0;
    for (size_t i = 0; at < bytes.size(); ++i) {
        samples.push_back(bytes.substr(at, kSizes[i % 4]));
        at += kSizes[i % 4];
    }
    return samples;
}

// 24-bit big-endian samples as a DVD's LPCM of the width: in groups of two
// frames, the top 16 bits of every sample, then for 20 bits a byte with the
// next 4 bits of two samples, for 24 bits a byte with each sample's low 8 bits.
std::string DvdLpcm(const std::string& be24, WORD channels, WORD bits)
{
    const size_t group = 2 * channels;
    std::string lpcm;
    // For stereo a group is 4 samples, 12 bytes of input, which become 8 bytes at 16 bits, 10 at
    // 20 bits and 12 at 24 bits. An unfinished group at the end is dropped.
    for (size_t at = 0; at + group * 3 <= be24.size(); at += group * 3) {
        const char* samples = be24.data() + at;
        for (size_t s = 0; s < group; ++s)
            lpcm.append(samples + s * 3, 2);
        // Low bytes 0xA7 and 0xB3 pack into 0xAB. The second mask is needed because char may be
        // signed, and the shift would then carry sign bits into the upper half.
        for (size_t s = 0; bits == 20 && s < group; s += 2)
            lpcm.push_back(static_cast<char>((samples[s * 3 + 2] & 0xF0) | ((samples[s * 3 + 5] >> 4) & 0x0F)));
        for (size_t s = 0; bits == 24 && s < group; ++s)
            lpcm.push_back(samples[s * 3 + 2]);
    }
    return lpcm;
}

// The byte rate follows from the width: 48000 * 2 * 20 / 8 = 240000 bytes a second at 20 bits. The
// refusal test uses the same helper to describe widths and rates that must not connect.
CMediaType LpcmType(WORD bits, DWORD rate = 48000)
{
    return MakeAudioType(MEDIASUBTYPE_DVD_LPCM_AUDIO,
                         MakeWaveFormat(WAVE_FORMAT_PCM, 2, rate, rate * 2 * bits / 8, bits));
}

// What a push source needs for one run: the media type it connects with and the samples it
// delivers, in order.
struct Pushed
{
    CMediaType type;
    std::vector<std::string> samples;
};

struct DecodeCase
{
    const char* name;
    const CLSID* decoder;
    // The stream; the native decoding of it is <stream>.wav.
    const char* stream;
    // A plain function pointer, so the lambdas in the table can't capture anything; each gets the
    // stream's bytes and wraps or cuts them in its own way.
    Pushed (*push)(const std::string& stream);
    DWORD rate;
    WORD channels;
    // Samples per channel of one frame of the codec.
    size_t frameLength;
};

// push source -> decoder -> audio writer into a WAV file.
struct DecoderGraph
{
    // The checks here are EXPECT because a fatal assertion returns from its function, which a
    // constructor doesn't allow.
    DecoderGraph(REFCLSID decoderClsid, LPCSTR path)
    {
        EXPECT_EQ(S_OK, writer.SetFile(path));
        EXPECT_EQ(S_OK, writer.graph.AddFilterByClsid(decoderClsid, decoder.Put(), L"Decoder"));
    }

    // Returns the result instead of checking it, since some tests need the connection to fail.
    // ConnectDirect puts no other filter in between, so a refusal by the decoder can't be hidden
    // by a converter or another decoder.
    HRESULT ConnectInput(const AM_MEDIA_TYPE& type)
    {
        ComPtr<IBaseFilter> source = MakeTestPushSource(type, &writer.source);
        IGraphBuilder* builder = writer.graph.GraphBuilder();
        HRESULT hr = builder->AddFilter(source.Get(), L"Push Source");
        if (SUCCEEDED(hr))
            hr = builder->ConnectDirect(PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                        PinOf(decoder.Get(), PINDIR_INPUT).Get(), nullptr);
        return hr;
    }

    // Kept apart from ConnectInput so that a test can configure the decoder between the two
    // connections.
    HRESULT ConnectOutput() { return writer.ConnectToWriter(PinOf(decoder.Get(), PINDIR_OUTPUT).Get()); }

    // Runs the samples through and finishes the file.
    long Run(const std::vector<std::string>& samples)
    {
        // The code is the event that ended the run, EC_COMPLETE or an error. The file is finished
        // in either case, so a caller can read it even after a failed run.
        const long code = RunPushedSamples(writer.graph, *writer.source, samples);
        EXPECT_EQ(S_OK, writer.control->FinishFile());
        return code;
    }

    WriterGraph writer;
    ComPtr<IBaseFilter> decoder;
};

std::string DataOf(LPCSTR path)
{
    return audiocheck::RiffChunk(testsupport::ReadFileBytes(path), "data");
}

// The longest run of silent frames of 16-bit stereo.
size_t LongestSilence(const std::string& data)
{
    // Both channels must be zero for a frame to count, and any other frame resets the run: two
    // silent frames, a loud one and one more silent frame give 2. An unfinished frame at the end
    // is ignored.
    size_t run = 0, longest = 0;
    for (size_t at = 0; at + 4 <= data.size(); at += 4) {
        run = data.compare(at, 4, std::string(4, '\0')) == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Gives each test a temporary folder and a one-call decode. The graph in Decode is local, so it is
// gone by the time the caller reads or deletes the output.
class AudioDecoders : public testing::Test
{
protected:
    // The stream decoded into the WAV file; the event that ended it.
    long Decode(REFCLSID decoder, const Pushed& pushed, LPCSTR output)
    {
        DecoderGraph graph(decoder, output);
        EXPECT_EQ(S_OK, graph.ConnectInput(pushed.type));
        EXPECT_EQ(S_OK, graph.ConnectOutput());
        return graph.Run(pushed.samples);
    }

    testsupport::TempFolder folder;
};

}  // namespace

// Each case is judged by its properties and not byte by byte, because two decoders may round
// differently or trim the start and end differently. The format must match exactly, while length,
// level and pitch have tolerances.
TEST_F(AudioDecoders, DecodeEachCodecAsTheNativeDecoderDoesKeepingTheSine)
{
    // In each entry the name shown on failure, the decoder and the stream come first, then the
    // function that makes the samples, then the expected rate, channels and frame length. Several
    // entries share one stream and so one reference, which makes different packagings of the same
    // audio answer to the same result. The LPCM entries use a frame length of 2 because the
    // packing works in groups of two frames.
    static const DecodeCase kCases[] = {
        {"ADTS AAC cut anywhere", &CLSID_PwAacDecoder, "aac.adts",
         [](const std::string& s) {
             // The type carries no configuration, so what the decoder learns beyond the wave
             // format has to come from the ADTS headers in the data.
             return Pushed{MakeAudioType(BaseSubtype(0x0AAC), MakeWaveFormat(0x0AAC, 2, 44100, 16000)), CutAnywhere(s)};
         },
         44100, 2, 1024},
        {"raw AAC access units with their configuration", &CLSID_PwAacDecoder, "aac.adts",
         [](const std::string& s) {
             std::vector<BYTE> config;
             // This call fills config, so it must come before the type is built. The units are
             // pushed whole, one to a sample: with their headers gone, nothing in the bytes marks
             // where a unit starts.
             std::vector<std::string> units = AdtsAccessUnits(s, config);
             return Pushed{MakeAudioType(BaseSubtype(0x0AAC), MakeWaveFormat(0x0AAC, 2, 44100, 16000), config), units};
         },
         44100, 2, 1024},
        {"AC-3 stereo", &CLSID_Ac3Decoder, "ac3.ac3",
         [](const std::string& s) {
             return Pushed{MakeAudioType(MEDIASUBTYPE_DOLBY_AC3, MakeWaveFormat(0x2000, 2, 48000, 24000)),
                           CutAnywhere(s)};
         },
         48000, 2, 1536},
        {"AC-3 5.1", &CLSID_Ac3Decoder, "ac3-51.ac3",
         [](const std::string& s) {
             // Nothing configures a downmix in this test, so all six channels are expected in the
             // output.
             return Pushed{MakeAudioType(MEDIASUBTYPE_DOLBY_AC3, MakeWaveFormat(0x2000, 6, 48000, 48000)),
                           CutAnywhere(s)};
         },
         48000, 6, 1536},
        {"DTS", &CLSID_PwDtsDecoder, "dts.dts",
         [](const std::string& s) {
             return Pushed{MakeAudioType(BaseSubtype(0xFFAA), MakeWaveFormat(0x2001, 2, 48000, 96000)), CutAnywhere(s)};
         },
         48000, 2, 512},
        {"MPEG layer 2 as MPEG-1 audio", &CLSID_Qvm2MpegAudioCodec, "mp2.mp2",
         [](const std::string& s) {
             return Pushed{
                 MakeAudioType(MEDIASUBTYPE_MPEG1AudioPayload, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000)),
                 CutAnywhere(s)};
         },
         48000, 2, 1152},
        {"MPEG layer 2 in MPEG-1 packets", &CLSID_Qvm2MpegAudioCodec, "mp2.mp2",
         [](const std::string& s) {
             // The packets are pushed as they are built and not cut again, unlike the raw stream
             // in the entry before.
             return Pushed{MakeAudioType(MEDIASUBTYPE_MPEG1Packet, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000)),
                           Mpeg1Packets(s, '\xC0', false)};
         },
         48000, 2, 1152},
        {"MPEG layer 2 in MPEG-1 packets among malformed ones", &CLSID_Qvm2MpegAudioCodec, "mp2.mp2",
         [](const std::string& s) {
             // The reference is the same as for the well-formed packets, so the malformed ones may
             // not cost or add more than one frame of audio.
             return Pushed{MakeAudioType(MEDIASUBTYPE_MPEG1Packet, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000)),
                           Mpeg1Packets(s, '\xC0', true)};
         },
         48000, 2, 1152},
        {"MPEG layer 3 as layer 3", &CLSID_Qvm2MpegAudioCodec, "mp3.mp3",
         [](const std::string& s) {
             return Pushed{MakeAudioType(BaseSubtype(WAVE_FORMAT_MPEGLAYER3),
                                         MakeWaveFormat(WAVE_FORMAT_MPEGLAYER3, 2, 44100, 16000)),
                           CutAnywhere(s)};
         },
         44100, 2, 1152},
        {"MPEG layer 3 as MPEG-2 audio of no named layer", &CLSID_Qvm2MpegAudioCodec, "mp3.mp3",
         [](const std::string& s) {
             // The same bytes as in the layer 3 entry, but the type doesn't say which layer they
             // are; the decoder has to find that in the stream.
             return Pushed{MakeAudioType(MEDIASUBTYPE_MPEG2_AUDIO, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 44100, 16000)),
                           CutAnywhere(s)};
         },
         44100, 2, 1152},
        {"AMR narrow band", &CLSID_PwAmrDecoder, "amrnb.amr",
         [](const std::string& s) {
             // The frames after the file's "#!AMR\n".
             return Pushed{MakeAudioType(BaseSubtype(0x003A), MakeWaveFormat(0x003A, 1, 8000, 1525)),
                           CutAnywhere(s.substr(6))};
         },
         8000, 1, 160},
        {"DVD LPCM 16 bits", &CLSID_PwLpcmDecoder, "lpcm.raw",
         [](const std::string& s) {
             // The source is 24-bit for all three widths and the output is 16-bit, so one
             // reference serves the three entries.
             return Pushed{LpcmType(16), CutAnywhere(DvdLpcm(s, 2, 16))};
         },
         48000, 2, 2},
        {"DVD LPCM 20 bits", &CLSID_PwLpcmDecoder, "lpcm.raw",
         [](const std::string& s) {
             return Pushed{LpcmType(20), CutAnywhere(DvdLpcm(s, 2, 20))};
         },
         48000, 2, 2},
        {"DVD LPCM 24 bits", &CLSID_PwLpcmDecoder, "lpcm.raw",
         [](const std::string& s) {
             return Pushed{LpcmType(24), CutAnywhere(DvdLpcm(s, 2, 24))};
         },
         48000, 2, 2},
    };
    // An empty stream ends the whole test, not just its case, as nothing after it could be judged.
    // The output path is reused, so every pass deletes its file at the end.
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string stream = Stream(c.stream);
        ASSERT_FALSE(stream.empty());
        const CString output = folder / "decoded.wav";
        EXPECT_EQ(EC_COMPLETE, Decode(*c.decoder, c.push(stream), output));

        auto probed = audiocheck::Probe(output);
        EXPECT_EQ(std::to_string(c.rate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(c.channels), probed["channels"]);
        EXPECT_EQ("16", probed["bits_per_sample"]);
        const CString reference = MediaPath(std::string(c.stream) + ".wav");
        const PcmFormat format = {c.rate, c.channels, 16, 0};
        const std::string data = DataOf(output);
        // The division is between integers, so a partial frame at the end is dropped before the
        // conversion to double.
        const double frames = static_cast<double>(data.size() / format.BlockAlign());
        // A decoder may differ from the reference by one codec frame, as at the start or end: for
        // AAC that is 1024 samples, about 23 ms at 44.1 kHz.
        EXPECT_NEAR(static_cast<double>(DataOf(reference).size() / format.BlockAlign()), frames, c.frameLength);
        // Catches a wrong gain or lost channels, which the length and pitch checks would let pass;
        // 0.5 dB is about 6 percent in amplitude.
        EXPECT_NEAR(audiocheck::RmsLevelDb(reference), audiocheck::RmsLevelDb(output), 0.5);
        EXPECT_NEAR(1000.0, audiocheck::SineFrequency(data, format), 10.0);
        DeleteFileA(output);
    }
}

// Records the time stamps of every decoded sample and recomputes them from the number of bytes
// delivered so far. Two runs of one graph with different start times show whether anything is
// carried over from the first.
TEST_F(AudioDecoders, TimeTheOutputFromTheFirstInputSampleByTheDecodedCount)
{
    // Declared before the graph, so it is destroyed after it: even when an assertion leaves the
    // test early, the recorder outlives the graph that calls it.
    struct TimeRecorder : testsupport::GrabbedByteCounter
    {
        HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample* sample) override
        {
            REFERENCE_TIME start = 0, stop = 0;
            // S_OK requires both times to be set; a sample with no stop time returns a different
            // success code.
            EXPECT_EQ(S_OK, sample->GetTime(&start, &stop));
            times.push_back({start, stop, sample->GetActualDataLength()});
            return S_OK;
        }
        struct Time
        {
            REFERENCE_TIME start, stop;
            long bytes;
        };
        std::vector<Time> times;
    } recorder;

    CDSLibGraph graph;
    IGraphBuilder* builder = graph.GraphBuilder();
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_Qvm2MpegAudioCodec, decoder.Put(), L"Decoder"));
    CTestPushSource* source = nullptr;
    ComPtr<IBaseFilter> sourceFilter = MakeTestPushSource(
        MakeAudioType(MEDIASUBTYPE_MPEG1AudioPayload, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000)), &source);
    ASSERT_EQ(S_OK, builder->AddFilter(sourceFilter.Get(), L"Push Source"));
    ComPtr<IBaseFilter> grabberFilter = testsupport::AddSystemFilter(builder, CLSID_SampleGrabber, L"Grabber");
    ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(builder, CLSID_NullRenderer, L"Sink");
    ASSERT_TRUE(grabberFilter && sink);
    ComPtr<ISampleGrabber> grabber;
    ASSERT_EQ(S_OK, grabberFilter.As(IID_ISampleGrabber, grabber));
    // The 0 selects SampleCB, which gets the media sample with its times, and not BufferCB.
    ASSERT_EQ(S_OK, grabber->SetCallback(&recorder, 0));
    ASSERT_EQ(S_OK, builder->ConnectDirect(PinOf(sourceFilter.Get(), PINDIR_OUTPUT).Get(),
                                           PinOf(decoder.Get(), PINDIR_INPUT).Get(), nullptr));
    ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, decoder.Get(), grabberFilter.Get()));
    ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, grabberFilter.Get(), sink.Get()));

    // A stop ends the stream: the second run decodes and times afresh.
    const size_t referenceFrames = DataOf(MediaPath("mp2.mp2.wav")).size() / 4;
    // The second run starts earlier than the first, so a clock or byte count left over from the
    // first run would show in its very first sample.
    for (REFERENCE_TIME first : {5 * kUnitsPerSecond, REFERENCE_TIME{0}}) {
        SCOPED_TRACE(first);
        recorder.times.clear();
        EXPECT_EQ(EC_COMPLETE, RunPushedSamples(graph, *source, CutAnywhere(Stream("mp2.mp2")), {first}));
        ASSERT_FALSE(recorder.times.empty());
        long bytes = 0;
        for (size_t i = 0; i < recorder.times.size(); ++i) {
            const auto& time = recorder.times[i];
            // Each start must equal the previous stop, so there are no gaps or overlaps, and the
            // first start is the time given to the first input sample.
            EXPECT_EQ(i == 0 ? first : recorder.times[i - 1].stop, time.start);
            bytes += time.bytes;
            // Computed from the running total, so rounding doesn't add up from sample to sample.
            // 4608 bytes are 1152 frames, which makes 240000 units or 24 ms after the first time.
            EXPECT_EQ(first + (bytes / 4) * kUnitsPerSecond / 48000, time.stop);
        }
        EXPECT_NEAR(static_cast<double>(referenceFrames), bytes / 4.0, 1152);
    }
    // The recorder lives on this function's stack, so the grabber is detached from it before the
    // function ends.
    grabber->SetCallback(nullptr, 0);
}

// Two kinds of damage: garbage inside a good stream, which the decoder must step over, and garbage
// alone, which must end in an error without any audio.
TEST_F(AudioDecoders, SkipDamagedDataWithoutSilenceAndReportAStreamWithoutAudio)
{
    // The seed is fixed, so the garbage is the same in every run and a failure can be repeated.
    std::mt19937 random(18);
    std::string garbage(30000, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random());

    // Garbage in the middle of a stream costs the frames it hits, and no
    // silence stands in for them (the codec's own start is the longest).
    std::string damaged = Stream("mp2.mp2");
    const size_t cleanFrames = DataOf(MediaPath("mp2.mp2.wav")).size() / 4;
    // Inserted, not written over, so every byte of the stream is still there and the loss is
    // limited to what the decoder misses around the insertion.
    damaged.insert(20000, garbage.substr(0, 3000));
    const CString output = folder / "damaged.wav";
    const CMediaType mp2 = MakeAudioType(MEDIASUBTYPE_MPEG1AudioPayload,
                                         MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000));
    EXPECT_EQ(EC_COMPLETE, Decode(CLSID_Qvm2MpegAudioCodec, Pushed{mp2, CutAnywhere(damaged)}, output));
    const std::string data = DataOf(output);
    const double frames = static_cast<double>(data.size() / 4);
    // At most one frame more than the clean decoding, so the garbage isn't turned into audio, and
    // at most four frames fewer, which is 4608 samples or 96 ms at 48 kHz.
    EXPECT_LE(frames, cleanFrames + 1152.0);
    EXPECT_GE(frames, cleanFrames - 4 * 1152.0);
    EXPECT_LE(LongestSilence(data), LongestSilence(DataOf(MediaPath("mp2.mp2.wav"))));

    // Nothing but garbage: no audio, and the stream ends with an error.
    struct GarbageCase
    {
        const char* name;
        const CLSID* decoder;
        CMediaType type;
    };
    // The types are ones the decoders accept, since Decode expects both connections to succeed;
    // the error can come from the data alone.
    const GarbageCase cases[] = {
        {"AC-3", &CLSID_Ac3Decoder, MakeAudioType(MEDIASUBTYPE_DOLBY_AC3, MakeWaveFormat(0x2000, 2, 48000, 24000))},
        {"DTS", &CLSID_PwDtsDecoder, MakeAudioType(BaseSubtype(0xFFAA), MakeWaveFormat(0x2001, 2, 48000, 96000))},
        {"ADTS AAC", &CLSID_PwAacDecoder, MakeAudioType(BaseSubtype(0x0AAC), MakeWaveFormat(0x0AAC, 2, 44100, 16000))},
        {"MPEG audio", &CLSID_Qvm2MpegAudioCodec, mp2},
    };
    for (const GarbageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CString garbled = folder / "garbage.wav";
        EXPECT_EQ(EC_ERRORABORT, Decode(*c.decoder, Pushed{c.type, CutAnywhere(garbage)}, garbled));
        EXPECT_TRUE(DataOf(garbled).empty());
        DeleteFileA(garbled);
    }
}

// The refusal has to come when the input pin is connected, before any data flows, so no samples
// are pushed here.
TEST_F(AudioDecoders, RefuseTypesTheyDoNotDecodeAtConnection)
{
    struct RefusedCase
    {
        const char* name;
        const CLSID* decoder;
        CMediaType type;
    };
    // The AAC entry has the wave format of the accepted cases and differs in its configuration:
    // the top five bits of 0xF8 give object type 31, where 0x12 would give 2.
    const RefusedCase cases[] = {
        {"MPEG audio to the AC-3 decoder", &CLSID_Ac3Decoder,
         MakeAudioType(MEDIASUBTYPE_MPEG2_AUDIO, MakeWaveFormat(WAVE_FORMAT_MPEG, 2, 48000, 24000))},
        {"AMR to the DTS decoder", &CLSID_PwDtsDecoder,
         MakeAudioType(BaseSubtype(0x003A), MakeWaveFormat(0x003A, 1, 8000, 1525))},
        {"8-bit DVD LPCM", &CLSID_PwLpcmDecoder, LpcmType(8)},
        {"DVD LPCM at 22.05 kHz", &CLSID_PwLpcmDecoder, LpcmType(16, 22050)},
        {"AAC of an object type without a decoder", &CLSID_PwAacDecoder,
         MakeAudioType(BaseSubtype(0x0AAC), MakeWaveFormat(0x0AAC, 2, 44100, 16000), {0xF8, 0x00})},
        {"video to the MPEG audio decoder", &CLSID_Qvm2MpegAudioCodec,
         MakeVideoInfoType(MEDIASUBTYPE_MPEG1Payload, 320, 240, 0, 400000)},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new graph for each case, so a refused connection leaves nothing behind for the next
        // one.
        DecoderGraph graph(*c.decoder, folder / "refused.wav");
        EXPECT_HRESULT_FAILED(graph.ConnectInput(c.type));
    }
}

// Decodes the 5.1 stream twice with different gains and compares the two levels with each other,
// so no reference file is needed.
TEST_F(AudioDecoders, Ac3DecoderMixesDownAndAppliesTheGainItIsConfiguredWith)
{
    const Pushed surround = {MakeAudioType(MEDIASUBTYPE_DOLBY_AC3, MakeWaveFormat(0x2000, 6, 48000, 48000)),
                             CutAnywhere(Stream("ac3-51.ac3"))};
    double levels[2] = {};
    for (double gainDb : {0.0, -6.0}) {
        SCOPED_TRACE(gainDb);
        const CString output = folder / "ac3.wav";
        {
            // The block ends the graph's life before the file is probed and deleted.
            DecoderGraph graph(CLSID_Ac3Decoder, output);
            ASSERT_EQ(S_OK, graph.ConnectInput(surround.type));
            // As the library sets it up: gain, compression and the downmix to stereo.
            ASSERT_EQ(S_OK, DSLibConfigureAc3Decoder(graph.decoder.Get()));
            ComPtr<IAc3DecoderControl> control;
            ASSERT_EQ(S_OK, graph.decoder.As(IID_IAc3DecoderControl, control));
            int downmix = 0;
            double gain = 0, compression = 0;
            ASSERT_EQ(S_OK, control->GetState(&downmix, &gain, &compression));
            // These are the values the library's setup must have left in the decoder: downmix on,
            // 6 dB of gain and compression at 1.
            EXPECT_EQ(1, downmix);
            EXPECT_EQ(6.0, gain);
            EXPECT_EQ(1.0, compression);
            EXPECT_EQ(E_INVALIDARG, control->SetLevel(100));
            // Replaces the library's 6 dB with the gain of this pass.
            ASSERT_EQ(S_OK, control->SetLevel(gainDb));
            ASSERT_EQ(S_OK, graph.ConnectOutput());
            EXPECT_EQ(EC_COMPLETE, graph.Run(surround.samples));
        }
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("2", probed["channels"]);
        EXPECT_NEAR(1000.0, audiocheck::SineFrequency(DataOf(output), {48000, 2, 16, 0}), 10.0);
        levels[gainDb == 0 ? 0 : 1] = audiocheck::RmsLevelDb(output);
        DeleteFileA(output);
    }
    // The second level must lie 6 dB below the first: if 0 dB measures -20, then -6 dB must
    // measure between -26.2 and -25.8.
    EXPECT_NEAR(levels[0] - 6.0, levels[1], 0.2);
}
