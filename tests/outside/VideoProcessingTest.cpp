// The video processing filters between a pushed source of uncompressed
// pictures and a collecting sink: the frame-rate corrector's frame counts,
// times and pictures, the resizer's geometry by mode, the deinterlacer's
// picture without a comb.
#include "support/DShowTestGraph.h"
#include "CollectingSink.h"
#include "GraphRun.h"
#include "TestPushSource.h"

#include "DSLibGraph.h"
#include "IBlackBorder.h"
#include "IFrameRateCorrector.h"
#include "IVideoResizer.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using testsupport::PinOf;

namespace {

// DirectShow times count units of 100 ns, so 25 frames per second make 400000 units a frame.
const REFERENCE_TIME kUnitsPerSecond = 10000000;
// {30323449-0000-0010-8000-00AA00389B71}
const GUID kI420 = {0x30323449, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// A VIDEOINFOHEADER2 type of packed rows (RGB bottom-up, as Windows stores it).
CMediaType PictureType(REFGUID subtype, LONG width, LONG height, REFERENCE_TIME frameTime, DWORD interlace = 0,
                       DWORD aspectX = 0, DWORD aspectY = 0)
{
    // The structure starts zeroed, so what is not set below stays 0. An aspect left at 0 falls
    // back to the picture's own width and height, which means square pixels.
    VIDEOINFOHEADER2 info = {};
    info.AvgTimePerFrame = frameTime;
    info.dwInterlaceFlags = interlace;
    info.dwPictAspectRatioX = aspectX ? aspectX : static_cast<DWORD>(width);
    info.dwPictAspectRatioY = aspectY ? aspectY : static_cast<DWORD>(height);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    // RGB32 counts as uncompressed BI_RGB. Another subtype puts the first field of its GUID, its
    // FOURCC, into biCompression. YUY2 has 16 bits a pixel and what remains is taken as 4:2:0 with
    // 12, so a new subtype of another depth needs its own branch here.
    const bool rgb = subtype == MEDIASUBTYPE_RGB32;
    info.bmiHeader.biBitCount = rgb ? 32 : subtype == MEDIASUBTYPE_YUY2 ? 16 : 12;
    info.bmiHeader.biCompression = rgb ? BI_RGB : subtype.Data1;
    // For 64 x 48 this gives 12288 bytes in RGB32, 6144 in YUY2 and 4608 in I420. There is no row
    // padding, so the width must suit the format.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * info.bmiHeader.biBitCount / 8);
    CMediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = info.bmiHeader.biSizeImage;
    type.SetFormat(FORMAT_VideoInfo2, &info, sizeof(info));
    return type;
}

// An RGB32 picture of top-down rows drawn by colour(x, y) = 0x00RRGGBB, stored bottom-up.
std::string Rgb32Picture(LONG width, LONG height, const std::function<DWORD(LONG, LONG)>& colour)
{
    // The fourth byte of a pixel ends up as the top byte of what colour returns, 0 for a plain
    // 0x00RRGGBB.
    std::string bytes(static_cast<size_t>(width * height * 4), '\0');
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            const DWORD value = colour(x, y);
            // Row y lands in stored row height - 1 - y: in a 16 x 8 picture the pixel (3, 0)
            // starts at byte (7 * 16 + 3) * 4 = 460. The little-endian copy leaves the bytes in
            // the order blue, green, red.
            std::memcpy(&bytes[static_cast<size_t>(((height - 1 - y) * width + x) * 4)], &value, 4);
        }
    return bytes;
}

// The colour at (x, y) of a bottom-up RGB32 picture.
DWORD Rgb32At(const std::string& picture, LONG width, LONG height, LONG x, LONG y)
{
    // Undoes the row flip of Rgb32Picture. Nothing checks the bounds, so the caller must know that
    // the string holds the whole picture and that the point lies in it.
    DWORD value = 0;
    std::memcpy(&value, picture.data() + ((height - 1 - y) * width + x) * 4, 4);
    // The fourth byte carries no colour in RGB32, so it is masked off and a filter may leave
    // anything there.
    return value & 0xFFFFFF;
}

// push source -> filter -> collecting sink.
struct VideoFilterGraph
{
    // The calls build on one another: the constructor adds the filter, ConnectInput and then
    // ConnectOutput complete the chain, and Run needs both source and sink. The filter's settings
    // go between these steps, before the output type is agreed on.
    explicit VideoFilterGraph(REFCLSID clsid, LPCWSTR name)
    {
        EXPECT_EQ(S_OK, graph.AddFilterByClsid(clsid, filter.Put(), name));
    }

