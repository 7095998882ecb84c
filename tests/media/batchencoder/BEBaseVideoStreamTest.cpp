// The destination video stream on the AVI splitter's pin of a small
// uncompressed file: the Windows Media chain with its stages, each encoder's
// chain in one and two passes, the QVM2 option blocks (through a stand-in
// encoder), the refusals, and the two-pass statistics file.
#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "BEBaseVideoStream.h"

#include "BEAVCSettings.h"
#include "BECmAudioSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"
#include "BEQvm2OptionBlock.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "FakeQvm2Encoder.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>

namespace {

using testsupport::FilterNames;

class VideoStream : public testing::Test
{
protected:
    // The splitter's video pin of a 64 x 48 RGB24 AVI at 25 frames per second.
    ComPtr<IPin> SourcePin()
    {
        const CString path = folder / "source.avi";
        std::string output;
        // Five frames at 25 per second make a clip of 0.2 seconds, short enough to encode in every
        // case. The bgr24 byte order is what DirectShow calls RGB24, the subtype the tests expect
        // from the splitter. The tests need an ffmpeg that can be run by this name.
        const std::string command = "ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=25 -frames:v 5 "
                                    "-c:v rawvideo -pix_fmt bgr24 -y " +
                                    testsupport::NativePathArgument(path);
        // ffmpeg's own output is printed when it fails, since the later steps would only report a
        // file that cannot be opened.
        EXPECT_EQ(0, testsupport::RunNativeTool(command, output)) << output;
        IGraphBuilder* builder = graph.GraphBuilder();
        ComPtr<IBaseFilter> file = testsupport::AddFileSource(builder, path);
        ComPtr<IBaseFilter> splitter = testsupport::AddSystemFilter(builder, CLSID_AviSplitter, L"Splitter");
        EXPECT_EQ(S_OK, testsupport::ConnectFirstPins(builder, file.Get(), splitter.Get()));
        ComPtr<IPin> pin = testsupport::PinOf(splitter.Get(), PINDIR_OUTPUT);
        EXPECT_TRUE(pin);
        return pin;
    }

    // Windows Media settings asking for that size.
    static CDSLibBECmVideoSettingWMV* ChooseWmv(CDSLibBECmVideoSettings& settings, int width, int height)
    {
        // EXPECT rather than ASSERT, because the function returns a value; a caller that goes on
        // to use the pointer checks it for null first.
        EXPECT_EQ(S_OK, settings.SelectItem("CDSLibBECmVideoSettingWMV", 0, 0));
        auto* wmv = dynamic_cast<CDSLibBECmVideoSettingWMV*>(settings.GetItem(settings.GetChoice()));
        EXPECT_NE(nullptr, wmv);
        if (wmv) {
            wmv->iResize_width.value = width;
            wmv->iResize_height.value = height;
        }
        // This points at the item inside the settings, so a test can go on changing it and the
        // stream sees the change with the next SetSettings.
        return wmv;
    }

    // Declared ahead of the graph and so destroyed after it, once the source filter no longer
    // holds source.avi.
    testsupport::TempFolder folder;
    CDSLibGraph graph;
};

TEST_F(VideoStream, WindowsMediaWithoutStagesHandsOutTheSourcePin)
{
    ComPtr<IPin> source = SourcePin();
    CDSLibBECmVideoSettings settings;
    ChooseWmv(settings, 64, 48);
    CDSLibBEBaseVideoStream stream(&graph);
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    // A null type is accepted here, unlike in the audio stream, which refuses it with
    // E_INVALIDARG.
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));

    // The asked rate is the source's: no corrector; the size is the picture's: no resizer.
    CDSLibBECmFileFormatSettings format;
    format.bChangeFrameRate.value = true;
    // A rate change is asked for, but 25.005 lies so close to the source's 25 that it counts as
    // the same rate.
    format.dFrameRate.value = 25.005;
    AM_MEDIA_TYPE delivered = {};
    // Configure fills in the delivered type, and the caller then owns its format block and has to
    // free it.
    ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SINGLE, &delivered));
    EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter"}), FilterNames(graph.FilterGraph2()));
    EXPECT_EQ(MEDIATYPE_Video, delivered.majortype);
    EXPECT_EQ(MEDIASUBTYPE_RGB24, delivered.subtype);
    // The header lies inside the format block of the delivered type, so it may only be read before
    // FreeMediaType.
    const VIDEOINFOHEADER* header = FormatBlockAs<VIDEOINFOHEADER>(delivered, FORMAT_VideoInfo);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(64, header->bmiHeader.biWidth);
    // The height is negative for a picture stored from the top down, so only its size is compared.
    EXPECT_EQ(48, std::abs(header->bmiHeader.biHeight));
    FreeMediaType(delivered);

    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, stream.GetOutputPin(output.Put()));
    // The very same pin object, not just an equal one: nothing was put behind the splitter.
    EXPECT_EQ(source.Get(), output.Get());
}

