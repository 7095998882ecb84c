// The stand-in demultiplexers deliver their audio streams: the bytes that a
// sink collects are the native ffmpeg's packets of the same stream, with
// times from the start, and seeking, broken files and stopping behave.
#include "DemuxTestGraph.h"

#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "OutsideFilterClsids.h"

#include <mmreg.h>

using testsupport::BuildMediaPath;

namespace {

// REFERENCE_TIME counts in units of 100 ns. The tolerances below are fractions of this second.
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;

struct ContainerCase
{
    const char* file;
    const CLSID* clsid;
    bool fileSource;  // loaded through IFileSourceFilter, else behind a file reader
    int audioIndex;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its file and stream
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ContainerCase& c)
{
    return out << c.file << " audio " << c.audioIndex;
}

// Each case builds its own graph, connected but not yet running. The audio index picks both the
// demultiplexer's pin and ffmpeg's 0:a:N stream, so the two must count the streams of a file in
// the same order.
class ContainerDelivery : public testing::TestWithParam<ContainerCase>
{
protected:
    void SetUp() override
    {
        const ContainerCase& c = GetParam();
        path = BuildMediaPath(CString("containers\\") + c.file);
        ASSERT_HRESULT_SUCCEEDED(c.fileSource ? graph.AddFileSource(*c.clsid, path) : graph.AddDemuxer(*c.clsid, path));
        ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(c.audioIndex));
        // Seeking is asked of the audio output pin, which ConnectAudio has just stored, so this
        // must come last.
        ASSERT_HRESULT_SUCCEEDED(graph.audioPin.As(IID_IMediaSeeking, seeking));
    }

    HRESULT SeekToTheMiddle()
    {
        // One second in is about the middle, as the fixtures' audio lasts about 2 s. The stop
        // position is left as it is.
        LONGLONG middle = kUnitsPerSecond;
        return seeking->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }

    // About half of the whole stream, timed from the new segment's start.
    void ExpectTheSecondHalf(size_t whole)
    {
        const size_t delivered = graph.sink->Bytes().size();
        // The bounds are wide because a seek need not land exactly on the second. Of 1000 bytes,
        // more than 300 and fewer than 700 must arrive: a seek that was ignored gives all 1000 and
        // fails.
        EXPECT_GT(delivered, whole * 3 / 10);
        EXPECT_LT(delivered, whole * 7 / 10);
        const std::vector<CollectedSample> samples = graph.sink->Samples();
        ASSERT_TRUE(!samples.empty() && samples.front().timed);
        // Times count from the seek point. A sample still timed from the start of the file would
        // begin near 1 s, far outside these 0.2 s.
        EXPECT_LT(std::abs(samples.front().start), kUnitsPerSecond / 5);
    }

    CString path;
    DemuxTestGraph graph;
    ComPtr<IMediaSeeking> seeking;
};

