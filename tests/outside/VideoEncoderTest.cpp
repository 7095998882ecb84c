// The outside video encoders, set up as the program sets them up: each codes
// every picture of a generated clip into its codec and type, with key
// pictures as asked, near the bit rate asked, into pictures that decode back
// to the clip; two passes write and then read their statistics; settings that
// cannot be taken are refused.
#include "VideoEncoderGraph.h"

#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include "BEAVCSettings.h"
#include "PSXml.h"
#include "QVM2CodecDocuments.h"

#include "IFlvEncoderConfig.h"
#include "IH264EncoderConfig.h"
#include "IMjpegEncoderConfig.h"
#include "IQvm2CodecConfig.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

#include <dvdmedia.h>

#include <cstring>

using testsupport::FileExistsAt;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

namespace {

// KbpsOf divides by this length, so a clip whose rate is measured must have exactly this many
// pictures.
constexpr int kPictures = 50;  // two seconds
// Both the encoder settings and the limits in kEncoders use this value for MPEG-4 and H.264, so
// request and check change together. The FLV encoder has its own interval of 50, written in FlvXml
// and again in its table row.
constexpr int kKeyInterval = 10;
constexpr double kColourTolerance = 12;  // of a quadrant's mean colour channel
// How far the bit rate of a two-second clip may stray from the one asked.
constexpr double kLeastBitrateShare = 0.6;
constexpr double kMostBitrateShare = 1.5;

// The tests fill this by position, as in {kbps, pass, statsPath}, so the order of the fields
// matters. Pass 0 is a single pass, 1 the first of two and 2 the second; SetUpAvc and SetUpFlv use
// it directly as an array index.
struct EncoderSettings
{
    int kbps = 0;
    int pass = 0;
    std::string statsPath;
};

std::wstring Wide(const std::string& text)
{
    // One wide character per byte is always enough room. The explicit length means that no
    // terminator is counted, and the final resize cuts the text to what was converted, or to
    // nothing when the call returns 0.
    std::wstring wide(text.size(), L'\0');
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                         static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(std::max(size, 0)));
    return wide;
}

template <class Interface>
ComPtr<Interface> InterfaceOf(IBaseFilter* filter, REFIID iid)
{
    // The result of the query is dropped: an interface that the filter lacks shows up as an empty
    // pointer, which the set-up functions turn into E_NOINTERFACE.
    ComPtr<Interface> out;
    filter->QueryInterface(iid, out.PutVoid());
    return out;
}

// The option block as the program fills it from the MPEG-4 settings.
Qvm2EncoderOptions Qvm2Options(const EncoderSettings& settings, int fourcc = 1)
{
    // Fields not set below stay zero, so the coding tools are off until a test switches them on.
    Qvm2EncoderOptions options = {};
    options.version = 5;
    options.pass = settings.pass;
    options.bitrate = settings.kbps;
    options.quantizer = 4;
    // Copying at most one byte less than the field leaves its last byte zero, so a path that is
    // too long is cut but still terminated.
    std::strncpy(options.statsPath, settings.statsPath.c_str(), sizeof(options.statsPath) - 1);
    options.quality = 2;
    options.keyFrameInterval = kKeyInterval;
    options.colorspace = 127;
    options.fourcc = fourcc;
    options.rcDeviation = 0.5f;
    options.pixelAspectX = options.pixelAspectY = 1;
    return options;
}

// Makes three calls in a fixed order: a reset with a blank block, the settings, then a reset with
// the filled block. The first failure skips the rest and is returned. The block is taken by value,
// so the encoder gets a pointer to this function's own copy.
HRESULT WriteQvm2Options(IBaseFilter* encoder, Qvm2EncoderOptions options)
{
    ComPtr<IQvm2CodecConfig> config = InterfaceOf<IQvm2CodecConfig>(encoder, IID_IQvm2CodecConfig);
    if (!config)
        return E_NOINTERFACE;
    // Even the blank block carries version 5; the refusal test below shows that settings of
    // version 4 are turned down.
    Qvm2EncoderOptions reset = {};
    reset.version = 5;
    HRESULT hr = config->SetOption(kQvm2OptionReset, &reset, 0);
    if (SUCCEEDED(hr))
        hr = config->SetOption(kQvm2OptionSettings, &options, 0);
    if (SUCCEEDED(hr))
        hr = config->SetOption(kQvm2OptionReset, &options, 0);
    return hr;
}

HRESULT SetUpQvm2(IBaseFilter* encoder, const EncoderSettings& settings)
{
    return WriteQvm2Options(encoder, Qvm2Options(settings));
}

