// The MPEG video decoder draws the DVD sub-pictures that its second input
// receives over the pictures they cover, and only those: from a push source
// that cuts the unit in two, and from the MPEG demultiplexer's sub-picture pin.
#include "VideoTestGraph.h"
#include "TestPushSource.h"

#include "support/TempFolder.h"

#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <algorithm>

using testsupport::BuildMediaPath;
using testsupport::PinOf;

namespace {

// The unit of make-video-media.sh: a white rectangle shown for 88 ticks of 1024/90 ms.
constexpr LONG kLeft = 8, kTop = 72, kWidth = 80, kHeight = 32;
constexpr REFERENCE_TIME kShownFor = 88 * 1024 * 10000 / 90;
constexpr REFERENCE_TIME kShownFrom = 5000000;  // 0.5 s, as the pushed unit and the muxed stream have it
constexpr REFERENCE_TIME kFrameTime = 400000;

// The mean colour of the rectangle of a BGRA picture.
MeanColour RectangleMean(const std::string& pixels, LONG width)
{
    std::string rows;
    for (LONG y = kTop; y < kTop + kHeight; ++y)
        rows += pixels.substr((static_cast<size_t>(y) * width + kLeft) * 4, static_cast<size_t>(kWidth) * 4);
    return MeanOf(rows, kWidth, 0, kHeight);
}

// Checks each picture against the native one of its place: white in the
// rectangle while the unit is shown, else the same. Returns how many were covered.
int CheckCovering(const std::vector<GrabbedPicture>& pictures, const NativePictures& native, LONG width)
{
    EXPECT_EQ(native.pictures.size(), pictures.size());
    int covered = 0;
    for (size_t index = 0; index < std::min(pictures.size(), native.pictures.size()); ++index) {
        SCOPED_TRACE(index);
        const REFERENCE_TIME start = pictures[index].start;
        EXPECT_EQ(static_cast<REFERENCE_TIME>(index) * kFrameTime, start);
        const MeanColour decoded = RectangleMean(pictures[index].pixels, width);
        const MeanColour expected = RectangleMean(native.pictures[index], width);
        EXPECT_LT(
            Difference(MeanOf(pictures[index].pixels, width, 0, kTop), MeanOf(native.pictures[index], width, 0, kTop)),
            3);
        if (start >= kShownFrom && start < kShownFrom + kShownFor) {
            ++covered;
            EXPECT_GT(std::min({decoded.blue, decoded.green, decoded.red}), 240);
            EXPECT_LT(std::min({expected.blue, expected.green, expected.red}), 200)
                << "the picture itself is not white";
        } else {
            EXPECT_LT(Difference(decoded, expected), 3);
        }
    }
    return covered;
}

// The first output pin that offers DVD sub-pictures; null when none.
ComPtr<IPin> SubpicturePinOf(IBaseFilter* filter)
{
    for (int position = 0;; ++position) {
        ComPtr<IPin> pin = PinOf(filter, PINDIR_OUTPUT, position);
        if (!pin)
            return nullptr;
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* type = nullptr;
        if (FAILED(pin->EnumMediaTypes(types.Put())) || types->Next(1, &type, nullptr) != S_OK)
            continue;
        const bool subpictures = type->subtype == MEDIASUBTYPE_DVD_SUBPICTURE;
        DeleteMediaType(type);
        if (subpictures)
            return pin;
    }
}

}  // namespace

TEST(MpegSubpictures, PushedSubpicturesCoverThePicturesOfTheirTime)
{
    const CString path = BuildMediaPath("video\\mpeg1.m1v");
    const NativePictures native = DecodeNatively(path);
    ASSERT_EQ(50u, native.pictures.size());

    VideoTestGraph graph;
    CTestPushSource* video = nullptr;
    CTestPushSource* subpictures = nullptr;
    ComPtr<IBaseFilter> videoFilter = MakeTestPushSource(
        MakeVideoInfoType(MEDIASUBTYPE_MPEG1Payload, 160, 120, 0, kFrameTime), &video);
    CMediaType subpictureType;
    subpictureType.majortype = MEDIATYPE_Video;
    subpictureType.subtype = MEDIASUBTYPE_DVD_SUBPICTURE;
    ComPtr<IBaseFilter> subpictureFilter = MakeTestPushSource(subpictureType, &subpictures);
    IGraphBuilder* builder = graph.source.graph.GraphBuilder();
    ASSERT_EQ(S_OK, builder->AddFilter(videoFilter.Get(), L"Video"));
    ASSERT_EQ(S_OK, builder->AddFilter(subpictureFilter.Get(), L"Sub-pictures"));
    ASSERT_EQ(S_OK, graph.ConnectDecoder(CLSID_PwMpegVideoDecoder, PinOf(videoFilter.Get(), PINDIR_OUTPUT).Get()));
    ASSERT_EQ(S_OK, builder->ConnectDirect(PinOf(subpictureFilter.Get(), PINDIR_OUTPUT).Get(),
                                           PinOf(graph.decoder.Get(), PINDIR_INPUT, 1).Get(), nullptr));

    ASSERT_TRUE(graph.source.Start());
    // The unit in two samples; the video cut anywhere and untimed, so timed from zero.
    const std::string unit = testsupport::ReadFileBytes(BuildMediaPath("video\\subpicture.spu"));
    ASSERT_EQ(66u, unit.size());
    ASSERT_EQ(S_OK, subpictures->Deliver(unit.substr(0, 20), -1, kShownFrom));
    ASSERT_EQ(S_OK, subpictures->Deliver(unit.substr(20)));
    const std::string stream = testsupport::ReadFileBytes(path);
    for (size_t at = 0; at < stream.size(); at += 1777)
        ASSERT_EQ(S_OK, video->Deliver(stream.substr(at, 1777)));
    ASSERT_EQ(S_OK, video->DeliverEndOfStream());
    ASSERT_EQ(EC_COMPLETE, graph.WaitForEnd());
    EXPECT_EQ(25, CheckCovering(graph.pictures.Pictures(), native, graph.width));  // from 0.52 s to 1.48 s
}

TEST(MpegSubpictures, TheDemultiplexersSubpicturesCoverThePicturesOfTheirTime)
{
    const CString path = BuildMediaPath("video\\mpeg2-subpictures.mpg");
    const NativePictures native = DecodeNatively(path);
    ASSERT_EQ(50u, native.pictures.size());
    VideoTestGraph graph;
    ASSERT_HRESULT_SUCCEEDED(graph.source.AddDemuxer(CLSID_PwMpegDemuxer, path));
    ASSERT_EQ(S_OK, graph.ConnectDecoder(CLSID_PwMpegVideoDecoder));
    ComPtr<IPin> subpicturePin = SubpicturePinOf(graph.source.demuxer.Get());
    ASSERT_TRUE(subpicturePin);
    ASSERT_EQ(S_OK, graph.source.graph.GraphBuilder()->ConnectDirect(
                        subpicturePin.Get(), PinOf(graph.decoder.Get(), PINDIR_INPUT, 1).Get(), nullptr));
    ASSERT_EQ(EC_COMPLETE, graph.Run());
    EXPECT_EQ(25, CheckCovering(graph.pictures.Pictures(), native, graph.width));
}