    HRESULT ConnectInput(const AM_MEDIA_TYPE& type)
    {
        // The local reference ends with this method, and the graph that the filter was added to
        // keeps it alive. The raw pointer in source is therefore good for as long as the filter
        // stays in the graph.
        ComPtr<IBaseFilter> sourceFilter = MakeTestPushSource(type, &source);
        HRESULT hr = graph.GraphBuilder()->AddFilter(sourceFilter.Get(), L"Push Source");
        return FAILED(hr) ? hr
                          : graph.GraphBuilder()->ConnectDirect(PinOf(sourceFilter.Get(), PINDIR_OUTPUT).Get(),
                                                                PinOf(filter.Get(), PINDIR_INPUT).Get(), &type);
    }

    HRESULT ConnectOutput()
    {
        // The output is connected without a given type, unlike the input, so the filter's own
        // offer decides and OutputType can then be checked against it.
        ComPtr<IBaseFilter> sinkFilter = MakeCollectingSink(&sink, true, MEDIATYPE_Video);
        HRESULT hr = graph.GraphBuilder()->AddFilter(sinkFilter.Get(), L"Sink");
        return FAILED(hr) ? hr
                          : graph.GraphBuilder()->ConnectDirect(PinOf(filter.Get(), PINDIR_OUTPUT).Get(),
                                                                PinOf(sinkFilter.Get(), PINDIR_INPUT).Get(), nullptr);
    }

    // The filter's output type.
    CMediaType OutputType() { return ConnectionTypeOf(filter.Get()); }

    // Each picture with its start time (none when negative), then the end.
    long Run(const std::vector<std::string>& pictures, const std::vector<REFERENCE_TIME>& starts)
    {
        return RunPushedSamples(graph, *source, pictures, starts);
    }

    // Declared first and so destroyed last, after the reference to the filter has been released.
    CDSLibGraph graph;
    ComPtr<IBaseFilter> filter;
    CTestPushSource* source = nullptr;
    CCollectingSink* sink = nullptr;
};

const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& type)
{
    // The result points into the type's own format block, so the type has to outlive it; the tests
    // keep OutputType's result in a local for that reason. The sources offer VIDEOINFOHEADER2, so
    // a non-null result also shows that the filter's output uses the older, shorter header.
    return type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER)
               ? reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)
               : nullptr;
}

}  // namespace