// A new rate brings in the frame rate corrector and a new size the resizer, each only where it is
// needed. The pictures are then run to the end, since a chain that connects may still fail to
// deliver.
TEST_F(VideoStream, WindowsMediaGetsTheStagesThatRateAndSizeAskFor)
{
    const struct
    {
        const char* name;
        // When this is false the rate beside it must be ignored: the row with a new size names 15
        // but keeps the source's 25 frames per second.
        bool change;
        double rate;
        int width, height;
        std::vector<std::wstring> added;
        std::wstring outputFilter;
        // Time per frame in units of 100 nanoseconds, 10000000 divided by the rate: 15 gives
        // 666666, 10 gives 1000000, and the source's 25 gives 400000.
        REFERENCE_TIME frame;
        LONG outWidth, outHeight;
    } cases[] = {
        {"a new rate", true, 15, 64, 48, {L"PWFrameRateCorrector"}, L"PWFrameRateCorrector", 666666, 64, 48},
        {"a new size", false, 15, 32, 24, {L"Video Resizer"}, L"Video Resizer", 400000, 32, 24},
        {"both", true, 10, 96, 72, {L"PWFrameRateCorrector", L"Video Resizer"}, L"Video Resizer", 1000000, 96, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin();
        CDSLibBECmVideoSettings settings;
        ChooseWmv(settings, c.width, c.height);
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        CDSLibBECmFileFormatSettings format;
        format.bChangeFrameRate.value = c.change;
        format.dFrameRate.value = c.rate;
        AM_MEDIA_TYPE delivered = {};
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SINGLE, &delivered));
        std::vector<std::wstring> expected = c.added;
        expected.push_back(L"File Source");
        expected.push_back(L"Splitter");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, FilterNames(graph.FilterGraph2()));

        ComPtr<IPin> output;
        ASSERT_EQ(S_OK, stream.GetOutputPin(output.Put()));
        PIN_INFO info = {};
        ASSERT_EQ(S_OK, output->QueryPinInfo(&info));
        FILTER_INFO filter = {};
        // Both query calls return referenced interfaces, so the graph and the filter are released
        // once the name is in the local structure.
        info.pFilter->QueryFilterInfo(&filter);
        if (filter.pGraph)
            filter.pGraph->Release();
        info.pFilter->Release();
        // With both stages the pin must belong to the resizer, which puts the rate corrector ahead
        // of it in the chain.
        EXPECT_EQ(c.outputFilter, filter.achName);

        DSLibVideoHeader header;
        ASSERT_EQ(S_OK, DSLibGetPinVideoHeader(output.Get(), &header));
        EXPECT_EQ(c.outWidth, header.bitmap.biWidth);
        EXPECT_EQ(c.outHeight, std::abs(header.bitmap.biHeight));
        // 10000000 / 15 is not a whole number, so a difference of one unit by rounding is allowed.
        EXPECT_NEAR(c.frame, header.avgTimePerFrame, 1);
        EXPECT_EQ(MEDIATYPE_Video, delivered.majortype);
        FreeMediaType(delivered);

        // The pictures reach the end of the chain.
        ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.GraphBuilder(), CLSID_NullRenderer, L"Sink");
        ASSERT_EQ(S_OK,
                  graph.GraphBuilder()->Connect(output.Get(), testsupport::PinOf(sink.Get(), PINDIR_INPUT).Get()));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
    }
}

