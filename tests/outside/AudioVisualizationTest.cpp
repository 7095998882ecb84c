// "PW Visualization" behind Wine's WAVE parser: pictures at 25 a second that
// follow the loudness of the sound, the sound passed on untouched, and
// seeking through its outputs that reaches the parser.
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "CollectingSink.h"
#include "DemuxTestGraph.h"

#include "DSLibGraph.h"
#include "IDvdPlusControls2.h"
#include "OutsideFilterClsids.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr unsigned kRate = 44100;
// In units of 100 nanoseconds: 40 milliseconds, the time of 1764 frames of sound at kRate.
constexpr LONGLONG kPictureTime = 400000;
constexpr LONG kWidth = 320;
constexpr LONG kHeight = 240;
constexpr double kPi = 3.14159265358979323846;

// A 16-bit stereo wave file of a 1 kHz sine (silence at amplitude 0).
std::string SineWave(double amplitude, unsigned frames)
{
    std::string data;
    for (unsigned frame = 0; frame < frames; ++frame) {
        // An amplitude up to 1 keeps the value within 16 bits; 0.5 peaks near 16383.
        const auto value = static_cast<int16_t>(
            std::lround(amplitude * 32767 * std::sin(frame * 2 * kPi * 1000 / kRate)));
        for (int channel = 0; channel < 2; ++channel)
            data.append(reinterpret_cast<const char*>(&value), 2);
    }
    // The byte rate is 44100 * 4 = 176400. The last field, cbSize, is not written below: a PCM
    // format chunk is the 16 bytes before it.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, kRate, kRate * 4, 4, 16, 0};
    const auto size32 = [](size_t size) {
        const auto value = static_cast<uint32_t>(size);
        return std::string(reinterpret_cast<const char*>(&value), 4);
    };
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. Two seconds are 352800 bytes of data, so the field holds 352836. The
    // header comes to 44 bytes, which the test of the passed sound skips.
    return "RIFF" + size32(36 + data.size()) + "WAVEfmt " + size32(16) +
           std::string(reinterpret_cast<const char*>(&format), 16) + "data" + size32(data.size()) + data;
}

// The pixels that are not the picture's most common colour, its background.
size_t DrawnPixels(const std::string& picture)
{
    // Counts each pixel value and takes the largest count for the background, so the result holds
    // only while no drawn colour covers more than it. A picture of 76800 pixels with 320 off the
    // background gives 320; a plain one gives 0.
    std::map<uint32_t, size_t> counts;
    for (size_t at = 0; at + 4 <= picture.size(); at += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, picture.data() + at, 4);
        ++counts[pixel];
    }
    size_t background = 0;
    for (const auto& [pixel, count] : counts)
        background = std::max(background, count);
    return picture.size() / 4 - background;
}

// The constructor builds the graph from the file to the sinks but cannot use ASSERT macros, so it
// records success in connected, which a test has to check before it uses the sinks. Output 0 of
// the visualisation carries the pictures and output 1 the sound. Members are destroyed in reverse
// order, so the filter pointers are released before the graph goes.
struct VisualizationGraph
{
    // The wave file behind the parser and the visualisation, a sink on each output.
    explicit VisualizationGraph(LPCSTR path)
    {
        IGraphBuilder* builder = graph.GraphBuilder();
        reader = testsupport::AddFileSource(builder, path);
        parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        // The chain stops at the first failure. The parser is connected to the reader first, as it
        // needs the file's format before it can offer an output.
        connected = reader && parser && SUCCEEDED(testsupport::ConnectFirstPins(builder, reader.Get(), parser.Get())) &&
                    SUCCEEDED(
                        graph.AddFilterByClsid(CLSID_PwAudioVisualization, visualization.Put(), L"Visualization")) &&
                    SUCCEEDED(builder->ConnectDirect(testsupport::PinOf(parser.Get(), PINDIR_OUTPUT).Get(),
                                                     testsupport::PinOf(visualization.Get(), PINDIR_INPUT).Get(),
                                                     nullptr)) &&
                    Collect(0, MEDIATYPE_Video, &pictures) && Collect(1, MEDIATYPE_Audio, &sound);
    }