// Output frames lie on a grid of whole target frames counted from time 0, not from the first
// picture. A frame shows the latest picture begun by its middle, so pictures between two middles
// are dropped, and a picture that spans several is repeated. The expected count, times and picture
// numbers are worked out from that rule alone.
TEST(FrameRateCorrector, DeliversTheTargetRateDroppingAndRepeatingPictures)
{
    static const struct
    {
        const char* name;
        double sourceRate;
        int pictures;
        double targetRate;
        // The input's first start time.
        REFERENCE_TIME offset;
    } kCases[] = {
        {"30 to 25 frames per second", 30, 60, 25, 0},
        {"10 to 25 frames per second", 10, 20, 25, 0},
        {"25 to 12.5 frames per second", 25, 50, 12.5, 0},
        {"29.97 to 30 frames per second, starting late", 30000.0 / 1001, 30, 30, 2000000},
    };
    const LONG width = 16, height = 8;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto sourceFrame = static_cast<REFERENCE_TIME>(kUnitsPerSecond / c.sourceRate);
        // The target frame time is rounded to the nearest unit: 30 frames per second give 333333,
        // 12.5 give 800000.
        const auto targetFrame = static_cast<REFERENCE_TIME>(kUnitsPerSecond / c.targetRate + 0.5);
        VideoFilterGraph graph(CLSID_PwFrameRateCorrector, L"PWFrameRateCorrector");
        ComPtr<IFrameRateCorrector> control;
        ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IFrameRateCorrector, control));
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(MEDIASUBTYPE_RGB32, width, height, sourceFrame)));
        // The rate is set before the output connects, so that the type agreed on there can carry
        // the new frame time.
        ASSERT_EQ(S_OK, control->SetFrameRate(c.targetRate));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        const CMediaType output = graph.OutputType();
        ASSERT_TRUE(VideoInfoOf(output));
        EXPECT_EQ(targetFrame, VideoInfoOf(output)->AvgTimePerFrame);

        // Picture i is painted with its number.
        std::vector<std::string> pictures;
        std::vector<REFERENCE_TIME> starts;
        for (int i = 0; i < c.pictures; ++i) {
            // The number sits in the blue byte; the largest here is 59, so one byte holds it and
            // it reads back unchanged.
            pictures.push_back(Rgb32Picture(width, height, [i](LONG, LONG) { return static_cast<DWORD>(i); }));
            // Each start is computed from i instead of adding up sourceFrame, so truncation does
            // not build up. At 30 frames per second picture 59 starts at 19666666, where 59 steps
            // of 333333 would reach just 19666647.
            starts.push_back(c.offset + static_cast<REFERENCE_TIME>(i * kUnitsPerSecond / c.sourceRate));
        }
        ASSERT_EQ(EC_COMPLETE, graph.Run(pictures, starts));

        const std::vector<CollectedSample> samples = graph.sink->Samples();
        const std::string bytes = graph.sink->Bytes();
        const REFERENCE_TIME end = c.offset + static_cast<REFERENCE_TIME>(c.pictures * kUnitsPerSecond / c.sourceRate);
        // The first frame whose middle is not before the first start; endSlot applies the same
        // rule to the end of the last picture. Starting at 2000000 with frames of 333333, (2000000
        // + 166666 - 1) / 333333 is 6, so the first frame starts at 1999998, slightly before its
        // picture. The end at 12010000 gives 36, hence 30 frames.
        const auto firstSlot = static_cast<long>((c.offset + targetFrame / 2 - 1) / targetFrame);
        const auto endSlot = static_cast<long>((end + targetFrame / 2 - 1) / targetFrame);
        // Sixty pictures at 30 frames per second last 20000000 units, so at 25 the slots run from
        // 0 up to 50 and fifty frames are due.
        ASSERT_EQ(static_cast<size_t>(endSlot - firstSlot), samples.size());
        // The sink's bytes hold the samples one after another, so this offset advances by the size
        // of each sample.
        size_t at = 0;
        for (size_t n = 0; n < samples.size(); ++n) {
            const REFERENCE_TIME slot = (firstSlot + static_cast<long>(n)) * targetFrame;
            EXPECT_TRUE(samples[n].timed);
            EXPECT_EQ(slot, samples[n].start) << "frame " << n;
            EXPECT_EQ(slot + targetFrame, samples[n].stop) << "frame " << n;
            // The latest picture that began by the middle of the frame.
            auto expected = static_cast<DWORD>((slot + targetFrame / 2 - c.offset) * c.sourceRate / kUnitsPerSecond);
            // From 30 to 25 frames per second, frames 0 to 3 have their middles at 0.6, 1.8, 3.0
            // and 4.2 pictures and show 0, 1, 3 and 4, so picture 2 is dropped. From 10 to 25,
            // picture 0 fills two frames and picture 1 the next three. The limit keeps the number
            // within the pictures sent.
            expected = std::min<DWORD>(expected, c.pictures - 1);
            EXPECT_EQ(expected, Rgb32At(bytes.substr(at, samples[n].size), width, height, 3, 3)) << "frame " << n;
            at += samples[n].size;
        }
    }
}

// Zero, a negative rate and values beyond either end are refused. No pin is connected, since the
// setter judges the rate by itself.
TEST(FrameRateCorrector, RefusesRatesOutsideItsRange)
{
    VideoFilterGraph graph(CLSID_PwFrameRateCorrector, L"PWFrameRateCorrector");
    ComPtr<IFrameRateCorrector> control;
    ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IFrameRateCorrector, control));
    for (double rate : {0.0, 0.09, 120.2, -25.0})
        EXPECT_EQ(E_INVALIDARG, control->SetFrameRate(rate)) << rate;
    double rate = 0;
    EXPECT_EQ(S_OK, control->GetFrameRate(&rate));
    // The refused calls leave the rate as it was, and 25 is what a new filter starts with.
    EXPECT_EQ(25.0, rate);
}