// Takes one stream through each state and checks that the refusals differ by cause: E_POINTER for
// something that is null or not set yet, E_INVALIDARG for a value or state that cannot work,
// E_FAIL for a pin that does not exist yet.
TEST_F(VideoStream, RefusesWhatItCannotBuild)
{
    ComPtr<IPin> source = SourcePin();
    CDSLibBECmFileFormatSettings format;
    CDSLibBEBaseVideoStream stream(&graph);
    IPin* none = nullptr;

    EXPECT_EQ(E_POINTER, stream.SetSettings(nullptr));
    CDSLibBECmAudioSettings audio;
    EXPECT_EQ(E_INVALIDARG, stream.SetSettings(&audio));
    // Neither settings object above was accepted, so there is nothing to build from.
    EXPECT_EQ(E_POINTER, stream.ConnectInput(source.Get(), nullptr));
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_SINGLE, nullptr));
    EXPECT_EQ(E_POINTER, stream.GetOutputPin(nullptr));
    EXPECT_EQ(E_FAIL, stream.GetOutputPin(&none));

    CDSLibBECmVideoSettings settings;
    CDSLibBECmVideoSettingWMV* wmv = ChooseWmv(settings, 64, 48);
    ASSERT_NE(nullptr, wmv);
    // The external encoder flag passes SetSettings and is refused by ConnectInput, as in the audio
    // stream.
    wmv->bUseExternalEncoder = true;
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    EXPECT_EQ(E_INVALIDARG, stream.ConnectInput(source.Get(), nullptr));

    wmv->bUseExternalEncoder = false;
    // The settings are handed over again after the flag is cleared, and the earlier refusal must
    // not stand in the way of a new attempt.
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    // With usable settings in place the missing pin is now the cause.
    EXPECT_EQ(E_POINTER, stream.ConnectInput(nullptr, nullptr));
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
    EXPECT_EQ(E_POINTER, stream.Configure(nullptr, BE_PASS_SINGLE, nullptr));
    // Windows Media encodes in one pass only.
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_ANALYSE, nullptr));
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_SECOND, nullptr));
    // A rate change outside 0.1 to 120.1 for a source of known rate.
    format.bChangeFrameRate.value = true;
    format.dFrameRate.value = 150;
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_SINGLE, nullptr));
    // None of the refused Configure calls may leave a stage behind in the graph.
    EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter"}), FilterNames(graph.FilterGraph2()));
}

TEST(VideoStreamStatsFile, IsNamedOnceAndDeletedWithTheStream)
{
    testsupport::TempFolder folder;
    CDSLibGraph graph;
    std::string name;
    {
        // The inner scope ends the stream's life, and with it the life of the statistics file,
        // before the check at the end.
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.BuildStatsFileName(std::string(folder.Path()) + "\\"));
        name = stream.GetStatsFileName();
        // The folder goes into the pattern as literal text: each character with a meaning in
        // regular expressions, above all the backslash, gets a backslash in front. Then follow
        // "video", a GUID as upper-case groups of 8, 4, 4, 4 and 12 hexadecimal digits, and
        // ".log".
        const std::regex pattern(
            std::regex_replace(std::string(folder.Path()), std::regex(R"([\\.$^()\[\]{}+*?|])"), R"(\$&)") +
            R"(\\video[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.log)");
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
        // A stream keeps its first name: the second call answers S_FALSE and changes nothing,
        // although the folder is written differently this time.
        EXPECT_EQ(S_FALSE, stream.BuildStatsFileName(std::string(folder.Path())));
        EXPECT_EQ(name, stream.GetStatsFileName());
        // No encoder runs in this test, so it writes the file itself to give the stream something
        // to delete.
        ASSERT_TRUE(testsupport::WriteFileBytes(name.c_str(), "statistics"));
    }
    // The name was copied into a string outside the scope, because the stream that held it is gone
    // by now.
    EXPECT_FALSE(testsupport::FileExistsAt(name.c_str()));
}