// The rate control is a parameter of its own, not derived from settings.pass, so that the refusal
// test can ask for an unknown mode or for a first pass without a path.
std::wstring AvcXml(const EncoderSettings& settings, long rateControl)
{
    QVM2x2PropertyAVCProfile avc;
    avc.eAVCProfile.lValue = 10;
    avc.eRateControlMode.lValue = rateControl;
    avc.iBitrate.value = settings.kbps;
    // Both bit rate fields get the same value, so the rate asked is the same whichever pass reads
    // it.
    avc.iSecondPassBitrate.value = settings.kbps;
    avc.iMinKeyFrameInterval.value = 1;
    avc.iMaxKeyFrameInterval.value = kKeyInterval;
    avc.iMinimumQuantizer.value = 10;
    avc.iMaximumQuantizer.value = 51;
    avc.bUseCabac.value = false;
    avc.wsIntermeiateFile.value = Wide(settings.statsPath);
    return Wide(PSSaveToXml(&avc));
}

HRESULT SetAvcXml(IBaseFilter* encoder, const std::wstring& xml)
{
    ComPtr<IH264EncoderConfig> config = InterfaceOf<IH264EncoderConfig>(encoder, IID_IH264EncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    // The caller owns a BSTR passed as input, so it is freed here after the call, whether or not
    // the encoder took the text.
    BSTR text = SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size()));
    const HRESULT hr = config->SetConfiguration(text);
    SysFreeString(text);
    return hr;
}

HRESULT SetUpAvc(IBaseFilter* encoder, const EncoderSettings& settings)
{
    // Indexed by pass, so the order must stay single, first, second, and pass must lie between 0
    // and 2.
    const long modes[] = {kAvcRateAverageBitrate, kAvcRateFirstPass, kAvcRateSecondPass};
    return SetAvcXml(encoder, AvcXml(settings, modes[settings.pass]));
}

// Only the bit rate is used; pass and statsPath have no effect here. The rate is set only after
// the bit rate control has been accepted, and a failure of either call is returned.
HRESULT SetUpMjpeg(IBaseFilter* encoder, const EncoderSettings& settings)
{
    ComPtr<IMjpegEncoderConfig> config = InterfaceOf<IMjpegEncoderConfig>(encoder, IID_IMjpegEncoderConfig);
    if (!config)
        return E_NOINTERFACE;
    const HRESULT hr = config->SetBitrateControl(1);
    return FAILED(hr) ? hr : config->SetBitrate(settings.kbps);
}

// The mode is free text so that the refusal test can write one that the encoder does not know.
std::wstring FlvXml(const EncoderSettings& settings, const char* mode)
{
    QVM2x2FLVEncoderDoc doc;
    doc.sTempFileName = Wide(settings.statsPath);
    doc.iMinGOPInterval = 5;
    // Must agree with maxKeyDistance in the FLV row of kEncoders, which checks the distance
    // between key pictures.
    doc.iMaxGOPInterval = 50;
    doc.dBitrateVariance = 0.75;
    doc.iQuality = 85;
    doc.iBitrate = settings.kbps;
    doc.sEncodingMode = mode;
    doc.sMotionEstimationMethod = "normal";
    return Wide(PSSaveToXml(&doc));
}

HRESULT SetFlvXml(IBaseFilter* encoder, const std::wstring& xml)
{
    ComPtr<IFlvEncoderConfig> config = InterfaceOf<IFlvEncoderConfig>(encoder, IID_IFlvEncoderConfig);
    return config ? config->SetConfiguration(xml.c_str()) : E_NOINTERFACE;
}

HRESULT SetUpFlv(IBaseFilter* encoder, const EncoderSettings& settings)
{
    // Indexed by pass in the same order as in SetUpAvc: single, first, second.
    const char* modes[] = {"onepass_abr", "twopass_abr_first_pass", "twopass_abr_second_pass"};
    return SetFlvXml(encoder, FlvXml(settings, modes[settings.pass]));
}

bool StartsWith(const std::string& bytes, std::initializer_list<int> prefix)
{
    size_t at = 0;
    // The size is tested before each read, so a sample shorter than the prefix simply does not
    // match. The cast matters because char may be signed: a stored 0xFF would otherwise read as -1
    // and never equal 255.
    for (int byte : prefix)
        if (at >= bytes.size() || static_cast<BYTE>(bytes[at++]) != byte)
            return false;
    return true;
}

