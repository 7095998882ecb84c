// The outside video decoders behind the demultiplexers decode each container
// and codec as the native ffmpeg does: the same picture size, as many
// pictures within one, timed from the start, each of the colours of the
// native picture at its time, and planar pictures with the native decoder's
// very planes. A seek delivers from its time; unknown types
// are refused and broken streams end; the MPEG decoder draws the
// sub-pictures of its second input over its pictures, and takes MPEG-1
// video in packets, dropping malformed ones, but no VideoCD sector stream.
#include "Mpeg1Packets.h"
#include "VideoTestGraph.h"
#include "TestPushSource.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <cmath>
#include <cstdio>

using testsupport::BuildMediaPath;
using testsupport::PinOf;

namespace {

constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
constexpr REFERENCE_TIME kFrameTime = 400000;  // the fixtures' 25 pictures a second
constexpr LONG kBandHeight = 60;               // the fixtures' top band changes colour every half second
constexpr double kTolerance = 3;               // of a mean colour channel

struct VideoCase
{
    const char* file;
    const CLSID* source;
    bool fileSource;  // loaded through IFileSourceFilter, else behind a file reader
    const CLSID* decoder;
};

std::ostream& operator<<(std::ostream& out, const VideoCase& c)
{
    return out << c.file;
}

CString VideoPath(const char* name)
{
    return BuildMediaPath(CString("video\\") + name);
}

// The largest difference of the whole picture's and the top band's mean
// colours between each grabbed picture and the native picture at its time,
// counted from a time that the first native picture starts at: -1 when a
// picture has no native one.
double WorstDifference(const std::vector<GrabbedPicture>& pictures, const NativePictures& native,
                       REFERENCE_TIME firstStart, LONG width, LONG height)
{
    // Stays zero for an empty list, so callers check separately that there were pictures.
    double worst = 0;
    for (const GrabbedPicture& picture : pictures) {
        // The nearest picture counts, so that rounded time stamps do no harm: 790000 after
        // firstStart is 1.975 pictures and becomes index 2.
        const long long index = std::llround(static_cast<double>(picture.start - firstStart) / kFrameTime);
        // A picture without a time fails like one outside the native range. The result is then -1,
        // which is below the tolerance, so callers test for zero or more as well.
        if (!picture.timed || index < 0 || index >= static_cast<long long>(native.pictures.size()))
            return -1;
        const std::string& expected = native.pictures[static_cast<size_t>(index)];
        // The band is measured on its own because a wrong colour there would be averaged down by
        // the rest of the picture.
        worst = std::max(
            {worst, Difference(MeanOf(picture.pixels, width, 0, height), MeanOf(expected, width, 0, height)),
             Difference(MeanOf(picture.pixels, width, 0, kBandHeight), MeanOf(expected, width, 0, kBandHeight))});
    }
    return worst;
}

// Whether the pictures' times rise and the first covers the segment's start.
bool RisingFromTheStart(const std::vector<GrabbedPicture>& pictures)
{
    // A start from -399999 to 0 passes. A first picture at -400000 would end just as the segment
    // starts and show nothing of it, and one after zero would leave a gap.
    if (pictures.empty() || pictures.front().start > 0 || pictures.front().start + kFrameTime <= 0)
        return false;
    for (size_t index = 1; index < pictures.size(); ++index)
        if (pictures[index].start <= pictures[index - 1].start)
            return false;
    return true;
}

// Each case builds a graph from the file to the decoder and, beside it, decodes the same file
// natively as the reference. A fatal failure in SetUp keeps the test body from running, so the
// tests can count on a connected decoder and at least one native picture.
class VideoDecoding : public testing::TestWithParam<VideoCase>
{
protected:
    void SetUp() override
    {
        const VideoCase& c = GetParam();
        path = VideoPath(c.file);
        ASSERT_HRESULT_SUCCEEDED(c.fileSource ? graph.source.AddFileSource(*c.source, path)
                                              : graph.source.AddDemuxer(*c.source, path));
        ASSERT_EQ(S_OK, graph.ConnectDecoder(*GetParam().decoder));
        native = DecodeNatively(path);
        ASSERT_FALSE(native.pictures.empty());
    }