TEST(VideoStreamStatsFile, ATooLongFolderFallsBackToTheTemporaryFolder)
{
    CDSLibGraph graph;
    char temp[MAX_PATH + 1] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH + 1, temp));
    struct Case
    {
        // Counts the closing backslash. 214 + 45 + 1 = 260 just fits, while 215 makes 261 and goes
        // to the temporary folder.
        size_t folderLength;
        HRESULT expected;
        bool inTemp;
    };
    // "video" + 36 GUID characters + ".log" is 45 characters; with its
    // terminator the name must fit into 260.
    const Case cases[] = {{200, S_OK, false}, {214, S_OK, false}, {215, S_FALSE, true}, {400, S_FALSE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        // "C:\" and the closing backslash take four characters and the rest is filled up, so 214
        // needs 210 letters. The test does not create the folder; the name has to be built without
        // it.
        const std::string folder = "C:\\" + std::string(c.folderLength - 4, 'f') + "\\";
        ASSERT_EQ(c.folderLength, folder.size());
        CDSLibBEBaseVideoStream stream(&graph);
        // S_FALSE here tells of the fallback; in the test above the same code meant that a name
        // was already there.
        EXPECT_EQ(c.expected, stream.BuildStatsFileName(folder));
        const std::string& name = stream.GetStatsFileName();
        // MAX_PATH counts the terminator, so the name itself may have 259 characters at most.
        EXPECT_GT(size_t(MAX_PATH), name.size());
        // Compares everything up to and including the last backslash. GetTempPathA returns its
        // path with a closing backslash, so the two sides match as they are.
        EXPECT_EQ(c.inTemp ? std::string(temp) : folder, name.substr(0, name.rfind('\\') + 1));
    }
}

}  // namespace

namespace {

class Qvm2VideoStream : public VideoStream
{
protected:
    // QVM2 settings for the stand-in encoder, resizing by the normal method.
    static CDSLibBECmVideoSettingQVM2* ChooseQvm2(CDSLibBECmVideoSettings& settings, int width, int height,
                                                  bool keepAspect)
    {
        EXPECT_EQ(S_OK, settings.SelectItem("CDSLibBECmVideoSettingQVM2", 0, 0));
        auto* qvm2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(settings.GetItem(settings.GetChoice()));
        EXPECT_NE(nullptr, qvm2);
        if (qvm2) {
            qvm2->guidEncoder = CFakeQvm2Encoder::kClsid;
            qvm2->iResize_width.value = width;
            qvm2->iResize_height.value = height;
            qvm2->bKeepAspectRatio.value = keepAspect;
            // This number is looked for again in the recorded blocks.
            qvm2->iBitrate.value = 700;
            EXPECT_EQ(S_OK, qvm2->eResize_method.SelectValue(0));
        }
        return qvm2;
    }

    // Lives as long as the test does; its Last() gives access to the encoder that the stream
    // created most recently.
    FakeQvm2EncoderClass encoderClass;
};

// One Configure sends three options: the reset block as number 3, then the real block as number 5
// and once more as number 3. The order is part of the contract, since a reset sent later would
// undo the settings.
TEST_F(Qvm2VideoStream, TheEncoderIsResetThenGivenTheBlockAsOptionsFiveAndThree)
{
    ComPtr<IPin> source = SourcePin();
    CDSLibBECmVideoSettings settings;
    ChooseQvm2(settings, 64, 48, false);
    CDSLibBEBaseVideoStream stream(&graph);
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
    EXPECT_EQ(S_FALSE, stream.ConnectInput(source.Get(), nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter", L"Video Encoder"}),
              FilterNames(graph.FilterGraph2()));
    // The splitter's pictures go straight into the encoder, without a conversion in between.
    EXPECT_EQ(MEDIASUBTYPE_RGB24, stream.GetConnectionType().subtype);

    CDSLibBECmFileFormatSettings format;
    AM_MEDIA_TYPE delivered = {};
    ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SINGLE, &delivered));
    EXPECT_EQ(0x44495658u, delivered.subtype.Data1);
    FreeMediaType(delivered);