// Key pictures begin with the stream's headers; every sample holds a picture.
bool Mpeg4Sample(const std::string& bytes, bool key)
{
    // The second test looks for the start code of a coded picture. Its string is built with an
    // explicit length of 4 because the text begins with zero bytes, which would otherwise end it
    // at once.
    return (!key || StartsWith(bytes, {0, 0, 1, 0xB0})) &&
           bytes.find(std::string("\0\0\1\xB6", 4)) != std::string::npos;
}

// NAL units after 4-byte lengths that end with the sample; key samples hold an IDR picture.
bool LengthPrefixedSample(const std::string& bytes, bool key)
{
    // Walks from unit to unit by their lengths. The bytes 0, 0, 0, 2, 0x65, 0x88 give length 2 and
    // move the position from 0 to 6, the end of the sample. A length of zero, one that runs past
    // the end, or a set top bit in the unit's first byte fails the sample.
    bool idr = false;
    size_t at = 0;
    while (at + 4 < bytes.size()) {
        const size_t length = ReadBigEndian32(reinterpret_cast<const BYTE*>(bytes.data() + at));
        if (length == 0 || at + 4 + length > bytes.size() || (bytes[at + 4] & 0x80))
            return false;
        // The low five bits of the first byte are the unit type, and 5 is an IDR slice: 0x65 gives
        // 5, while 0x41 gives 1.
        idr = idr || (bytes[at + 4] & 0x1F) == 5;
        at += 4 + length;
    }
    // Left-over bytes too few for a unit stop the loop short of the end and fail here. The key
    // flag must match in both directions, so an IDR picture in a sample not marked as key fails
    // too.
    return at == bytes.size() && idr == key;
}

bool JpegSample(const std::string& bytes, bool key)
{
    // Each JPEG picture stands alone, so a sample not marked as key is wrong here. The picture
    // must run from the start marker FF D8 to the end marker FF D9, with no padding behind it.
    return key && StartsWith(bytes, {0xFF, 0xD8}) && bytes.size() > 2 &&
           static_cast<BYTE>(bytes[bytes.size() - 2]) == 0xFF && static_cast<BYTE>(bytes.back()) == 0xD9;
}

// The 17-bit picture start code of Sorenson H.263.
bool FlvSample(const std::string& bytes, bool)
{
    // Sixteen zero bits and then a one, which is the top bit of the third byte. The key flag is
    // not looked at; the parameter is there to fit the wellFormed pointer.
    return StartsWith(bytes, {0, 0}) && bytes.size() > 2 && (bytes[2] & 0x80);
}

// One row describes everything the shared tests need to know of an encoder. SetUpWith binds setUp
// to the settings, EncodeClip or EncodeAndDecode runs the graph, and the results are held against
// the remaining fields. A further encoder needs only a row and its two functions.
struct EncoderCase
{
    const char* name;
    const CLSID* encoder;
    const CLSID* decoder;  // null: the native ffmpeg decodes the stream
    const char* fourcc;
    const GUID* formatType;
    // The most pictures from one key picture to the next; 1 means that every picture is a key
    // picture.
    int maxKeyDistance;
    HRESULT (*setUp)(IBaseFilter* encoder, const EncoderSettings& settings);
    bool (*wellFormed)(const std::string& sample, bool key);
    // The high rate must be well over 1.5 times the low one, as the bit rate test demands that
    // much between the measured rates.
    int lowKbps, highKbps;
};

// GoogleTest uses this to print the parameter, so a failure shows the encoder's name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const EncoderCase& c)
{
    return out << c.name;
}

// Some tests pick rows by index: 0 for the input types, and 0, 1 and 3 for two passes. A row put
// in between or moved changes what they run.
const EncoderCase kEncoders[] = {
    {"Mpeg4", &CLSID_Qvm2VideoEncoder, &CLSID_Qvm2VideoDecoder, "DX50", &FORMAT_VideoInfo, kKeyInterval, &SetUpQvm2,
     &Mpeg4Sample, 100, 300},
    {"H264", &CLSID_Qvm2H264Encoder, &CLSID_Qvm2H264Decoder, "AVC1", &FORMAT_MPEG2Video, kKeyInterval, &SetUpAvc,
     &LengthPrefixedSample, 100, 300},
    {"Mjpeg", &CLSID_Qvm2MjpegEncoder, nullptr, "MJPG", &FORMAT_VideoInfo, 1, &SetUpMjpeg, &JpegSample, 400, 800},
    {"Flv", &CLSID_FlvEncoder, &CLSID_H263FlvDecoder, "FLV1", &FORMAT_VideoInfo, 50, &SetUpFlv, &FlvSample, 100, 300},
};