namespace {

const DWORD kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0;

// 64 x 48 (4:3): white, the outer eight columns on each side red.
std::string FramedPicture()
{
    // The red columns are 0 to 7 and 56 to 63. They reveal how the width was scaled or cut, while
    // the rows are all alike.
    return Rgb32Picture(64, 48, [](LONG x, LONG) { return x < 8 || x >= 56 ? kRed : kWhite; });
}

struct ResizeCase
{
    const char* name;
    bool enabled;
    LONG mode;
    LONG width, height;
    // Points of the output and their colours.
    struct Point
    {
        LONG x, y;
        DWORD colour;
    } points[4];
};

}  // namespace

// The points tell the modes apart by where red, white and black fall. Stretching to 32 columns
// halves the red edges to columns 0 to 3 and 28 to 31; stretching to 128 doubles them to 16
// columns each. The sampled points of these and the letterbox cases keep clear of the colour
// edges, where a scaler may blend.
TEST(VideoResizer, ScalesToTheSetSizeByItsMode)
{
    static const ResizeCase kCases[] = {
        {"off: the picture as it is",
         false,
         VIDEO_RESIZE_STRETCH,
         64,
         48,
         {{2, 24, kRed}, {32, 24, kWhite}, {61, 2, kRed}, {32, 46, kWhite}}},
        {"stretch",
         true,
         VIDEO_RESIZE_STRETCH,
         32,
         32,
         {{0, 16, kRed}, {16, 0, kWhite}, {31, 31, kRed}, {16, 31, kWhite}}},
        {"stretch borders, as stretch",
         true,
         VIDEO_RESIZE_STRETCH_BORDERS,
         128,
         48,
         {{1, 16, kRed}, {64, 0, kWhite}, {126, 47, kRed}, {64, 47, kWhite}}},
        // 4:3 in a square: 32 x 24 from row 4 on.
        {"letterbox into a square",
         true,
         VIDEO_RESIZE_LETTERBOX,
         32,
         32,
         {{16, 1, kBlack}, {16, 16, kWhite}, {16, 30, kBlack}, {0, 16, kRed}}},
        // 4:3 in 2:1: 42 x 32 from column 12 on.
        {"letterbox into a wide frame",
         true,
         VIDEO_RESIZE_LETTERBOX,
         64,
         32,
         {{5, 16, kBlack}, {14, 16, kRed}, {32, 16, kWhite}, {58, 16, kBlack}}},
        // The square centre of 48 x 48 leaves the red columns out.
        {"cut", true, VIDEO_RESIZE_CUT, 32, 32, {{0, 16, kWhite}, {31, 16, kWhite}, {16, 0, kWhite}, {16, 31, kWhite}}},
        {"pan and scan, as cut",
         true,
         VIDEO_RESIZE_PAN_SCAN,
         32,
         32,
         {{0, 0, kWhite}, {31, 31, kWhite}, {0, 31, kWhite}, {31, 0, kWhite}}},
    };
    for (const ResizeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        VideoFilterGraph graph(CLSID_PwVideoResizer, L"Video Resizer");
        ComPtr<IVideoResizer> resizer;
        ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IVideoResizer, resizer));
        // Settings follow the input connection and precede the output's, where the new size has to
        // show in the media type.
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(MEDIASUBTYPE_RGB32, 64, 48, 400000)));
        // In the order the batch encoder calls them.
        ASSERT_EQ(S_OK, resizer->SetEnhancementMode(3));
        ASSERT_EQ(S_OK, resizer->SetOutputSize(c.width, c.height));
        ASSERT_EQ(S_OK, resizer->SetResizeMode(c.mode));
        ASSERT_EQ(S_OK, resizer->EnableResize(c.enabled));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        const CMediaType output = graph.OutputType();
        const VIDEOINFOHEADER* info = VideoInfoOf(output);
        ASSERT_TRUE(info);
        EXPECT_EQ(MEDIASUBTYPE_RGB32, output.subtype);
        EXPECT_EQ(c.width, info->bmiHeader.biWidth);
        EXPECT_EQ(c.height, info->bmiHeader.biHeight);

        ASSERT_EQ(EC_COMPLETE, graph.Run({FramedPicture()}, {0}));
        const std::string picture = graph.sink->Bytes();
        // This must stop the test on a wrong size, because Rgb32At reads without checking bounds.
        ASSERT_EQ(static_cast<size_t>(c.width * c.height * 4), picture.size());
        for (const auto& p : c.points)
            EXPECT_EQ(p.colour, Rgb32At(picture, c.width, c.height, p.x, p.y)) << p.x << ", " << p.y;
    }
}