    CFakeQvm2Encoder* encoder = FakeQvm2EncoderClass::Last();
    ASSERT_NE(nullptr, encoder);
    ASSERT_EQ(3u, encoder->options.size());
    EXPECT_EQ(3, encoder->options[0].first);
    const Qvm2EncoderOptions reset = BEQvm2ResetBlock();
    // The comparison covers every byte of the structure, so unused fields and the space behind
    // short strings must be filled the same way in both blocks.
    EXPECT_EQ(0, std::memcmp(&reset, &encoder->options[0].second, sizeof reset));
    EXPECT_EQ(5, encoder->options[1].first);
    EXPECT_EQ(3, encoder->options[2].first);
    EXPECT_EQ(0, std::memcmp(&encoder->options[1].second, &encoder->options[2].second, sizeof(Qvm2EncoderOptions)));
    const Qvm2EncoderOptions& block = encoder->options[1].second;
    // A single pass is number 0 and names no statistics file; the two-pass test below sees 1 and 2
    // with a path.
    EXPECT_EQ(0, block.pass);
    EXPECT_EQ(700, block.bitrate);
    EXPECT_EQ('\0', block.statsPath[0]);
    // The picture has the asked size already.
    EXPECT_EQ(0, block.resize);
    // The size is filled in even when no resize is asked for.
    EXPECT_EQ(64, block.resizeWidth);
    EXPECT_EQ(48, block.resizeHeight);
}

TEST_F(Qvm2VideoStream, TheSecondPassReceivesTheFirstPassesBlockWithoutNewStages)
{
    ComPtr<IPin> source = SourcePin();
    CDSLibBECmVideoSettings settings;
    // Half of the 64 x 48 source in both directions, so a resizer has to join the chain.
    ChooseQvm2(settings, 32, 24, false);
    std::string statsFile;
    {
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        // The name must exist before the first pass is configured, because the encoder learns the
        // path from its block.
        ASSERT_EQ(S_OK, stream.BuildStatsFileName(std::string(folder.Path())));
        statsFile = stream.GetStatsFileName();
        CDSLibBECmFileFormatSettings format;
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_ANALYSE, nullptr));
        const std::vector<std::wstring> firstPass = FilterNames(graph.FilterGraph2());
        EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter", L"Video Encoder", L"Video Resizer"}),
                  firstPass);
        // Stands in for the statistics of a first pass, since the graph is never run in this test.
        ASSERT_TRUE(testsupport::WriteFileBytes(statsFile.c_str(), "first pass"));

        // The settings change between the passes; the second pass keeps the first's.
        auto* qvm2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(settings.GetItem(settings.GetChoice()));
        // The recorded second block must still say 700.
        qvm2->iBitrate.value = 5000;
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SECOND, nullptr));
        EXPECT_EQ(firstPass, FilterNames(graph.FilterGraph2()));

        CFakeQvm2Encoder* encoder = FakeQvm2EncoderClass::Last();
        ASSERT_NE(nullptr, encoder);
        // Two Configure calls with three options each. Index 1 holds the first pass's block and
        // index 4 the second's; 0 and 3 are the resets.
        ASSERT_EQ(6u, encoder->options.size());
        // A copy, because its pass number is changed below for the comparison.
        Qvm2EncoderOptions first = encoder->options[1].second;
        const Qvm2EncoderOptions& second = encoder->options[4].second;
        EXPECT_EQ(1, first.pass);
        EXPECT_EQ(statsFile, first.statsPath);
        EXPECT_EQ(2, second.pass);
        EXPECT_EQ(700, second.bitrate);
        // The pass number is the one difference allowed: once it is made equal, the blocks must
        // match byte for byte, including the path and the bit rate.
        first.pass = 2;
        EXPECT_EQ(0, std::memcmp(&first, &second, sizeof first));
        // The encoder's input comes from the resizer at the asked size.
        EXPECT_EQ(0, second.resize);
        EXPECT_EQ(32, second.resizeWidth);
        EXPECT_EQ(24, second.resizeHeight);
    }
    EXPECT_FALSE(testsupport::FileExistsAt(statsFile.c_str()));
}