EncoderSetUp SetUpWith(const EncoderCase& c, const EncoderSettings& settings)
{
    // The settings are copied, so callers may pass a temporary. The row is held by reference and
    // must outlive the returned function.
    return [&c, settings](IBaseFilter* encoder) { return c.setUp(encoder, settings); };
}

double KbpsOf(const EncodedClip& clip)
{
    size_t bytes = 0;
    for (const std::string& payload : clip.payloads)
        bytes += payload.size();
    // Frame times count units of 100 ns, so the inner division gives seconds. The 50 pictures last
    // 2 seconds, and 25000 bytes then give 25000 * 8 / 2 / 1000 = 100 kbps.
    return bytes * 8.0 / (kPictures * static_cast<double>(kRawFrameTime) / 10000000) / 1000;
}

// The pictures decoded back, by the family's decoder or the native ffmpeg.
std::vector<std::string> DecodedPictures(const EncoderCase& c, const EncoderSettings& settings, const RawClip& raw)
{
    std::vector<std::string> pictures;
    if (c.decoder) {
        std::vector<GrabbedPicture> grabbed = EncodeAndDecode(*c.encoder, SetUpWith(c, settings), *c.decoder, raw);
        // Sorted by start time so that an index here means the same picture as in the raw clip,
        // whatever order the pictures arrived in.
        std::sort(grabbed.begin(), grabbed.end(),
                  [](const GrabbedPicture& a, const GrabbedPicture& b) { return a.start < b.start; });
        for (GrabbedPicture& picture : grabbed)
            pictures.push_back(std::move(picture.pixels));
        return pictures;
    }
    const EncodedClip encoded = EncodeClip(*c.encoder, SetUpWith(c, settings), raw);
    TempFolder folder;
    const CString path = folder / "clip.mjpeg";
    std::string bytes;
    // Each payload is a complete JPEG picture, so joining them end to end already makes a Motion
    // JPEG stream that needs no container.
    for (const std::string& payload : encoded.payloads)
        bytes += payload;
    testsupport::WriteFileBytes(path, bytes);
    NativePictures native = DecodeNatively(path);
    // Pictures of another size are dropped. The caller then fails on the count, before it compares
    // buffers using the raw clip's width and height.
    if (native.width == kRawWidth && native.height == kRawHeight)
        pictures = std::move(native.pictures);
    return pictures;
}

class VideoEncoding : public testing::TestWithParam<EncoderCase>
{
};

TEST_P(VideoEncoding, CodesEveryPictureIntoItsTypeWithKeyPicturesAsAsked)
{
    const EncoderCase& c = GetParam();
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, kPictures);
    const EncodedClip encoded = EncodeClip(*c.encoder, SetUpWith(c, {c.lowKbps}), raw);
    ASSERT_EQ(EC_COMPLETE, encoded.code);
    EXPECT_EQ(MEDIATYPE_Video, encoded.type.majortype);
    EXPECT_EQ(BaseSubtype(FourccOf(c.fourcc)), encoded.type.subtype);
    EXPECT_EQ(*c.formatType, encoded.type.formattype);
    if (encoded.type.formattype == FORMAT_VideoInfo) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(encoded.type.pbFormat);
        EXPECT_EQ(FourccOf(c.fourcc), info->bmiHeader.biCompression);
        EXPECT_EQ(kRawWidth, info->bmiHeader.biWidth);
        EXPECT_EQ(kRawFrameTime, info->AvgTimePerFrame);
    } else {
        // The parameter sets travel in the type, as the MP4 and FLV writers need them.
        const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(encoded.type.pbFormat);
        // For this format the field holds the size in bytes of the length before each NAL unit,
        // the same 4 bytes that LengthPrefixedSample reads.
        EXPECT_EQ(4u, info->dwFlags);
        // Stops the test before sets[2] could be read from a header that is too short.
        ASSERT_GT(info->cbSequenceHeader, 4u);
        const BYTE* sets = reinterpret_cast<const BYTE*>(info->dwSequenceHeader);
        // Each set follows a 2-byte length, so byte 2 is the first unit's header; type 7 is a
        // sequence parameter set.
        EXPECT_EQ(7, sets[2] & 0x1F);
    }
    // The loop below indexes the samples by picture number, so a wrong count has to end the test
    // here.
    ASSERT_EQ(static_cast<size_t>(kPictures), encoded.samples.size());
    // Starting at -1 gives a key picture at index 0 a distance of 1, which even the Motion JPEG
    // limit allows.
    int lastKey = -1;
    std::vector<REFERENCE_TIME> starts;
    for (int index = 0; index < kPictures; ++index) {
        const CollectedSample& sample = encoded.samples[static_cast<size_t>(index)];
        EXPECT_TRUE(c.wellFormed(encoded.payloads[static_cast<size_t>(index)], sample.sync)) << index;
        if (sample.sync) {
            EXPECT_LE(index - lastKey, c.maxKeyDistance) << index;
            lastKey = index;
        }
        EXPECT_TRUE(sample.timed);
        EXPECT_EQ(kRawFrameTime, sample.stop - sample.start);
        starts.push_back(sample.start);
    }
    EXPECT_TRUE(encoded.samples.front().sync);
    // Checks the tail, which the loop cannot see. With an interval of 10 and the last key picture
    // at 40 this is 50 - 40 = 10, just allowed; a last key picture at 39 would fail.
    EXPECT_LE(kPictures - lastKey, c.maxKeyDistance);
    // Every picture's time comes once.
    std::sort(starts.begin(), starts.end());
    // After sorting, picture n must start at n frame times, so a lost, doubled or shifted time
    // shows up even when the encoder delivers pictures out of order.
    for (int index = 0; index < kPictures; ++index)
        EXPECT_EQ(index * kRawFrameTime, starts[static_cast<size_t>(index)]);
}

