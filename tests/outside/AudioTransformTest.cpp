/*
 * Runs wave files through the audio transformer into a writer and checks that rate, channels and
 * width change while length, level and tone stay. Each TargetCase gives a source and a target
 * format, which reaches the filter in one of two ways: set on its control interface, or asked for
 * by the type of the output connection. A second test writes no output file and looks at the types
 * the output pin offers, before and after one is set.
 */
#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "IAudioTransformControl.h"
#include "PcmFormat.h"

#include <cmath>
#include <cstdlib>

using testsupport::PinOf;

namespace {

struct TargetCase
{
    const char* source;
    // Frequency in Hz of the sine in the source, which the output must keep within one per cent.
    double tone;
    PcmFormat target;
    // Offered through the control interface rather than asked by the writer's type.
    bool offered;
};

class AudioTransform : public testing::Test
{
protected:
    // source -> parser -> transformer -> writer, connected as the program
    // does, run to the end and finished.
    void Transform(const TargetCase& c, LPCSTR output)
    {
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.SetFile(output));
        ComPtr<IBaseFilter> transform;
        ASSERT_EQ(S_OK, writer.graph.AddFilterByClsid(CLSID_PwAudioTransform, transform.Put(), L"AudioTransformer"));
        ComPtr<IPin> parsed;
        ASSERT_HRESULT_SUCCEEDED(writer.AddWaveSource(testsupport::BuildMediaPath(c.source), parsed));
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->ConnectDirect(
            parsed.Get(), PinOf(transform.Get(), PINDIR_INPUT).Get(), nullptr));

        const CMediaType target = PcmMediaType(c.target);
        ComPtr<IPin> transformed = PinOf(transform.Get(), PINDIR_OUTPUT);
        if (c.offered) {
            ComPtr<IAudioTransformControl> control;
            ASSERT_HRESULT_SUCCEEDED(transform.As(IID_IAudioTransformControl, control));
            using SetType = HRESULT(STDMETHODCALLTYPE*)(IAudioTransformControl*, const AM_MEDIA_TYPE*);
            // Entry 4 of the method table, called by index to pin the interface's binary layout.
            // The type is set before the output is connected, since that connection names no type
            // and relies on what the filter offers.
            const auto slot4 = reinterpret_cast<SetType>((*reinterpret_cast<void***>(control.Get()))[4]);
            ASSERT_EQ(S_OK, slot4(control.Get(), &target));
            ASSERT_HRESULT_SUCCEEDED(writer.ConnectToWriter(transformed.Get()));
        } else {
            ASSERT_HRESULT_SUCCEEDED(writer.ConnectToWriter(transformed.Get(), &target));
        }
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(writer.graph.GraphBuilder()));
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }

    testsupport::TempFolder folder;
};

double Frames(LPCSTR path)
{
    // Missing values read as empty strings and atof makes them 0, so a failed probe gives 0
    // frames.
    auto probed = audiocheck::Probe(path);
    return std::atof(probed["duration"].c_str()) * std::atof(probed["sample_rate"].c_str());
}

}  // namespace