// With the aspect ratio kept, the height follows from the width and the stream's ratio, not from
// the 48 that was asked for. At 16:9 a width of 64 gives 64 * 9 / 16 = 36, which differs from the
// picture, so resize is 1. The picture's own 4:3 gives 64 * 3 / 4 = 48, the size it already has,
// so resize is 0. Without a width nothing can be derived and the asked height stands.
TEST_F(Qvm2VideoStream, TheEncodersOwnResizeFollowsTheStreamsAspect)
{
    const struct
    {
        const char* name;
        int width;
        bool keepAspect;
        // -1 for both means that no ratio was given, and the picture's own 64 x 48 decides.
        LONGLONG aspectX, aspectY;
        int resize, outWidth, outHeight;
    } cases[] = {
        {"a 16:9 stream", 64, true, 16, 9, 1, 64, 36},
        {"the picture's own 4:3", 64, true, -1, -1, 0, 64, 48},
        {"no width asked", 0, true, 16, 9, 0, 0, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin();
        CDSLibBECmVideoSettings settings;
        ChooseQvm2(settings, c.width, 48, c.keepAspect);
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        // The ratio is set before the chain is built, so it is known when Configure works out the
        // size.
        stream.SetAspectRatio(c.aspectX, c.aspectY);
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        CDSLibBECmFileFormatSettings format;
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SINGLE, nullptr));
        // There is no Video Resizer even in the 16:9 row, where the size changes: the encoder
        // scales by itself here. In the two-pass test, with the aspect ratio not kept, a filter
        // did it.
        EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter", L"Video Encoder"}),
                  FilterNames(graph.FilterGraph2()));
        CFakeQvm2Encoder* encoder = FakeQvm2EncoderClass::Last();
        ASSERT_NE(nullptr, encoder);
        // Still three options in each row, so each row has its own encoder and not the previous
        // one with its record.
        ASSERT_EQ(3u, encoder->options.size());
        const Qvm2EncoderOptions& block = encoder->options[1].second;
        EXPECT_EQ(c.resize, block.resize);
        EXPECT_EQ(c.outWidth, block.resizeWidth);
        EXPECT_EQ(c.outHeight, block.resizeHeight);
    }
}

}  // namespace

namespace {

// A FOURCC subtype keeps its four letters in Data1 with the first in the lowest byte. For
// 0x47504A4D the shifts by 0, 8, 16 and 24 bits give 0x4D, 0x4A, 0x50 and 0x47, which reads
// "MJPG".
std::string FourccText(const GUID& subtype)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[i] = static_cast<char>((subtype.Data1 >> (8 * i)) & 0xFF);
    return text;
}

// Settings with the codec chosen at the source's size and a small bit rate.
CPSDOM* ChooseCodec(CDSLibBECmVideoSettings& settings, LPCSTR className)
{
    if (FAILED(settings.SelectItem(className, 0, 0)))
        return nullptr;
    CPSDOM* item = settings.GetItem(settings.GetChoice());
    // The named classes are tried first and the common resizing class last, so it serves the
    // encoders without a branch of their own. The AVC branch sets no size. Asking for the source's
    // 64 x 48 keeps the resizer out of the chain, which the filter lists of the tests rely on.
    if (auto* qvm2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(item)) {
        qvm2->iResize_width.value = 64;
        qvm2->iResize_height.value = 48;
        qvm2->iBitrate.value = 300;
    } else if (auto* avc = dynamic_cast<QVM2x2PropertyAVCProfile*>(item)) {
        avc->iBitrate.value = 300;
    } else if (auto* resizing = dynamic_cast<CDSLibBECmVideoResizingSettings*>(item)) {
        resizing->iResize_width.value = 64;
        resizing->iResize_height.value = 48;
        resizing->iBitrate.value = 300;
    }
    return item;
}

// Works with real encoders, unlike the QVM2 tests above, so a row fails where the encoder is not
// available. It checks the announced subtype and that the whole clip can be encoded.
TEST_F(VideoStream, EachEncoderClassBuildsAChainThatEncodesTheFile)
{
    const struct
    {
        LPCSTR className;
        const char* fourcc;
    } cases[] = {
        {"CDSLibBECmVideoSettingQVM2", "DX50"},  // the settings' first FOURCC
        {"QVM2x2PropertyAVCProfile", "AVC1"},
        {"CDSLibBECmVideoSettingMJPEG", "MJPG"},
        {"CDSLibBECmVideoSettingFLV", "FLV1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin();
        CDSLibBECmVideoSettings settings;
        ASSERT_NE(nullptr, ChooseCodec(settings, c.className));
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        CDSLibBECmFileFormatSettings format;
        AM_MEDIA_TYPE delivered = {};
        // The delivered type already names the compressed format although nothing is connected to
        // the encoder's output yet.
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SINGLE, &delivered));
        EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Splitter", L"Video Encoder"}),
                  FilterNames(graph.FilterGraph2()));
        EXPECT_EQ(MEDIATYPE_Video, delivered.majortype);
        EXPECT_EQ(c.fourcc, FourccText(delivered.subtype));
        FreeMediaType(delivered);

        ComPtr<IPin> output;
        ASSERT_EQ(S_OK, stream.GetOutputPin(output.Put()));
        ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.GraphBuilder(), CLSID_NullRenderer, L"Sink");
        ASSERT_EQ(S_OK,
                  graph.GraphBuilder()->Connect(output.Get(), testsupport::PinOf(sink.Get(), PINDIR_INPUT).Get()));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
    }
}