TEST_P(VideoEncoding, PicturesDecodeBackToTheClip)
{
    const EncoderCase& c = GetParam();
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, kPictures);
    const std::vector<std::string> pictures = DecodedPictures(c, {c.highKbps}, raw);
    // The counts must agree before the loop uses one index for both lists.
    ASSERT_EQ(raw.pictures.size(), pictures.size());
    for (size_t index = 0; index < pictures.size(); ++index)
        EXPECT_LT(QuadrantDifference(pictures[index], raw.pictures[index], kRawWidth, kRawHeight), kColourTolerance)
            << index;
}

TEST_P(VideoEncoding, TheBitrateSettingIsHonoured)
{
    const EncoderCase& c = GetParam();
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, kPictures);
    double kbps[2] = {};
    const int asked[2] = {c.lowKbps, c.highKbps};
    for (int at = 0; at < 2; ++at) {
        const EncodedClip encoded = EncodeClip(*c.encoder, SetUpWith(c, {asked[at]}), raw);
        ASSERT_EQ(EC_COMPLETE, encoded.code);
        kbps[at] = KbpsOf(encoded);
        // At 100 kbps the allowed range is 60 to 150, at 300 it is 180 to 450.
        EXPECT_GT(kbps[at], asked[at] * kLeastBitrateShare) << asked[at];
        EXPECT_LT(kbps[at], asked[at] * kMostBitrateShare) << asked[at];
    }
    // The two ranges can overlap: for Motion JPEG they are 240 to 600 and 480 to 1200, so an
    // encoder stuck at 500 kbps would pass both. Only this comparison shows that the setting has
    // an effect.
    EXPECT_GT(kbps[1], kbps[0] * 1.5);
}

INSTANTIATE_TEST_SUITE_P(Encoders, VideoEncoding, testing::ValuesIn(kEncoders));

// A fixture of its own lets this test run over fewer encoders than VideoEncoding does.
class TwoPassEncoding : public testing::TestWithParam<EncoderCase>
{
};