TEST_F(AudioTransform, ConvertsRateChannelsAndWidthKeepingTheTone)
{
    static const TargetCase kCases[] = {
        {"writer\\pcm16-stereo-44100.wav", 1000, {48000, 1, 16, 0}, false},
        {"writer\\pcm16-stereo-44100.wav", 1000, {22050, 2, 8, 0}, true},
        {"writer\\pcm24-6ch-48000.wav", 1000, {44100, 2, 16, 0}, false},
        {"writer\\pcm8-mono-8000.wav", 440, {44100, 2, 16, 0}, false},
        {"writer\\pcm32-stereo-96000.wav", 3000, {44100, 2, 24, 0}, true},
    };
    for (const TargetCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.target.sampleRate << " Hz, " << c.target.channels
                                        << " channels, " << c.target.bitsPerSample << " bits");
        const CString source = testsupport::BuildMediaPath(c.source);
        const CString output = folder / "transformed.wav";
        Transform(c, output);
        ASSERT_TRUE(testsupport::FileExistsAt(output));

        auto probed = audiocheck::Probe(output);
        EXPECT_EQ(std::to_string(c.target.sampleRate), probed["sample_rate"]);
        EXPECT_EQ(std::to_string(c.target.channels), probed["channels"]);
        EXPECT_EQ(std::to_string(c.target.bitsPerSample), probed["bits_per_sample"]);
        // As long as the source, within one frame of the output.
        const auto sourceProbe = audiocheck::Probe(source);
        // A source of 2 seconds converted to 22050 Hz should hold 44100 frames. at() throws when
        // ffprobe gave no duration for the source.
        const double expectedFrames = std::atof(sourceProbe.at("duration").c_str()) * c.target.sampleRate;
        EXPECT_NEAR(expectedFrames, Frames(output), 1.0);
        EXPECT_NEAR(audiocheck::RmsLevelDb(source), audiocheck::RmsLevelDb(output), 0.2);
        const std::string data = audiocheck::RiffChunk(testsupport::ReadFileBytes(output), "data");
        // Samples passed on without a change of rate show up here: 44100 Hz data labelled 48000 Hz
        // would turn 1000 Hz into 1088 Hz.
        EXPECT_NEAR(c.tone, audiocheck::SineFrequency(data, c.target), c.tone * 0.01);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
        // The next case writes to the same name and checks that the file exists.
        DeleteFileA(output);
    }
}

TEST_F(AudioTransform, OffersTheTypeItWasGivenOrTheInputAtSixteenBits)
{
    CDSLibGraph graph;
    ComPtr<IBaseFilter> transform;
    ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_PwAudioTransform, transform.Put(), L"AudioTransformer"));
    ComPtr<IAudioTransformControl> control;
    ASSERT_HRESULT_SUCCEEDED(transform.As(IID_IAudioTransformControl, control));
    AM_MEDIA_TYPE given = {};
    // No type has been set yet, which is S_FALSE rather than an error.
    EXPECT_EQ(S_FALSE, control->GetOutputType(&given));

    const CString source = folder / "source.wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(
        source, testsupport::ReadFileBytes(testsupport::BuildMediaPath("writer\\pcm24-6ch-48000.wav"))));
    ComPtr<IBaseFilter> file = testsupport::AddFileSource(graph.GraphBuilder(), source);
    ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(graph.GraphBuilder(), testsupport::kClsidWaveParser,
                                                              L"Parser");
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.GraphBuilder(), file.Get(), parser.Get()));
    // The input is connected before the first offer is read, because the default offer takes its
    // rate and channels from it.
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.GraphBuilder(), parser.Get(), transform.Get()));

    // Reads the first type from a new enumerator on each call, so a type set in between is seen.
    // The enumerator hands over both the structure and its format block, so DeleteMediaType frees
    // them once the format is read.
    auto firstOffer = [&](PcmFormat& format) {
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        if (FAILED(PinOf(transform.Get(), PINDIR_OUTPUT)->EnumMediaTypes(types.Put())) ||
            types->Next(1, &type, nullptr) != S_OK)
            return false;
        const bool pcm = PcmFormatOf(*type, format);
        DeleteMediaType(type);
        return pcm;
    };
    PcmFormat offered;
    ASSERT_TRUE(firstOffer(offered));
    // The mask is taken from the offer itself and so is not tested. The parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((PcmFormat{48000, 6, 16, offered.channelMask}), offered);

    const PcmFormat wanted = {32000, 1, 8, 0};
    const CMediaType wantedType = PcmMediaType(wanted);
    EXPECT_EQ(S_OK, control->SetOutputType(&wantedType));
    ASSERT_TRUE(firstOffer(offered));
    EXPECT_EQ(wanted, offered);
    ASSERT_EQ(S_OK, control->GetOutputType(&given));
    PcmFormat read;
    EXPECT_TRUE(PcmFormatOf(given, read));
    EXPECT_EQ(wanted, read);
    // Only the format block is freed, as the structure is a local variable.
    FreeMediaType(given);

    CMediaType video;
    video.majortype = MEDIATYPE_Video;
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, control->SetOutputType(&video));
}
