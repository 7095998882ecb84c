/*
 * Feeds AAC access units or LAME's MP3 through a mux writer filter and probes the resulting file.
 * The fixture cuts an ADTS file into units and builds their media type; a MuxGraph then connects a
 * source to the writer and runs it. The output takes its final name only once the writer is
 * released, so the tests close the graph's scope before they look for the file. A run stopped
 * before the end of the stream must leave nothing behind.
 */
#include "AdtsAccessUnits.h"
#include "AudioFileChecks.h"
#include "TestPushSource.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibGraph.h"
#include "FfmpegMuxWriter.h"
#include "ILameWrapperConfig.h"
#include "StandInTypes.h"

#include <cstdlib>
#include <string>
#include <vector>

using testsupport::PinOf;

namespace {

// {5A0F3C1E-7B2D-4E61-9C8A-2D4B6E8F1A37}
const GUID CLSID_TestMuxWriter = {0x5a0f3c1e, 0x7b2d, 0x4e61, {0x9c, 0x8a, 0x2d, 0x4b, 0x6e, 0x8f, 0x1a, 0x37}};

// Gives the shared writer base a single input pin and a container named by the test. It is created
// with new, so its class id needs no registration.
class CTestMuxWriter : public CFfmpegMuxWriter
{
public:
    explicit CTestMuxWriter(const char* format)
        : CFfmpegMuxWriter(L"Test Mux Writer", nullptr, CLSID_TestMuxWriter, {L"Input"}, format)
    {
    }
};

// A test writer of the format in a graph of its own, writing to the output.
struct MuxGraph
{
    MuxGraph(const char* format, LPCSTR output)
    {
        auto* created = new CTestMuxWriter(format);
        writer = ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(created));
        EXPECT_EQ(S_OK, graph.GraphBuilder()->AddFilter(writer.Get(), L"Writer"));
        ComPtr<IFileSinkFilter> sink;
        EXPECT_EQ(S_OK, writer.As(IID_IFileSinkFilter, sink));
        wchar_t wide[MAX_PATH];
        // The length of -1 converts up to and including the terminating null, so the path with its
        // null must fit into MAX_PATH characters.
        MultiByteToWideChar(CP_ACP, 0, output, -1, wide, MAX_PATH);
        EXPECT_EQ(S_OK, sink->SetFileName(wide, nullptr));
    }

    HRESULT ConnectToWriter(IBaseFilter* upstream)
    {
        return graph.GraphBuilder()->ConnectDirect(PinOf(upstream, PINDIR_OUTPUT).Get(),
                                                   PinOf(writer.Get(), PINDIR_INPUT).Get(), nullptr);
    }

    HRESULT ConnectPushSource(const AM_MEDIA_TYPE& type)
    {
        ComPtr<IBaseFilter> filter = MakeTestPushSource(type, &source);
        const HRESULT hr = graph.GraphBuilder()->AddFilter(filter.Get(), L"Push Source");
        return FAILED(hr) ? hr : ConnectToWriter(filter.Get());
    }

    // Runs without a clock and hands over the units, each at its frame's time;
    // with the end of the stream, the event that ended the stream.
    long Run(const std::vector<std::string>& units, DWORD sampleRate, bool toTheEnd)
    {
        ComPtr<IMediaFilter> filter;
        HRESULT hr = graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid());
        if (SUCCEEDED(hr))
            hr = filter->SetSyncSource(nullptr);
        if (SUCCEEDED(hr))
            hr = graph.MediaControl()->Run();
        // A unit lasts 1024 frames, in steps of 100 ns: at 44100 Hz unit 1 starts at 232199 and
        // unit 10 at 2321995. The cast comes first because the product exceeds 32 bits already at
        // unit 1, and dividing last keeps rounding errors from adding up.
        for (size_t i = 0; SUCCEEDED(hr) && i < units.size(); ++i)
            hr = source->Deliver(units[i], -1, static_cast<REFERENCE_TIME>(i) * 1024 * 10000000 / sampleRate);
        long code = hr;
        if (SUCCEEDED(hr) && toTheEnd) {
            hr = source->DeliverEndOfStream();
            code = hr;
            // A wait that fails, as after 30 seconds without an event, is reported as E_ABORT and
            // so cannot pass for a completed run.
            if (SUCCEEDED(hr) && FAILED(graph.MediaEvent()->WaitForCompletion(30000, &code)))
                code = E_ABORT;
        }
        // Reached on every path, so a failed delivery does not leave the graph running.
        graph.MediaControl()->Stop();
        return code;
    }

    CDSLibGraph graph;
    ComPtr<IBaseFilter> writer;
    // Null until ConnectPushSource has been called, which must come before Run; the graph keeps
    // the filter alive.
    CTestPushSource* source = nullptr;
};