TEST_P(TwoPassEncoding, TheFirstPassWritesTheStatisticsThatTheSecondReads)
{
    const EncoderCase& c = GetParam();
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, kPictures);
    TempFolder folder;
    // Both passes get this same path; it is the only link between them that the test sets up.
    const std::string stats = static_cast<LPCSTR>(folder / "video.log");
    // The second pass reuses the first pass's encoder, set up anew.
    const std::vector<EncodedClip> runs = EncodeClipTwice(*c.encoder, SetUpWith(c, {c.lowKbps, 1, stats}),
                                                          SetUpWith(c, {c.lowKbps, 2, stats}), raw);
    ASSERT_EQ(2u, runs.size());
    const EncodedClip& first = runs[0];
    const EncodedClip& second = runs[1];
    // The statistics file is checked only after the first pass has run to its end.
    ASSERT_EQ(EC_COMPLETE, first.code);
    EXPECT_EQ(static_cast<size_t>(kPictures), first.samples.size());
    ASSERT_TRUE(FileExistsAt(stats.c_str()));
    EXPECT_FALSE(ReadFileBytes(stats.c_str()).empty());

    ASSERT_EQ(EC_COMPLETE, second.code);
    EXPECT_EQ(static_cast<size_t>(kPictures), second.samples.size());
    EXPECT_TRUE(second.samples.front().sync);
    // The reused encoder must begin its times at zero again, not carry on from the end of the
    // first run.
    EXPECT_EQ(0, second.samples.front().start);
    EXPECT_GT(KbpsOf(second), c.lowKbps * kLeastBitrateShare);
    EXPECT_LT(KbpsOf(second), c.lowKbps * kMostBitrateShare);

    // A second pass without its statistics fails instead of coding blind.
    const std::string missing = static_cast<LPCSTR>(folder / "missing.log");
    const EncodedClip blind = EncodeClip(*c.encoder, SetUpWith(c, {c.lowKbps, 2, missing}), raw);
    EXPECT_NE(EC_COMPLETE, blind.code);
    EXPECT_TRUE(blind.samples.empty());
}

// Motion JPEG has no passes.
INSTANTIATE_TEST_SUITE_P(Encoders, TwoPassEncoding, testing::Values(kEncoders[0], kEncoders[1], kEncoders[3]));

// Each uncompressed input, with its own plane order and row direction, comes
// out as the same pictures.
class VideoEncoderInput : public testing::TestWithParam<const char*>
{
};

TEST_P(VideoEncoderInput, EachUncompressedTypeCodesTheSamePictures)
{
    // The RGB subtypes are not built from a FOURCC, so they are chosen by name; the other names
    // are turned into their subtype by their four characters.
    const GUID subtype = std::strcmp(GetParam(), "RGB24") == 0   ? MEDIASUBTYPE_RGB24
                         : std::strcmp(GetParam(), "RGB32") == 0 ? MEDIASUBTYPE_RGB32
                                                                 : BaseSubtype(FourccOf(GetParam()));
    const RawClip raw = MakeRawClip(subtype, 5);
    // The encoder stays the same for each input type, so a difference points to how that input is
    // read.
    const EncoderCase& mpeg4 = kEncoders[0];
    const std::vector<std::string> pictures = DecodedPictures(mpeg4, {mpeg4.highKbps}, raw);
    ASSERT_EQ(raw.pictures.size(), pictures.size());
    for (size_t index = 0; index < pictures.size(); ++index)
        EXPECT_LT(QuadrantDifference(pictures[index], raw.pictures[index], kRawWidth, kRawHeight), kColourTolerance)
            << index;
}

INSTANTIATE_TEST_SUITE_P(Types, VideoEncoderInput, testing::Values("YUY2", "YV12", "I420", "IYUV", "RGB24", "RGB32"));

TEST(VideoEncoderSettings, TheOptionBlockChoosesTheFourcc)
{
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, 1);
    // Value 9 is not one of the known choices and falls back to DX50, the same as value 1.
    const struct
    {
        int value;
        const char* fourcc;
    } cases[] = {{0, "QVM2"}, {1, "DX50"}, {2, "XVID"}, {3, "MP4V"}, {4, "MP4S"}, {9, "DX50"}};
    for (const auto& c : cases) {
        const CMediaType type = EncoderOutputType(
            CLSID_Qvm2VideoEncoder,
            [&c](IBaseFilter* encoder) { return WriteQvm2Options(encoder, Qvm2Options({400}, c.value)); }, raw);
        EXPECT_EQ(BaseSubtype(FourccOf(c.fourcc)), type.subtype) << c.value;
        const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo);
        // When the encoder does not connect, the type is empty; the test must stop here instead of
        // reading through a null pointer.
        ASSERT_NE(nullptr, info) << c.value;
        EXPECT_EQ(FourccOf(c.fourcc), info->bmiHeader.biCompression) << c.value;
    }
}

TEST(VideoEncoderSettings, TheOptionBlockResizesThePictures)
{
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, 3);
    Qvm2EncoderOptions options = Qvm2Options({400});
    // The clip keeps its own size; only the encoded format is expected to show 64 by 48.
    options.resize = 1;
    options.resizeWidth = 64;
    options.resizeHeight = 48;
    const EncodedClip encoded = EncodeClip(
        CLSID_Qvm2VideoEncoder, [&options](IBaseFilter* encoder) { return WriteQvm2Options(encoder, options); }, raw);
    ASSERT_EQ(EC_COMPLETE, encoded.code);
    const auto* info = FormatBlockAs<VIDEOINFOHEADER>(encoded.type, FORMAT_VideoInfo);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(64, info->bmiHeader.biWidth);
    EXPECT_EQ(48, info->bmiHeader.biHeight);
    EXPECT_EQ(3u, encoded.samples.size());
}