    bool Collect(int output, const GUID& major, CCollectingSink** sink)
    {
        // The local pointer is let go at the end; the graph's own reference then keeps the sink
        // alive, and with it the plain pointer given back.
        ComPtr<IBaseFilter> filter = MakeCollectingSink(sink, true, major);
        return SUCCEEDED(graph.GraphBuilder()->AddFilter(filter.Get(), L"Sink")) &&
               SUCCEEDED(graph.GraphBuilder()->ConnectDirect(
                   testsupport::PinOf(visualization.Get(), PINDIR_OUTPUT, output).Get(),
                   testsupport::PinOf(filter.Get(), PINDIR_INPUT).Get(), nullptr));
    }

    std::string Picture(size_t index) const
    {
        // The sink's bytes hold the pictures end to end, 320 * 240 * 4 = 307200 bytes each, so
        // picture 5 starts at byte 1536000. substr throws when the index lies past the data.
        return pictures->Bytes().substr(index * kWidth * kHeight * 4, kWidth * kHeight * 4);
    }

    CDSLibGraph graph;
    ComPtr<IBaseFilter> reader;
    ComPtr<IBaseFilter> parser;
    ComPtr<IBaseFilter> visualization;
    CCollectingSink* pictures = nullptr;
    CCollectingSink* sound = nullptr;
    bool connected = false;
};

class AudioVisualization : public testing::Test
{
protected:
    CString WriteWave(LPCSTR name, double amplitude, unsigned frames = 2 * kRate)
    {
        const CString path = folder / name;
        EXPECT_TRUE(testsupport::WriteFileBytes(path, SineWave(amplitude, frames)));
        return path;
    }

    testsupport::TempFolder folder;
};

TEST_F(AudioVisualization, PicturesComeAt25ASecondAndTheSoundPassesUnchanged)
{
    const CString path = WriteWave("tone.wav", 0.5);
    VisualizationGraph run(path);
    ASSERT_TRUE(run.connected);

    AM_MEDIA_TYPE type = {};
    ASSERT_HRESULT_SUCCEEDED(testsupport::PinOf(run.visualization.Get(), PINDIR_OUTPUT, 0)->ConnectionMediaType(&type));
    EXPECT_EQ(MEDIASUBTYPE_RGB32, type.subtype);
    // pbFormat may be read as a VIDEOINFOHEADER only with this format type.
    ASSERT_EQ(FORMAT_VideoInfo, type.formattype);
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    EXPECT_EQ(kPictureTime, info->AvgTimePerFrame) << "25 frames a second";
    EXPECT_EQ(kWidth, info->bmiHeader.biWidth);
    EXPECT_EQ(kHeight, info->bmiHeader.biHeight);
    FreeMediaType(type);

    ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(run.graph.GraphBuilder(), 30000));
    const std::vector<CollectedSample> pictures = run.pictures->Samples();
    // 88200 frames of sound at 1764 a picture.
    ASSERT_EQ(50u, pictures.size()) << "two seconds";
    for (size_t index = 0; index < pictures.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(static_cast<size_t>(kWidth * kHeight * 4), pictures[index].size);
        ASSERT_TRUE(pictures[index].timed);
        // Each picture ends where the next begins: picture 3 runs from 1200000 to 1600000.
        EXPECT_EQ(static_cast<LONGLONG>(index) * kPictureTime, pictures[index].start);
        EXPECT_EQ(static_cast<LONGLONG>(index + 1) * kPictureTime, pictures[index].stop);
    }

    // The parser's own samples, straight into a sink.
    CDSLibGraph direct;
    CCollectingSink* reference = nullptr;
    ComPtr<IBaseFilter> sink = MakeCollectingSink(&reference);
    testsupport::WaveGraph wave = testsupport::BuildWaveGraph(path, sink.Get(), direct.GraphBuilder());
    ASSERT_TRUE(wave.parser);
    ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(direct.GraphBuilder(), 30000));
    // Compared inside EXPECT_TRUE so that a failure prints the size and not hundreds of thousands
    // of bytes.
    EXPECT_TRUE(run.sound->Bytes() == reference->Bytes()) << run.sound->Bytes().size() << " bytes";
    EXPECT_TRUE(testsupport::ReadFileBytes(path).substr(44) == run.sound->Bytes()) << "the wave file's data";
    const std::vector<CollectedSample> passed = run.sound->Samples();
    const std::vector<CollectedSample> parsed = reference->Samples();
    // Not only the bytes but also how they are cut into samples and timed must match the parser's.
    ASSERT_EQ(parsed.size(), passed.size());
    for (size_t index = 0; index < parsed.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(parsed[index].size, passed[index].size);
        EXPECT_EQ(parsed[index].timed, passed[index].timed);
        EXPECT_EQ(parsed[index].start, passed[index].start);
        EXPECT_EQ(parsed[index].stop, passed[index].stop);
    }
}