TEST_P(ContainerDelivery, DeliversTheNativePacketsWithRisingTimesFromZero)
{
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::string expected = NativeAudioPackets(path, GetParam().audioIndex);
    ASSERT_FALSE(expected.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints two sizes and not the binary streams
    // themselves.
    EXPECT_TRUE(graph.sink->Bytes() == expected) << graph.sink->Bytes().size() << " bytes, not " << expected.size();

    const std::vector<CollectedSample> samples = graph.sink->Samples();
    ASSERT_GT(samples.size(), 2u);
    ASSERT_TRUE(samples.front().timed);
    EXPECT_LT(std::abs(samples.front().start), kUnitsPerSecond / 10);
    REFERENCE_TIME last = samples.front().start;
    for (const CollectedSample& sample : samples) {
        // A sample may carry no time. Such samples are passed over, and the next timed one is held
        // against the last timed one.
        if (!sample.timed)
            continue;
        EXPECT_GE(sample.start, last);
        last = sample.start;
    }
    // Equal times pass the loop above, so a stream timed 0 throughout would get this far. The last
    // start must be past 1.5 s.
    EXPECT_GT(last, kUnitsPerSecond * 3 / 2);  // the fixtures' audio lasts about 2 s
}

TEST_P(ContainerDelivery, SeekingToTheMiddleDeliversFromThere)
{
    // The seek comes before the first run, so the sink gets nothing from ahead of the seek point.
    ASSERT_EQ(S_OK, SeekToTheMiddle());
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    ExpectTheSecondHalf(NativeAudioPackets(path, GetParam().audioIndex).size());
}

TEST_P(ContainerDelivery, SeekingWhileRunningFlushesAndDeliversFromThere)
{
    ComPtr<IMediaControl> control = graph.Start();
    ASSERT_TRUE(control);
    ASSERT_TRUE(graph.sink->WaitForEndOfStream(30000));
    // The first pass delivers the whole stream, which gives the size to measure the second pass
    // against without calling ffmpeg.
    const size_t whole = graph.sink->Bytes().size();
    // Cleared before the seek: afterwards, samples from the new position could already be in the
    // sink and would be lost.
    graph.sink->Clear();
    ASSERT_EQ(S_OK, SeekToTheMiddle());
    ASSERT_TRUE(graph.sink->WaitForEndOfStream(30000));
    EXPECT_HRESULT_SUCCEEDED(control->Stop());
    ExpectTheSecondHalf(whole);
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerDelivery,
                         testing::Values(ContainerCase{"program.mpg", &CLSID_PwMpegDemuxer, false, 0},
                                         ContainerCase{"program.mpg", &CLSID_PwMpegDemuxer, false, 1},
                                         ContainerCase{"system.mpg", &CLSID_PwMpegDemuxer, false, 0},
                                         ContainerCase{"vcd.mpg", &CLSID_PwMpegDemuxer, false, 0},
                                         ContainerCase{"audio-only.mpg", &CLSID_PwMpegDemuxer, false, 0},
                                         ContainerCase{"dvd-program.mpg", &CLSID_PwMpegDemuxer, false, 1},
                                         ContainerCase{"clip.flv", &CLSID_FlashDemuxer, false, 0},
                                         ContainerCase{"clip.mp4", &CLSID_PwMp4Source, true, 0}));

TEST(Mp4Delivery, TheAacTypeCarriesTheAudioSpecificConfig)
{
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddFileSource(CLSID_PwMp4Source, BuildMediaPath("containers\\clip.mp4")));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    AM_MEDIA_TYPE type = {};
    ASSERT_EQ(S_OK, graph.audioPin->ConnectionMediaType(&type));
    ASSERT_GE(type.cbFormat, sizeof(WAVEFORMATEX) + 2);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    const BYTE* config = type.pbFormat + sizeof(WAVEFORMATEX);
    // cbSize counts the bytes after the WAVEFORMATEX, so the block must end exactly where the
    // config does.
    EXPECT_EQ(type.cbFormat, sizeof(WAVEFORMATEX) + format->cbSize);
    // The config packs 5 bits of object type, 4 of rate index and 4 of channels across its bytes.
    // The bytes 0x12 0x08 would pass: 0x12 >> 3 is 2, the low bits 010 with the next byte's top
    // bit 0 make 4, and 0x08 >> 3 is 1.
    EXPECT_EQ(2, config[0] >> 3);                             // AAC LC
    EXPECT_EQ(4, ((config[0] & 7) << 1) | (config[1] >> 7));  // 44100 Hz
    EXPECT_EQ(1, (config[1] >> 3) & 0x0F);                    // one channel
    // ConnectionMediaType allocates the format block for the caller, who has to free it. The
    // config pointer is dead after this.
    FreeMediaType(type);
}

// DVD LPCM is stored big-endian, so the delivered bytes are compared with ffmpeg's big-endian
// decoding. A substream header byte left in the payload would shift everything after it and break
// the equality.
TEST(MpegDelivery, DvdLpcmDeliversThePayloadAfterTheSubstreamHeader)
{
    testsupport::TempFolder folder;
    const CString path = folder / "lpcm.mpg";
    std::string output;
    ASSERT_EQ(0, testsupport::RunNativeTool("ffmpeg -v error -nostdin -f lavfi -i sine=frequency=440:duration=1 -ac 2 "
                                            "-ar 48000 -c:a pcm_s16be -f vob " +
                                                testsupport::NativePathArgument(path),
                                            output))
        << output;
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddDemuxer(CLSID_PwMpegDemuxer, path));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::string pcm = NativeBigEndianPcm(path, 0);
    // One second of 48000 frames, each of two 16-bit channels, is 192000 bytes. This checks the
    // reference itself before it is used.
    ASSERT_EQ(48000u * 4, pcm.size());
    EXPECT_TRUE(graph.sink->Bytes() == pcm) << graph.sink->Bytes().size() << " bytes";
}