// Each coding tool that the option block switches on still codes every
// picture, timed, into pictures that decode back.
TEST(VideoEncoderSettings, TheOptionBlocksCodingToolsCodeDecodablePictures)
{
    // Twelve pictures go past the key interval of 10, so each tool also has to cope with a second
    // key picture.
    const RawClip raw = MakeRawClip(MEDIASUBTYPE_YUY2, 12);
    const struct
    {
        const char* name;
        void (*change)(Qvm2EncoderOptions& options);
        bool reordered;  // pictures come out of their order (B-frames)
    } cases[] = {
        {"two B-frames", [](Qvm2EncoderOptions& o) { o.bFrames = 1, o.numBFrames = 2; }, true},
        {"quarter pixels", [](Qvm2EncoderOptions& o) { o.quarterpel = 1; }, false},
        {"MPEG quantisation", [](Qvm2EncoderOptions& o) { o.quantizationType = 1; }, false},
        {"interlaced input", [](Qvm2EncoderOptions& o) { o.inputInterlaced = 1; }, false},
        {"fixed quantiser", [](Qvm2EncoderOptions& o) { o.useQuantizer = 1, o.quantizer = 2; }, false},
        {"highest quality", [](Qvm2EncoderOptions& o) { o.quality = 0; }, false},
        {"real time", [](Qvm2EncoderOptions& o) { o.quality = 5; }, false},
        // The hand-held profile keeps to the simple profile: no B-frames.
        {"hand-held profile with B-frames",
         [](Qvm2EncoderOptions& o) { o.profile = 1, o.bFrames = 1, o.numBFrames = 1; }, false},
    };
    for (const auto& c : cases) {
        // A fresh block for each case keeps one case's tool from staying on in the next.
        Qvm2EncoderOptions options = Qvm2Options({300});
        c.change(options);
        const EncoderSetUp setUp = [&options](IBaseFilter* encoder) { return WriteQvm2Options(encoder, options); };
        const EncodedClip encoded = EncodeClip(CLSID_Qvm2VideoEncoder, setUp, raw);
        EXPECT_EQ(EC_COMPLETE, encoded.code) << c.name;
        EXPECT_EQ(raw.samples.size(), encoded.samples.size()) << c.name;
        // The two values must differ: a reordered stream must not be sorted by start time, and the
        // others must be. With two B-frames the starts can come as 0, 3, 1, 2, because the later
        // picture that they refer to is coded first.
        EXPECT_NE(c.reordered,
                  std::is_sorted(encoded.samples.begin(), encoded.samples.end(),
                                 [](const CollectedSample& a, const CollectedSample& b) { return a.start < b.start; }))
            << c.name;
        // Encodes the clip a second time, now into the decoder, since the first run ended in the
        // collecting sink.
        std::vector<GrabbedPicture> pictures = EncodeAndDecode(CLSID_Qvm2VideoEncoder, setUp, CLSID_Qvm2VideoDecoder,
                                                               raw);
        ASSERT_EQ(raw.pictures.size(), pictures.size()) << c.name;
        std::sort(pictures.begin(), pictures.end(),
                  [](const GrabbedPicture& a, const GrabbedPicture& b) { return a.start < b.start; });
        for (size_t index = 0; index < pictures.size(); ++index) {
            // The decoded times must be complete and evenly spaced again, also where the encoder
            // changed the order.
            EXPECT_EQ(static_cast<REFERENCE_TIME>(index) * kRawFrameTime, pictures[index].start) << c.name;
            EXPECT_LT(QuadrantDifference(pictures[index].pixels, raw.pictures[index], kRawWidth, kRawHeight),
                      kColourTolerance)
                << c.name << " " << index;
        }
    }
}