TEST_F(AudioVisualization, ALouderSoundDrawsMore)
{
    struct Case
    {
        LPCSTR name;
        double amplitude;
    };
    // In rising loudness, as the comparisons below go by index.
    const Case cases[] = {{"silence.wav", 0.0}, {"quiet.wav", 0.1}, {"loud.wav", 0.8}};
    std::vector<std::string> pictures;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VisualizationGraph run(WriteWave(test.name, test.amplitude, kRate / 2));
        ASSERT_TRUE(run.connected);
        ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(run.graph.GraphBuilder(), 30000));
        // 22050 frames fill 12.5 pictures, so sound covers only half of the thirteenth.
        ASSERT_EQ(13u, run.pictures->Samples().size()) << "half a second: the last picture shows the rest";
        // Picture 5 begins at 200 milliseconds, well away from both ends of the sound.
        pictures.push_back(run.Picture(5));
    }
    EXPECT_GT(DrawnPixels(pictures[0]), 0u) << "silence still draws its flat line";
    EXPECT_LT(DrawnPixels(pictures[0]), DrawnPixels(pictures[1]));
    // The loud sine has eight times the amplitude, but is only asked to draw more than twice the
    // pixels.
    EXPECT_LT(DrawnPixels(pictures[1]) * 2, DrawnPixels(pictures[2]));
    EXPECT_NE(pictures[0], pictures[2]);
}

TEST_F(AudioVisualization, SeekingThroughEitherOutputMovesTheParser)
{
    VisualizationGraph run(WriteWave("tone.wav", 0.5));
    ASSERT_TRUE(run.connected);
    ComPtr<IMediaSeeking> parser;
    // The parser's own interface is asked for the position, so that a seek the visualisation
    // merely remembered would be noticed.
    ASSERT_HRESULT_SUCCEEDED(
        testsupport::PinOf(run.parser.Get(), PINDIR_OUTPUT)->QueryInterface(IID_IMediaSeeking, parser.PutVoid()));
    for (int output : {0, 1}) {
        SCOPED_TRACE(output);
        ComPtr<IMediaSeeking> seeking;
        ASSERT_HRESULT_SUCCEEDED(testsupport::PinOf(run.visualization.Get(), PINDIR_OUTPUT, output)
                                     ->QueryInterface(IID_IMediaSeeking, seeking.PutVoid()));
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
        EXPECT_EQ(20000000, duration);
        // Half a second through the pictures' output, then one second through the sound's; the
        // later seek holds for the run below.
        LONGLONG start = 5000000 * (output + 1);
        ASSERT_EQ(S_OK,
                  seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
        LONGLONG current = -1, stop = -1;
        ASSERT_EQ(S_OK, parser->GetPositions(&current, &stop));
        EXPECT_EQ(start, current);
    }
    ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(run.graph.GraphBuilder(), 30000));
    // The run starts at one second of two. One picture more or less is accepted, but the sound
    // must be 176400 bytes exactly.
    EXPECT_NEAR(25u, run.pictures->Samples().size(), 1u) << "the second second only";
    EXPECT_EQ(kRate * 4u, run.sound->Bytes().size());
}