// No resize mode is set, and none is needed: 64 x 48 and 32 x 24 are both 4:3, so neither bars nor
// cuts come into play.
TEST(VideoResizer, ScalesYuvPicturesKeepingTheirSubtype)
{
    static const struct
    {
        const char* name;
        GUID subtype;
        // Bytes of a 32 x 24 picture.
        size_t bytes;
    } kCases[] = {{"YUY2", MEDIASUBTYPE_YUY2, 32 * 24 * 2}, {"I420", kI420, 32 * 24 * 3 / 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        VideoFilterGraph graph(CLSID_PwVideoResizer, L"Video Resizer");
        ComPtr<IVideoResizer> resizer;
        ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IVideoResizer, resizer));
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(c.subtype, 64, 48, 400000)));
        ASSERT_EQ(S_OK, resizer->SetOutputSize(32, 24));
        ASSERT_EQ(S_OK, resizer->EnableResize(TRUE));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        EXPECT_EQ(c.subtype, graph.OutputType().subtype);
        // Mid grey: luma and chroma bytes alike.
        ASSERT_EQ(EC_COMPLETE, graph.Run({std::string(64 * 48 * (c.subtype == kI420 ? 3 : 4) / 2, '\x80')}, {0}));
        // A uniform picture stays uniform under any averaging, so the whole output can be compared
        // byte for byte whatever way the filter scales. A plane of wrong size or place would show
        // as a different byte or length.
        const std::string picture = graph.sink->Bytes();
        ASSERT_EQ(c.bytes, picture.size());
        EXPECT_EQ(std::string(c.bytes, '\x80'), picture);
    }
}

// The top-down even rows are kept and the odd rows are rebuilt from their neighbours. In the first
// case the black odd rows vanish. In the ramp, row 5 becomes the mean of rows 4 and 6, (16 + 24) /
// 2 = 20, which is its old value. Row 31 has no row below and repeats row 30, so it shows 120
// instead of 124.
TEST(Deinterlacer, LeavesNoCombAndKeepsProgressivePictures)
{
    static const struct
    {
        const char* name;
        std::function<DWORD(LONG, LONG)> colour;
        // The colour of every row of the output (from its middle column).
        std::function<DWORD(LONG)> expected;
    } kCases[] = {
        // Two fields of a moving picture: white in one, black in the other.
        {"two different fields", [](LONG, LONG y) { return y % 2 ? kBlack : kWhite; }, [](LONG) { return kWhite; }},
        {"a vertical ramp", [](LONG, LONG y) { return static_cast<DWORD>(y * 4 * 0x010101); },
         [](LONG y) { return static_cast<DWORD>((y == 31 ? 30 : y) * 4 * 0x010101); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        VideoFilterGraph graph(CLSID_PwDeinterlacer, L"Simple video deinterlacer");
        // As the AVI source offers it: interlaced RGB32.
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(MEDIASUBTYPE_RGB32, 32, 32, 400000, AMINTERLACE_IsInterlaced)));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        const CMediaType output = graph.OutputType();
        ASSERT_TRUE(VideoInfoOf(output));
        EXPECT_EQ(MEDIASUBTYPE_RGB32, output.subtype);
        ASSERT_EQ(EC_COMPLETE, graph.Run({Rgb32Picture(32, 32, c.colour)}, {0}));
        const std::string picture = graph.sink->Bytes();
        ASSERT_EQ(32u * 32 * 4, picture.size());
        // Every row is checked, since a comb would show in alternate rows; column 16 stands for
        // the row, which has one colour throughout.
        for (LONG y = 0; y < 32; ++y)
            EXPECT_EQ(c.expected(y), Rgb32At(picture, 32, 32, 16, y)) << "row " << y;
    }
}