// Settings that an encoder cannot take are refused, and the settings before stay.
TEST(VideoEncoderSettings, SettingsThatCannotBeTakenAreRefused)
{
    TempFolder folder;
    const std::string stats = static_cast<LPCSTR>(folder / "video.log");
    // Two cases expect S_OK: the constant quantiser, and a Motion JPEG rate of 8, which together
    // with the refused 7 pins the lower limit.
    const struct
    {
        const char* name;
        const CLSID* encoder;
        // A std::function and not a plain pointer, because one case captures the statistics path.
        std::function<HRESULT(IBaseFilter*)> call;
        HRESULT expected;
    } cases[] = {
        {"option block missing", &CLSID_Qvm2VideoEncoder,
         [](IBaseFilter* f) {
             // Calls the interface directly, since WriteQvm2Options always passes a block.
             return InterfaceOf<IQvm2CodecConfig>(f, IID_IQvm2CodecConfig)->SetOption(kQvm2OptionSettings, nullptr, 0);
         },
         E_POINTER},
        {"option block of another version", &CLSID_Qvm2VideoEncoder,
         [](IBaseFilter* f) {
             Qvm2EncoderOptions options = Qvm2Options({400});
             options.version = 4;
             return InterfaceOf<IQvm2CodecConfig>(f, IID_IQvm2CodecConfig)->SetOption(kQvm2OptionSettings, &options, 0);
         },
         E_INVALIDARG},
        {"unknown option", &CLSID_Qvm2VideoEncoder,
         [](IBaseFilter* f) {
             Qvm2EncoderOptions options = Qvm2Options({400});
             // The block itself is valid, so only the option number 4 can be the reason for the
             // refusal.
             return InterfaceOf<IQvm2CodecConfig>(f, IID_IQvm2CodecConfig)->SetOption(4, &options, 0);
         },
         E_INVALIDARG},
        {"H.264 text cut short", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) { return SetAvcXml(f, L"<QVM2x2PropertyAVCProfile><iBitrate value=\"300\"/>"); },
         E_INVALIDARG},
        {"H.264 text of another document", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) { return SetAvcXml(f, FlvXml({300}, "onepass_abr")); }, E_INVALIDARG},
        {"H.264 rate control unknown", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) { return SetAvcXml(f, AvcXml({300}, 500)); }, E_INVALIDARG},
        {"H.264 first pass without statistics file", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) { return SetAvcXml(f, AvcXml({300}, kAvcRateFirstPass)); }, E_INVALIDARG},
        {"H.264 constant quantiser", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) { return SetAvcXml(f, AvcXml({300}, kAvcRateConstantQuantizer)); }, S_OK},
        {"H.264 null text", &CLSID_Qvm2H264Encoder,
         [](IBaseFilter* f) {
             // SetAvcXml always allocates a string, so a null text has to be passed directly.
             return InterfaceOf<IH264EncoderConfig>(f, IID_IH264EncoderConfig)->SetConfiguration(nullptr);
         },
         E_POINTER},
        {"FLV mode unknown", &CLSID_FlvEncoder,
         [&stats](IBaseFilter* f) {
             // A statistics path is given, so that the refusal can only come from the mode.
             return SetFlvXml(f, FlvXml({300, 0, stats}, "threepass"));
         },
         E_INVALIDARG},
        {"FLV first pass without statistics file", &CLSID_FlvEncoder,
         [](IBaseFilter* f) { return SetFlvXml(f, FlvXml({300}, "twopass_abr_first_pass")); }, E_INVALIDARG},
        {"FLV without bit rate", &CLSID_FlvEncoder,
         [](IBaseFilter* f) { return SetFlvXml(f, FlvXml({0}, "onepass_abr")); }, E_INVALIDARG},
        {"MJPEG bit rate too low", &CLSID_Qvm2MjpegEncoder,
         [](IBaseFilter* f) { return InterfaceOf<IMjpegEncoderConfig>(f, IID_IMjpegEncoderConfig)->SetBitrate(7); },
         E_INVALIDARG},
        {"MJPEG bit rate too high", &CLSID_Qvm2MjpegEncoder,
         [](IBaseFilter* f) { return InterfaceOf<IMjpegEncoderConfig>(f, IID_IMjpegEncoderConfig)->SetBitrate(8001); },
         E_INVALIDARG},
        {"MJPEG lowest bit rate", &CLSID_Qvm2MjpegEncoder,
         [](IBaseFilter* f) { return InterfaceOf<IMjpegEncoderConfig>(f, IID_IMjpegEncoderConfig)->SetBitrate(8); },
         S_OK},
    };
    for (const auto& c : cases) {
        // Each case gets a new graph and encoder, so no setting accepted earlier can affect its
        // result.
        CDSLibGraph graph;
        ComPtr<IBaseFilter> encoder;
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(*c.encoder, encoder.Put(), L"Video Encoder")) << c.name;
        EXPECT_EQ(c.expected, c.call(encoder.Get())) << c.name;
    }
}

}  // namespace