TEST_F(AudioVisualization, ShowsTheCdTrackThatAReconnectedParserReads)
{
    // A CD holds 75 sectors a second of 2352 bytes each, which is 176400 bytes or one second at
    // 44100 Hz, 16-bit stereo. The checks below expect the first track to be filled with bytes of
    // value 1 and the second with 2, so the sound tells which track was read.
    WriteCd(folder.Path(), {75, 150});  // one and two seconds
    CDSLibGraph graph;
    IGraphBuilder* builder = graph.GraphBuilder();
    ComPtr<IBaseFilter> cd;
    ASSERT_HRESULT_SUCCEEDED(graph.AddFilterByClsid(CLSID_PwCdAudioSource, cd.Put(), L"PW CD Audio Source"));
    ComPtr<IFileSourceFilter> file;
    ASSERT_HRESULT_SUCCEEDED(cd.As(IID_IFileSourceFilter, file));
    const CString track = folder / "Track01.cda";
    wchar_t path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, track, -1, path, MAX_PATH);
    ASSERT_HRESULT_SUCCEEDED(file->Load(path, nullptr));
    ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser,
                                                              L"MS Wave parser");
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, cd.Get(), parser.Get()));
    ComPtr<IBaseFilter> visualization;
    ASSERT_HRESULT_SUCCEEDED(
        graph.AddFilterByClsid(CLSID_PwAudioVisualization, visualization.Put(), L"PW Visualization"));
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, parser.Get(), visualization.Get()));
    CCollectingSink* sinks[2] = {};
    for (int output = 0; output < 2; ++output) {
        ComPtr<IBaseFilter> sink = MakeCollectingSink(&sinks[output], true, output ? MEDIATYPE_Audio : MEDIATYPE_Video);
        ASSERT_HRESULT_SUCCEEDED(builder->AddFilter(sink.Get(), L"Sink"));
        ASSERT_HRESULT_SUCCEEDED(
            builder->ConnectDirect(testsupport::PinOf(visualization.Get(), PINDIR_OUTPUT, output).Get(),
                                   testsupport::PinOf(sink.Get(), PINDIR_INPUT).Get(), nullptr));
    }
    ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(builder, 30000));
    EXPECT_EQ(25u, sinks[0]->Samples().size());
    EXPECT_TRUE(sinks[1]->Bytes() == std::string(75 * 2352, '\1'));

    // Another track, then the parser out of the graph and back, connected anew.
    ComPtr<IDvdPlusControls2> controls;
    ASSERT_HRESULT_SUCCEEDED(cd.As(IID_IDvdPlusControls2, controls));
    ASSERT_EQ(S_OK, controls->SelectChapter(0, 1));
    // Removing the parser breaks its connections on both sides, while the local pointer keeps it
    // alive to be added again. The visualisation stays connected to its sinks.
    ASSERT_HRESULT_SUCCEEDED(builder->RemoveFilter(parser.Get()));
    ASSERT_HRESULT_SUCCEEDED(builder->AddFilter(parser.Get(), L"MS Wave parser"));
    // Connected from the CD source on, so that the parser reads the new track's header before it
    // is joined to the visualisation.
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, cd.Get(), parser.Get()));
    ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(builder, parser.Get(), visualization.Get()));
    // Without this the counts below would include the first run's samples.
    for (CCollectingSink* sink : sinks)
        sink->Clear();
    ASSERT_EQ(EC_COMPLETE, testsupport::RunToCompletion(builder, 30000));
    // 150 sectors are two seconds, so 50 pictures; a length kept from the first track would give
    // 25.
    EXPECT_EQ(50u, sinks[0]->Samples().size());
    EXPECT_TRUE(sinks[1]->Bytes() == std::string(150 * 2352, '\2'));
}

}  // namespace
