// The MPEG video decoder draws the DVD sub-pictures that its second input
// receives over the pictures they cover, and only those.
#include "VideoTestGraph.h"
#include "TestPushSource.h"

#include "support/TempFolder.h"

#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <algorithm>

using testsupport::BuildMediaPath;
using testsupport::PinOf;

namespace {

constexpr REFERENCE_TIME kFrameTime = 400000;
constexpr REFERENCE_TIME kShownFrom = 5000000;  // 0.5 s
constexpr int kShownFor = 88;                   // in the unit's 1024/90 ms ticks: 1.001 s
constexpr LONG kLeft = 8, kTop = 72, kWidth = 80, kHeight = 32;

void Append16(std::string& bytes, unsigned value)
{
    bytes.push_back(static_cast<char>(value >> 8));
    bytes.push_back(static_cast<char>(value & 0xFF));
}

// A sub-picture unit that covers the rectangle with colour 1, opaque, from
// its start for kShownFor ticks: every line of both fields is one run of
// colour 1 to the line's end.
std::string SubpictureUnit()
{
    const unsigned pixels = 4;
    const unsigned lines = kHeight / 2;
    const unsigned control = pixels + 2 * lines;
    const unsigned stopControl = control + 24;
    std::string unit;
    Append16(unit, stopControl + 6);  // the unit's size
    Append16(unit, control);
    for (unsigned line = 0; line < lines; ++line)
        Append16(unit, 0x0001);
    Append16(unit, 0);            // shown at once
    Append16(unit, stopControl);  // the next sequence
    unit += '\x01';               // start showing
    unit += '\x03';               // colours: 1 is palette colour 1, the others 0
    Append16(unit, 0x0010);
    unit += '\x04';               // alpha: 1 opaque, the others transparent
    Append16(unit, 0x00F0);
    unit += '\x05';               // the rectangle
    const unsigned right = kLeft + kWidth - 1, bottom = kTop + kHeight - 1;
    unit += static_cast<char>(kLeft >> 4);
    unit += static_cast<char>(((kLeft & 0x0F) << 4) | (right >> 8));
    unit += static_cast<char>(right & 0xFF);
    unit += static_cast<char>(kTop >> 4);
    unit += static_cast<char>(((kTop & 0x0F) << 4) | (bottom >> 8));
    unit += static_cast<char>(bottom & 0xFF);
    unit += '\x06';               // both fields' lines
    Append16(unit, pixels);
    Append16(unit, pixels);
    unit += '\xFF';
    Append16(unit, kShownFor);    // the stop sequence
    Append16(unit, stopControl);
    unit += '\x02';
    unit += '\xFF';
    return unit;
}

// The mean colour of the rectangle of a BGRA picture.
MeanColour RectangleMean(const std::string& pixels, LONG width)
{
    std::string rows;
    for (LONG y = kTop; y < kTop + kHeight; ++y)
        rows += pixels.substr((static_cast<size_t>(y) * width + kLeft) * 4, static_cast<size_t>(kWidth) * 4);
    return MeanOf(rows, kWidth, 0, kHeight);
}

}  // namespace

TEST(MpegSubpictures, TheSecondInputsSubpicturesCoverThePicturesOfTheirTime)
{
    const CString path = BuildMediaPath("video\\mpeg1.m1v");
    const NativePictures native = DecodeNatively(path);
    ASSERT_EQ(50u, native.pictures.size());

    VideoTestGraph graph;
    CTestPushSource* video = nullptr;
    CTestPushSource* subpictures = nullptr;
    ComPtr<IBaseFilter> videoFilter =
        MakeTestPushSource(MakeVideoInfoType(MEDIASUBTYPE_MPEG1Payload, 160, 120, 0, kFrameTime), &video);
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
    // The unit in two samples, the video cut anywhere and untimed.
    const std::string unit = SubpictureUnit();
    ASSERT_EQ(S_OK, subpictures->Deliver(unit.substr(0, 20), -1, kShownFrom));
    ASSERT_EQ(S_OK, subpictures->Deliver(unit.substr(20)));
    const std::string stream = testsupport::ReadFileBytes(path);
    for (size_t at = 0; at < stream.size(); at += 1777)
        ASSERT_EQ(S_OK, video->Deliver(stream.substr(at, 1777)));
    ASSERT_EQ(S_OK, video->DeliverEndOfStream());
    ASSERT_EQ(EC_COMPLETE, graph.WaitForEnd());

    const std::vector<GrabbedPicture> pictures = graph.pictures.Pictures();
    ASSERT_EQ(native.pictures.size(), pictures.size());
    int covered = 0;
    for (size_t index = 0; index < pictures.size(); ++index) {
        SCOPED_TRACE(index);
        const REFERENCE_TIME start = pictures[index].start;
        ASSERT_EQ(static_cast<REFERENCE_TIME>(index) * kFrameTime, start);
        const MeanColour decoded = RectangleMean(pictures[index].pixels, graph.width);
        const MeanColour expected = RectangleMean(native.pictures[index], graph.width);
        // Outside the rectangle the picture is the native one.
        EXPECT_LT(Difference(MeanOf(pictures[index].pixels, graph.width, 0, kTop),
                             MeanOf(native.pictures[index], graph.width, 0, kTop)),
                  3);
        if (start >= kShownFrom && start < kShownFrom + kShownFor * 1024 * 10000 / 90) {
            ++covered;
            EXPECT_GT(std::min({decoded.blue, decoded.green, decoded.red}), 240);
            EXPECT_LT(std::min({expected.blue, expected.green, expected.red}), 200) << "the picture itself is not white";
        } else {
            EXPECT_LT(Difference(decoded, expected), 3);
        }
    }
    EXPECT_EQ(25, covered);  // the pictures from 0.52 s to 1.48 s
}