class FfmpegMuxWriter : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string adts = testsupport::ReadFileBytes(sourcePath);
        std::vector<BYTE> config;
        units = AdtsAccessUnits(adts, config);
        // A fatal failure in SetUp skips the test body, so no test runs on an empty list.
        ASSERT_FALSE(units.empty());
        // The units no longer have ADTS headers, so the decoder's configuration has to travel in
        // the media type. Rate and channels are fixed here and must match the source file.
        type = MakeAudioType(BaseSubtype(0x00FF), MakeWaveFormat(0x00FF, 2, 44100, 16000), config);
    }

    const CString sourcePath = testsupport::BuildMediaPath("decoders\\aac.adts");
    testsupport::TempFolder folder;
    std::vector<std::string> units;
    CMediaType type;
};

}  // namespace

TEST_F(FfmpegMuxWriter, WritesAacAccessUnitsIntoTheContainerOnlyWhenComplete)
{
    static const struct
    {
        const char* format;
        const char* file;
        // ADTS has no index: ffprobe estimates both durations alike.
        bool estimated;
    } kCases[] = {{"mp4", "out.m4a", false}, {"adts", "out.aac", true}};
    // One AAC frame, about 23.2 ms, serves both to compute the duration and as its tolerance: 100
    // units should last 2.322 seconds.
    const double frameSeconds = 1024.0 / 44100;
    const double sourceEstimate = std::atof(audiocheck::Probe(sourcePath)["duration"].c_str());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.format);
        const CString output = folder / c.file;
        {
            MuxGraph graph(c.format, output);
            ASSERT_EQ(S_OK, graph.ConnectPushSource(type));
            EXPECT_EQ(EC_COMPLETE, graph.Run(units, 44100, true));
            EXPECT_FALSE(testsupport::FileExistsAt(output)) << "complete only when the writer lets go";
        }
        // The scope above has released the writer, so the temporary name must be gone and the
        // final one in place.
        EXPECT_FALSE(testsupport::FileExistsAt(output + ".part"));
        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("aac", probed["codec_name"]);
        EXPECT_EQ("44100", probed["sample_rate"]);
        EXPECT_EQ("2", probed["channels"]);
        EXPECT_NEAR(c.estimated ? sourceEstimate : units.size() * frameSeconds, std::atof(probed["duration"].c_str()),
                    frameSeconds);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
    }
}

TEST_F(FfmpegMuxWriter, StoppedBeforeTheEndLeavesNoFile)
{
    const CString output = folder / "out.m4a";
    {
        MuxGraph graph("mp4", output);
        ASSERT_EQ(S_OK, graph.ConnectPushSource(type));
        // Ten units are about 0.23 seconds of sound, and the source must have at least that many.
        // No end of stream is sent, so the writer has data but never a complete file.
        EXPECT_EQ(S_OK, graph.Run({units.begin(), units.begin() + 10}, 44100, false));
    }
    EXPECT_FALSE(testsupport::FileExistsAt(output));
    EXPECT_FALSE(testsupport::FileExistsAt(output + ".part"));
}

TEST_F(FfmpegMuxWriter, WritesTheLameEncodersMp3IntoMp4)
{
    const CString source = testsupport::BuildMediaPath("sine440.wav");
    const CString output = folder / "out.mp4";
    {
        MuxGraph graph("mp4", output);
        IGraphBuilder* builder = graph.graph.GraphBuilder();
        ComPtr<IBaseFilter> encoder;
        ASSERT_EQ(S_OK, graph.graph.AddFilterByClsid(CLSID_LameMp3Encoder, encoder.Put(), L"PW MP3 Encoder"));
        ComPtr<IBaseFilter> file = testsupport::AddFileSource(builder, source);
        ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, file.Get(), parser.Get()));
        // The parser offers its output pin only after its input has been connected, so the file
        // must be joined to it first.
        ASSERT_EQ(S_OK, testsupport::ConnectFirstPins(builder, parser.Get(), encoder.Get()));
        ASSERT_EQ(S_OK, graph.ConnectToWriter(encoder.Get()));
        // An ASSERT, since probing the output means nothing unless the run was completed.
        ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(builder, 30000));
    }
    auto probed = audiocheck::Probe(output);
    EXPECT_EQ("mp3", probed["codec_name"]);
    EXPECT_EQ("44100", probed["sample_rate"]);
    EXPECT_EQ("2", probed["channels"]);
    // The frames carry LAME's delay of 576 samples and the padding of the last frames.
    const double reported = std::atof(probed["duration"].c_str());
    EXPECT_LE(2.0, reported);
    // The upper bound allows the delay and two padding frames: 2880 samples, or about 0.065
    // seconds over the 2 seconds of sound.
    EXPECT_GE(2.0 + (576.0 + 2 * 1152.0) / 44100, reported);
    EXPECT_TRUE(audiocheck::DecodesCleanly(output));
}