// Runs the clip twice through one chain: the first run leaves the statistics, the second is
// configured with the sink still connected. MJPEG is missing from the list because it takes a
// single pass only, as the next test shows.
TEST_F(VideoStream, TwoPassEncodersRunBothPassesOnOneChain)
{
    const LPCSTR classes[] = {"CDSLibBECmVideoSettingQVM2", "QVM2x2PropertyAVCProfile", "CDSLibBECmVideoSettingFLV"};
    for (LPCSTR className : classes) {
        SCOPED_TRACE(className);
        ASSERT_EQ(S_OK, graph.StopAndRemoveAll());
        ComPtr<IPin> source = SourcePin();
        CDSLibBECmVideoSettings settings;
        ASSERT_NE(nullptr, ChooseCodec(settings, className));
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        ASSERT_EQ(S_OK, stream.BuildStatsFileName(std::string(folder.Path())));
        CDSLibBECmFileFormatSettings format;
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_ANALYSE, nullptr));
        ComPtr<IPin> output;
        ASSERT_EQ(S_OK, stream.GetOutputPin(output.Put()));
        ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(graph.GraphBuilder(), CLSID_NullRenderer, L"Sink");
        ASSERT_EQ(S_OK,
                  graph.GraphBuilder()->Connect(output.Get(), testsupport::PinOf(sink.Get(), PINDIR_INPUT).Get()));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
        // Here the encoder itself has to write the file, under the name the stream gave it.
        EXPECT_TRUE(testsupport::FileExistsAt(stream.GetStatsFileName().c_str()));

        // The second pass reconfigures the connected chain.
        ASSERT_EQ(S_OK, stream.Configure(&format, BE_PASS_SECOND, nullptr));
        // The same filters as before and one encoder only: the second pass must not rebuild the
        // chain or disconnect the sink.
        EXPECT_EQ((std::vector<std::wstring>{L"File Source", L"Sink", L"Splitter", L"Video Encoder"}),
                  FilterNames(graph.FilterGraph2()));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), 30000));
    }
}

TEST_F(VideoStream, RefusesPassesAndModesTheEncoderCannotTake)
{
    ComPtr<IPin> source = SourcePin();
    CDSLibBECmFileFormatSettings format;
    {
        // The scope ends the MJPEG stream first. An output pin holds one connection at a time, so
        // the AVC stream below can only connect once the source pin is free again.
        CDSLibBECmVideoSettings settings;
        ASSERT_NE(nullptr, ChooseCodec(settings, "CDSLibBECmVideoSettingMJPEG"));
        CDSLibBEBaseVideoStream stream(&graph);
        ASSERT_EQ(S_OK, stream.SetSettings(&settings));
        ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
        AM_MEDIA_TYPE delivered = {};
        EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_ANALYSE, &delivered));
        // MJPEG insists on a place for the delivered type, while the QVM2 tests pass null there
        // and succeed.
        EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_SINGLE, nullptr));
    }
    CDSLibBECmVideoSettings settings;
    auto* avc = dynamic_cast<QVM2x2PropertyAVCProfile*>(ChooseCodec(settings, "QVM2x2PropertyAVCProfile"));
    ASSERT_NE(nullptr, avc);
    // Written straight into the value instead of being selected, so that it can hold a mode the
    // encoder does not take. Building the chain still succeeds; the refusal comes with Configure.
    avc->eRateControlMode.lValue = 300;
    CDSLibBEBaseVideoStream stream(&graph);
    ASSERT_EQ(S_OK, stream.SetSettings(&settings));
    ASSERT_EQ(S_OK, stream.ConnectInput(source.Get(), nullptr));
    EXPECT_EQ(E_INVALIDARG, stream.Configure(&format, BE_PASS_SINGLE, nullptr));
}

}  // namespace