// The points sit directly on both sides of the borders, so an offset wrong by one column or row is
// noticed. The picture is centred: in 96 columns it starts at (96 - 64) / 2 = 16 and ends at 79.
// In a narrower frame the same sum cuts instead, leaving columns 16 to 47, which are clear of the
// red.
TEST(BlackBorder, PutsThePictureUnscaledInABlackFrame)
{
    static const struct
    {
        const char* name;
        LONG width, height;
        struct
        {
            LONG x, y;
            DWORD colour;
        } points[4];
    } kCases[] = {
        {"its own size without a frame", 0, 0, {{0, 0, kRed}, {32, 24, kWhite}, {63, 47, kRed}, {8, 0, kWhite}}},
        // 64 x 48 in 96 x 48: bars of 16 columns at the sides.
        {"pillarbox", 96, 48, {{15, 24, kBlack}, {16, 24, kRed}, {79, 24, kRed}, {80, 24, kBlack}}},
        // 64 x 48 in 64 x 80: bars of 16 rows above and below.
        {"letterbox", 64, 80, {{32, 15, kBlack}, {32, 16, kWhite}, {0, 63, kRed}, {32, 64, kBlack}}},
        // 64 x 48 in 32 x 48: the middle 32 columns, all white.
        {"a narrower frame", 32, 48, {{0, 0, kWhite}, {31, 0, kWhite}, {0, 47, kWhite}, {31, 47, kWhite}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        VideoFilterGraph graph(CLSID_PwBlackBorder, L"PW Black Border Filter");
        ComPtr<IBlackBorder> border;
        ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IBlackBorder, border));
        // The frame size is given before either pin connects, unlike the resizer's settings.
        ASSERT_EQ(S_OK, border->SetFrameSize(c.width, c.height));
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(MEDIASUBTYPE_RGB32, 64, 48, 400000)));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        // A frame side of 0 stands for the input's own, so the expected size falls back to 64 x
        // 48.
        const LONG width = c.width ? c.width : 64, height = c.height ? c.height : 48;
        ASSERT_EQ(EC_COMPLETE, graph.Run({FramedPicture()}, {0}));
        const std::string picture = graph.sink->Bytes();
        ASSERT_EQ(static_cast<size_t>(width * height * 4), picture.size());
        for (const auto& p : c.points)
            EXPECT_EQ(p.colour, Rgb32At(picture, width, height, p.x, p.y)) << p.x << ", " << p.y;
    }
}

// An odd side grows by one, 31 x 23 to 32 x 24, and 0 x 0 keeps the input's size. A refused size
// changes nothing: the graph still connects with resizing enabled and delivers 64 x 48, as if no
// size had been set.
TEST(VideoResizer, TakesSizesRoundingOddSidesUp)
{
    static const struct
    {
        LONG width, height;
        HRESULT result;
        LONG outputWidth, outputHeight;
    } kCases[] = {
        {31, 23, S_OK, 32, 24},
        {0, 0, S_OK, 64, 48},
        {1, 10, E_INVALIDARG, 64, 48},
        {320, 4098, E_INVALIDARG, 64, 48},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        VideoFilterGraph graph(CLSID_PwVideoResizer, L"Video Resizer");
        ComPtr<IVideoResizer> resizer;
        ASSERT_HRESULT_SUCCEEDED(graph.filter.As(IID_IVideoResizer, resizer));
        ASSERT_EQ(S_OK, graph.ConnectInput(PictureType(MEDIASUBTYPE_RGB32, 64, 48, 400000)));
        EXPECT_EQ(c.result, resizer->SetOutputSize(c.width, c.height));
        ASSERT_EQ(S_OK, resizer->EnableResize(TRUE));
        ASSERT_EQ(S_OK, graph.ConnectOutput());
        const CMediaType output = graph.OutputType();
        ASSERT_TRUE(VideoInfoOf(output));
        EXPECT_EQ(c.outputWidth, VideoInfoOf(output)->bmiHeader.biWidth);
        EXPECT_EQ(c.outputHeight, VideoInfoOf(output)->bmiHeader.biHeight);
    }
}