    CString path;
    VideoTestGraph graph;
    NativePictures native;
};

TEST_P(VideoDecoding, DecodesAsTheNativeDecoderDoes)
{
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    EXPECT_EQ(native.width, graph.width);
    EXPECT_EQ(native.height, graph.height);
    const std::vector<GrabbedPicture> pictures = graph.pictures.Pictures();
    // One picture may be missing or extra, since the comparison below pairs pictures by their time
    // and not by their place in the list.
    EXPECT_NEAR(static_cast<double>(native.pictures.size()), static_cast<double>(pictures.size()), 1.0);
    ASSERT_FALSE(pictures.empty());
    // The video may start after the audio (the MP3 encoder's delay in FLV): within a picture.
    const REFERENCE_TIME first = pictures.front().start;
    EXPECT_TRUE(first >= 0 && first < kFrameTime) << first;
    // Counting from the first picture's own start takes a late start out: with first at 260000, a
    // picture at 1060000 is index 2.
    const double worst = WorstDifference(pictures, native, first, graph.width, graph.height);
    EXPECT_GE(worst, 0) << "a picture beyond the native ones";
    EXPECT_LT(worst, kTolerance);
    std::printf("[ figures  ] %s: %zu pictures (native %zu), %ldx%ld (native %ldx%ld), first at %.1f ms, largest "
                "mean colour difference %.2f\n",
                GetParam().file, pictures.size(), native.pictures.size(), graph.width, graph.height, native.width,
                native.height, first / 1e4, worst);
}

TEST_P(VideoDecoding, SeekingToTheMiddleDeliversFromThere)
{
    // The full run comes first because it shows where this file's video starts, which the sums
    // after the seek need.
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::vector<GrabbedPicture> whole = graph.pictures.Pictures();
    ASSERT_FALSE(whole.empty());
    graph.pictures.Clear();
    ComPtr<IMediaSeeking> seeking;
    ASSERT_HRESULT_SUCCEEDED(graph.videoPin.As(IID_IMediaSeeking, seeking));
    LONGLONG middle = kUnitsPerSecond;  // where the band turns blue
    ASSERT_EQ(S_OK, seeking->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    const std::vector<GrabbedPicture> pictures = graph.pictures.Pictures();
    // Times restart at zero where the seek lands. For a video that starts at 0 this is -10000000,
    // so a picture at 0 is counted as (0 + 10000000) / 400000 = 25, the native picture one second
    // in.
    const REFERENCE_TIME first = whole.front().start - middle;  // the first native picture in the new segment
    // The negative first takes off the pictures before the seek: 50 native ones and -25 leave 25,
    // give or take one.
    EXPECT_NEAR(static_cast<double>(native.pictures.size()) + static_cast<double>(first) / kFrameTime,
                static_cast<double>(pictures.size()), 1.0);
    // Pictures decoded just to reach the seek time must not come out: a first one that ends at or
    // before zero fails this.
    EXPECT_TRUE(RisingFromTheStart(pictures));
    const double worst = WorstDifference(pictures, native, first, graph.width, graph.height);
    EXPECT_GE(worst, 0);
    EXPECT_LT(worst, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoDecoding,
                         testing::Values(VideoCase{"mpeg1.mpg", &CLSID_PwMpegDemuxer, false, &CLSID_PwMpegVideoDecoder},
                                         VideoCase{"mpeg2.mpg", &CLSID_PwMpegDemuxer, false, &CLSID_PwMpegVideoDecoder},
                                         VideoCase{"mpeg1.m1v", &CLSID_PwMpegDemuxer, false, &CLSID_PwMpegVideoDecoder},
                                         VideoCase{"h264.mp4", &CLSID_PwMp4Source, true, &CLSID_Qvm2H264Decoder},
                                         VideoCase{"h264.flv", &CLSID_FlashDemuxer, false, &CLSID_Qvm2H264Decoder},
                                         VideoCase{"flv1.flv", &CLSID_FlashDemuxer, false, &CLSID_H263FlvDecoder},
                                         VideoCase{"mpeg4.mp4", &CLSID_PwMp4Source, true, &CLSID_Qvm2VideoDecoder}));

// A push source of the type feeding the decoder; the graph runs without a
// clock once built.
struct PushedVideo
{
    // Returns the result of the connection itself, so that a test can expect a refusal. The graph
    // keeps the filter once it is added, which keeps source valid after the local pointer goes.
    HRESULT Build(REFCLSID decoder, const AM_MEDIA_TYPE& type)
    {
        ComPtr<IBaseFilter> filter = MakeTestPushSource(type, &source);
        const HRESULT hr = graph.source.graph.GraphBuilder()->AddFilter(filter.Get(), L"Push Source");
        return FAILED(hr) ? hr : graph.ConnectDecoder(decoder, PinOf(filter.Get(), PINDIR_OUTPUT).Get());
    }

    // Runs the samples through, each with a time from zero when timed: the event that ended the stream.
    long Run(const std::vector<std::string>& samples, bool timed)
    {
        if (!graph.source.Start())
            return E_FAIL;
        HRESULT hr = S_OK;
        // Delivery stops at the first sample that is refused. With timed, sample 3 starts at
        // 1200000; otherwise -1 tells Deliver to leave the time off.
        for (size_t index = 0; SUCCEEDED(hr) && index < samples.size(); ++index)
            hr = source->Deliver(samples[index], -1, timed ? static_cast<REFERENCE_TIME>(index) * kFrameTime : -1);
        if (SUCCEEDED(hr))
            hr = source->DeliverEndOfStream();
        const long code = graph.WaitForEnd();
        // A failed HRESULT is negative and event codes such as EC_COMPLETE are positive, so one
        // return value carries both without confusion.
        return FAILED(hr) ? hr : code;
    }

    VideoTestGraph graph;
    CTestPushSource* source = nullptr;
};

struct DecoderType
{
    const char* name;
    const CLSID* decoder;
    CMediaType type;
};

std::vector<DecoderType> DecoderTypes()
{
    const auto picture = [](const char* fourcc) {
        return MakeVideoInfoType(BaseSubtype(FourccOf(fourcc)), 160, 120, FourccOf(fourcc), kFrameTime);
    };
    CMediaType mpeg2 = MakeVideoInfoType(MEDIASUBTYPE_MPEG2_VIDEO, 160, 120, 0, kFrameTime);
    CMediaType mpeg1Packets = MakeVideoInfoType(MEDIASUBTYPE_MPEG1Packet, 160, 120, 0, kFrameTime);
    return {{"MPEG-2", &CLSID_PwMpegVideoDecoder, mpeg2},
            {"MPEG-1 packets", &CLSID_PwMpegVideoDecoder, mpeg1Packets},
            {"H.264", &CLSID_Qvm2H264Decoder, MakeAvcType(160, 120, kFrameTime, {})},
            {"FLV", &CLSID_H263FlvDecoder, picture("FLV1")},
            {"XviD", &CLSID_Qvm2VideoDecoder, picture("XVID")}};
}

// Bytes that hold no picture of any codec.
std::string Garbage(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t index = 0; index < size; ++index) {
        // A linear congruential step with unsigned wrap-around, so the same seed gives the same
        // bytes in each run and a failure can be repeated. The byte comes from bits 16 to 23
        // because the low bits of such a generator repeat after few steps. Seed 1 becomes
        // 1103527590, which gives the byte 0xC6.
        seed = seed * 1103515245 + 12345;
        bytes[index] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

}  // namespace

TEST(MpegVideoPackets, DecodeAsTheNativeDecoderDoesTheirStream)
{
    const CString path = VideoPath("mpeg1.m1v");
    const std::string stream = testsupport::ReadFileBytes(path);
    const NativePictures native = DecodeNatively(path);
    ASSERT_FALSE(native.pictures.empty());
    // The same expectations hold in both rounds: malformed packets put between the good ones may
    // cost no picture.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "malformed packets between them" : "well-formed packets");
        PushedVideo pushed;
        ASSERT_EQ(S_OK, pushed.Build(CLSID_PwMpegVideoDecoder,
                                     MakeVideoInfoType(MEDIASUBTYPE_MPEG1Packet, 160, 120, 0, kFrameTime)));
        // The samples go in without times, yet WorstDifference gives -1 for an untimed picture, so
        // the decoder has to time its pictures itself.
        ASSERT_EQ(EC_COMPLETE, pushed.Run(Mpeg1Packets(stream, '\xE0', broken), false));
        EXPECT_EQ(native.width, pushed.graph.width);
        EXPECT_EQ(native.height, pushed.graph.height);
        const std::vector<GrabbedPicture> pictures = pushed.graph.pictures.Pictures();
        EXPECT_EQ(native.pictures.size(), pictures.size());
        // Counted from zero and not from the first picture, so a constant delay of 20 ms or more
        // would pair the wrong pictures.
        const double worst = WorstDifference(pictures, native, 0, pushed.graph.width, pushed.graph.height);
        EXPECT_GE(worst, 0) << "a picture beyond the native ones";
        EXPECT_LT(worst, kTolerance);
    }
}

TEST(MpegVideoPackets, AVideoCdSectorStreamIsRefused)
{
    // The first four rows are the control: with the same size and frame time they connect, so the
    // refusal of the last one comes from its subtype.
    const struct
    {
        const char* name;
        const GUID* subtype;
        bool taken;
    } cases[] = {{"MPEG1Packet", &MEDIASUBTYPE_MPEG1Packet, true},
                 {"MPEG1Payload", &MEDIASUBTYPE_MPEG1Payload, true},
                 {"MPEG1Video", &MEDIASUBTYPE_MPEG1Video, true},
                 {"MPEG2_VIDEO", &MEDIASUBTYPE_MPEG2_VIDEO, true},
                 {"MPEG1VideoCD", &MEDIASUBTYPE_MPEG1VideoCD, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushedVideo pushed;
        const HRESULT hr = pushed.Build(CLSID_PwMpegVideoDecoder,
                                        MakeVideoInfoType(*c.subtype, 160, 120, 0, kFrameTime));
        EXPECT_EQ(c.taken, SUCCEEDED(hr)) << std::hex << hr;
    }
}

TEST(VideoDecoderInput, AnUnknownCodecIsRefused)
{
    const CMediaType unknown = MakeVideoInfoType(BaseSubtype(FourccOf("ZZZZ")), 160, 120, FourccOf("ZZZZ"), kFrameTime);
    for (const DecoderType& decoder : DecoderTypes()) {
        SCOPED_TRACE(decoder.name);
        PushedVideo pushed;
        EXPECT_HRESULT_FAILED(pushed.Build(*decoder.decoder, unknown));
    }
}

TEST(VideoDecoderInput, GarbageEndsTheStreamWithAnError)
{
    for (const DecoderType& decoder : DecoderTypes()) {
        SCOPED_TRACE(decoder.name);
        PushedVideo pushed;
        ASSERT_EQ(S_OK, pushed.Build(*decoder.decoder, decoder.type));
        std::vector<std::string> samples;
        for (unsigned index = 0; index < 30; ++index)
            samples.push_back(Garbage(3000, index));
        // The type itself is good and connects, so the error has to come from the data. A Deliver
        // that failed would make Run return its HRESULT, so the decoder has to take the samples
        // and report the failure as a graph event.
        EXPECT_EQ(EC_ERRORABORT, pushed.Run(samples, true));
    }
}

TEST(VideoDecoderInput, ADamagedFileEndsAndKeepsThePicturesItCanDecode)
{
    const struct
    {
        const char* file;
        const CLSID* source;
        bool fileSource;
        const CLSID* decoder;
    } cases[] = {{"mpeg2.mpg", &CLSID_PwMpegDemuxer, false, &CLSID_PwMpegVideoDecoder},
                 {"h264.mp4", &CLSID_PwMp4Source, true, &CLSID_Qvm2H264Decoder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Declared before the graph and so destroyed after it, once the graph has let go of the
        // file inside.
        testsupport::TempFolder folder;
        // The damage is done to this copy in memory: in a file of 300000 bytes it changes 2000 of
        // them, at 100000, 100050 and so on to 199950. An exclusive or with a value other than
        // zero never leaves a byte as it was.
        std::string bytes = testsupport::ReadFileBytes(VideoPath(c.file));
        // Every 50th byte of the middle third scrambled.
        for (size_t at = bytes.size() / 3; at < bytes.size() * 2 / 3; at += 50)
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        const CString damaged = folder / c.file;
        ASSERT_TRUE(testsupport::WriteFileBytes(damaged, bytes));
        VideoTestGraph graph;
        ASSERT_HRESULT_SUCCEEDED(c.fileSource ? graph.source.AddFileSource(*c.source, damaged)
                                              : graph.source.AddDemuxer(*c.source, damaged));
        ASSERT_EQ(S_OK, graph.ConnectDecoder(*c.decoder));
        const long code = graph.Run();
        // Either end will do, since it depends on what the damage hit. What fails is a graph that
        // ends in neither way.
        EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << code;
        EXPECT_GT(graph.pictures.Pictures().size(), 10u);
    }
}

TEST(VideoDecoderOutput, YV12PicturesAreTheDecodedPlanesUnconverted)
{
    const struct
    {
        const char* file;
        const CLSID* source;
        bool fileSource;
        const CLSID* decoder;
        bool planar;
    } cases[] = {{"h264.mp4", &CLSID_PwMp4Source, true, &CLSID_Qvm2H264Decoder, true},
                 {"mpeg4.mp4", &CLSID_PwMp4Source, true, &CLSID_Qvm2VideoDecoder, true},
                 {"flv1.flv", &CLSID_FlashDemuxer, false, &CLSID_H263FlvDecoder, true},
                 // It draws sub-pictures over packed pictures only.
                 {"mpeg2.mpg", &CLSID_PwMpegDemuxer, false, &CLSID_PwMpegVideoDecoder, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CString path = VideoPath(c.file);
        VideoTestGraph graph;
        ASSERT_HRESULT_SUCCEEDED(c.fileSource ? graph.source.AddFileSource(*c.source, path)
                                              : graph.source.AddDemuxer(*c.source, path));
        const HRESULT hr = graph.ConnectDecoder(*c.decoder, nullptr, MEDIASUBTYPE_YV12);
        if (!c.planar) {
            EXPECT_HRESULT_FAILED(hr);
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        ASSERT_EQ(EC_COMPLETE, graph.Run());
        const NativePictures native = DecodeNatively(path, true);
        ASSERT_FALSE(native.pictures.empty());
        ASSERT_EQ(native.width, graph.width);
        ASSERT_EQ(native.height, graph.height);
        const std::vector<GrabbedPicture> pictures = graph.pictures.Pictures();
        EXPECT_NEAR(static_cast<double>(native.pictures.size()), static_cast<double>(pictures.size()), 1.0);
        ASSERT_FALSE(pictures.empty());
        // yuv420p keeps U before V, YV12 V before U.
        const size_t luma = static_cast<size_t>(native.width) * native.height;
        size_t same = 0;
        for (const GrabbedPicture& picture : pictures) {
            // The first picture's start counts as zero. A time before it would be negative and
            // wrap to a huge index, which the range check skips; a skipped picture is not counted
            // in same, so the final comparison fails for it.
            const auto index = static_cast<size_t>(
                std::llround(static_cast<double>(picture.start - pictures.front().start) / kFrameTime));
            if (index >= native.pictures.size())
                continue;
            const std::string& expected = native.pictures[index];
            // The planes have to match byte for byte, and the whole condition adds 1 or 0. At 160
            // by 120 the luma takes 19200 bytes and each colour plane 4800: V sits at 19200 in the
            // grabbed picture and at 24000 in the native one, U the other way round.
            same += picture.pixels.compare(0, luma, expected, 0, luma) == 0 &&
                    picture.pixels.compare(luma, luma / 4, expected, luma + luma / 4, luma / 4) == 0 &&
                    picture.pixels.compare(luma + luma / 4, luma / 4, expected, luma, luma / 4) == 0;
        }
        EXPECT_EQ(pictures.size(), same);
    }
}

TEST(VideoDelivery, AStreamHeldBackDoesNotHoldBackTheOthers)
{
    // The audio sink holds its first sample, as a paused renderer does.
    VideoTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.source.AddDemuxer(CLSID_PwMpegDemuxer, VideoPath("mpeg2.mpg")));
    ASSERT_EQ(S_OK, graph.ConnectDecoder(CLSID_PwMpegVideoDecoder));
    ASSERT_HRESULT_SUCCEEDED(graph.source.ConnectAudio(0, false));
    ComPtr<IMediaControl> control = graph.source.Start();
    ASSERT_TRUE(control);
    // EC_COMPLETE cannot be awaited here, as it comes when all streams have ended and the held
    // audio does not end. Counting pictures up to a limit of ten seconds takes its place.
    for (DWORD start = GetTickCount(); graph.pictures.Pictures().size() < 50 && GetTickCount() - start < 10000;)
        Sleep(20);
    EXPECT_EQ(50u, graph.pictures.Pictures().size());
    // Shows that the audio sink had a sample to hold while the video ran; without one the test
    // would prove nothing.
    EXPECT_TRUE(graph.source.sink->WaitForSample(1000));
    EXPECT_HRESULT_SUCCEEDED(control->Stop());
}
