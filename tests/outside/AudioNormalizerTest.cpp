/*
 * Runs wave files through the audio normaliser in a DirectShow graph that ends in a file writer,
 * then compares the written file with its source. Normalize does the whole run for a level in per
 * cent; the tests afterwards read both files, either as RMS levels from sox or sample by sample.
 * The last test runs no stream: it calls the level setter by its place in the interface's method
 * table and reads the level back.
 */
#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "IAudioNormalizer.h"
#include "PcmFormat.h"

#include <cmath>

using testsupport::PinOf;

namespace {

// Normalize returns void because the ASSERT macros need it; a failed one ends only that call, not
// the test.
class AudioNormalizer : public testing::Test
{
protected:
    // source -> parser -> normaliser at the level -> writer, connected as the
    // program does (the normaliser's input without a type, its output with
    // the type the next filter is to take), run to the end and finished.
    void Normalize(LPCSTR source, LONG level, WORD outputBits, LPCSTR output)
    {
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.SetFile(output));
        ComPtr<IBaseFilter> normalizer;
        ASSERT_EQ(S_OK, writer.graph.AddFilterByClsid(CLSID_PwAudioNormalizer, normalizer.Put(), L"Audio Normalizer"));
        ComPtr<IAudioNormalizer> control;
        ASSERT_HRESULT_SUCCEEDED(normalizer.As(IID_IAudioNormalizer, control));
        ASSERT_EQ(S_OK, control->SetVolumeLevel(level));

        ComPtr<IPin> parsed;
        ASSERT_HRESULT_SUCCEEDED(writer.AddWaveSource(source, parsed));
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->ConnectDirect(
            parsed.Get(), PinOf(normalizer.Get(), PINDIR_INPUT).Get(), nullptr));
        AM_MEDIA_TYPE sourceType = {};
        ASSERT_HRESULT_SUCCEEDED(parsed->ConnectionMediaType(&sourceType));
        PcmFormat format;
        const bool pcm = PcmFormatOf(sourceType, format);
        // The type is a copy whose format block belongs to the caller, so it is freed before the
        // assertion can return.
        FreeMediaType(sourceType);
        ASSERT_TRUE(pcm);
        // Rate and channel count stay the source's; only the width and the mask are replaced.
        format.bitsPerSample = outputBits;
        format.channelMask = 0;
        const CMediaType outputType = PcmMediaType(format);
        ASSERT_HRESULT_SUCCEEDED(writer.ConnectToWriter(PinOf(normalizer.Get(), PINDIR_OUTPUT).Get(), &outputType));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(writer.graph.GraphBuilder()));
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }

    testsupport::TempFolder folder;
};

std::vector<int16_t> Samples16(const std::string& data)
{
    std::vector<int16_t> samples(data.size() / 2);
    std::memcpy(samples.data(), data.data(), samples.size() * 2);
    return samples;
}

}  // namespace

TEST_F(AudioNormalizer, ChangesTheLevelByTheAskedDecibels)
{
    static const struct
    {
        const char* source;
        LONG level;
        WORD outputBits;
    } kCases[] = {
        {"writer\\pcm16-stereo-44100.wav", 50, 16},
        {"writer\\pcm16-stereo-44100.wav", 150, 16},
        {"writer\\pcm24-6ch-48000.wav", 50, 24},
        // The 24-bit source handed on as 16-bit, as the program asks for it.
        {"writer\\pcm24-6ch-48000.wav", 170, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " at " << c.level << "%");
        const CString source = testsupport::BuildMediaPath(c.source);
        const CString output = folder / "normalized.wav";
        Normalize(source, c.level, c.outputBits, output);
        // Per cent of amplitude to decibels: 50 gives -6.02 dB, 150 gives 3.52 dB.
        const double expected = 20 * std::log10(c.level / 100.0);
        // The difference of the two levels leaves out how loud the source is; a NaN from a failed
        // sox run fails the comparison.
        EXPECT_NEAR(expected, audiocheck::RmsLevelDb(output) - audiocheck::RmsLevelDb(source), 0.05);
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ(std::to_string(c.outputBits), probed["bits_per_sample"]);
        EXPECT_EQ(audiocheck::Probe(source)["duration"], probed["duration"]);
        // The cases share one file name, so a leftover must not pass for the next case's output.
        DeleteFileA(output);
    }
}

TEST_F(AudioNormalizer, HoldsLoudSamplesAtFullScaleAndLeavesLevelHundredAlone)
{
    const CString source = testsupport::BuildMediaPath("writer\\pcm16-stereo-44100.wav");
    const std::vector<int16_t> original = Samples16(audiocheck::RiffChunk(testsupport::ReadFileBytes(source), "data"));
    // Two empty vectors would compare equal below.
    ASSERT_FALSE(original.empty());

    const CString same = folder / "same.wav";
    Normalize(source, 100, 16, same);
    EXPECT_EQ(original, Samples16(audiocheck::RiffChunk(testsupport::ReadFileBytes(same), "data")));

    // Four times a half-scale sine: clipped, never wrapped round.
    const CString loud = folder / "loud.wav";
    Normalize(source, 400, 16, loud);
    const std::vector<int16_t> clipped = Samples16(audiocheck::RiffChunk(testsupport::ReadFileBytes(loud), "data"));
    ASSERT_EQ(original.size(), clipped.size());
    for (size_t i = 0; i < original.size(); ++i) {
        // In long the product cannot overflow: 10000 becomes 40000, held at 32767, and -10000 is
        // held at -32768.
        const long expected = std::max(-32768L, std::min(32767L, original[i] * 4L));
        ASSERT_EQ(expected, clipped[i]) << "sample " << i;
    }
}

TEST_F(AudioNormalizer, TakesItsLevelAtSlotFour)
{
    ComPtr<IBaseFilter> normalizer;
    CDSLibGraph graph;
    ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_PwAudioNormalizer, normalizer.Put(), L"Audio Normalizer"));
    ComPtr<IAudioNormalizer> control;
    ASSERT_HRESULT_SUCCEEDED(normalizer.As(IID_IAudioNormalizer, control));
    using SetLevel = HRESULT(STDMETHODCALLTYPE*)(IAudioNormalizer*, LONG);
    // Entries 0 to 2 are IUnknown's, so entry 4 is the second method after them. Calling by index,
    // with the object passed by hand, pins the binary layout: calls by name would not notice a new
    // order of the methods.
    const auto slot4 = reinterpret_cast<SetLevel>((*reinterpret_cast<void***>(control.Get()))[4]);
    static const struct
    {
        LONG level;
        HRESULT result;
        // The level read back after the call; the refused 501 and -1 leave the 500 set before
        // them, so the order of the rows matters.
        LONG kept;
    } kLevels[] = {{250, S_OK, 250}, {0, S_OK, 0}, {500, S_OK, 500}, {501, E_INVALIDARG, 500}, {-1, E_INVALIDARG, 500}};
    for (const auto& l : kLevels) {
        EXPECT_EQ(l.result, slot4(control.Get(), l.level)) << l.level;
        // Not a level the setter accepts, so a getter that writes nothing is noticed.
        LONG level = -1;
        EXPECT_EQ(S_OK, control->GetVolumeLevel(&level));
        EXPECT_EQ(l.kept, level);
    }
}