TEST(MpegDelivery, AVideoCdsSectorFileDeliversTheAudioOfItsStream)
{
    // The 24-byte sector headers and 4-byte trailers between the packs are skipped.
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddDemuxer(CLSID_PwMpegDemuxer, BuildMediaPath("containers\\vcd.dat")));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    // The reference is read from vcd.mpg, not from the sector file, so the two fixtures have to
    // carry the same audio.
    const std::string expected = NativeAudioPackets(BuildMediaPath("containers\\vcd.mpg"), 0);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(graph.sink->Bytes() == expected) << graph.sink->Bytes().size() << " bytes, not " << expected.size();
}

TEST(MpegDelivery, AnUnconnectedVideoPinDoesNotHoldTheAudioBack)
{
    // program.mpg has a video pin that stays unconnected; the graph completes on audio alone.
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddDemuxer(CLSID_PwMpegDemuxer, BuildMediaPath("containers\\program.mpg")));
    // Positions count from 0, so this asks for a third output pin, beside those of the file's
    // audio 0 and 1.
    ASSERT_TRUE(testsupport::PinOf(graph.demuxer.Get(), PINDIR_OUTPUT, 2));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    EXPECT_FALSE(graph.sink->Bytes().empty());
}

TEST(MpegDelivery, GarbageIsRefusedAtConnection)
{
    testsupport::TempFolder folder;
    std::string garbage(200000, '\0');
    // A fixed pattern, so a failure repeats. Index 1 gives 7919 >> 3 = 989, stored as the byte
    // 0xDD. The largest product is about 1.58 thousand million and fits a 32-bit size_t.
    for (size_t index = 0; index < garbage.size(); ++index)
        garbage[index] = static_cast<char>((index * 7919) >> 3);
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "garbage.mpg", garbage));
    DemuxTestGraph graph;
    // The same bytes go to both kinds of loading: through a reader and a pin connection here,
    // through IFileSourceFilter in the next line.
    EXPECT_HRESULT_FAILED(graph.AddDemuxer(CLSID_PwMpegDemuxer, folder / "garbage.mpg"));
    EXPECT_HRESULT_FAILED(graph.AddFileSource(CLSID_PwMp4Source, folder / "garbage.mpg"));
}

TEST(MpegDelivery, ATruncatedFileDeliversWhatItHoldsAndCompletes)
{
    testsupport::TempFolder folder;
    const std::string whole = testsupport::ReadFileBytes(BuildMediaPath("containers\\program.mpg"));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "cut.mpg", whole.substr(0, whole.size() / 2 + 1000)));
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddDemuxer(CLSID_PwMpegDemuxer, folder / "cut.mpg"));
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const size_t full = NativeAudioPackets(BuildMediaPath("containers\\program.mpg"), 0).size();
    // How much survives the cut is left open. The stream must hold something, yet less than the
    // whole file's audio, and the run above must still end as complete.
    EXPECT_GT(graph.sink->Bytes().size(), 0u);
    EXPECT_LT(graph.sink->Bytes().size(), full);
}

TEST(Mp4Delivery, ATruncatedFileEndsWithAnErrorOrCompletes)
{
    testsupport::TempFolder folder;
    const std::string whole = testsupport::ReadFileBytes(BuildMediaPath("containers\\clip.mp4"));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "cut.mp4", whole.substr(0, whole.size() * 2 / 3)));
    DemuxTestGraph graph;
    const HRESULT loaded = graph.AddFileSource(CLSID_PwMp4Source, folder / "cut.mp4");
    if (FAILED(loaded))
        return;  // refused at loading: a clear failure
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0));
    // Once the file loads, both a normal end and an abort are accepted. What fails is a run that
    // ends with neither within its time limit.
    const long code = graph.Run();
    EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << code;
}

TEST(MpegDelivery, StoppingInTheMiddleOfDeliveryReturns)
{
    DemuxTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.AddDemuxer(CLSID_PwMpegDemuxer, BuildMediaPath("containers\\program.mpg")));
    // The sink's gate starts closed, so that Stop meets a delivery under way and not one that has
    // already finished.
    ASSERT_HRESULT_SUCCEEDED(graph.ConnectAudio(0, false));
    ComPtr<IMediaControl> control = graph.Start();
    ASSERT_TRUE(control);
    ASSERT_TRUE(graph.sink->WaitForSample(10000));
    EXPECT_HRESULT_SUCCEEDED(control->Stop());
    // Once stopped it runs again from the start.
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    // The sink is not cleared between the runs, so bytes of the first may come before those of the
    // second. Hence at least the whole stream, not exactly.
    EXPECT_TRUE(graph.sink->Bytes().size() >= NativeAudioPackets(BuildMediaPath("containers\\program.mpg"), 0).size());
}

}  // namespace
