/*
 * Checks how the stream information functions turn the media types of a pin into video headers and
 * fixed-size video and audio records. Scripted filters offer exactly the types a test lists, so
 * the outcome depends on those types and on the pin's direction alone. The tests separate three
 * outcomes: S_OK with a filled record, S_FALSE with a record that is zero apart from its size, and
 * a failure with a size of zero too. Some records are filled with 0xCC beforehand, so that bytes
 * the function leaves alone become visible.
 */
#include "support/DShowTestGraph.h"

#include "DSLibStreamInfo.h"
#include "ScriptedFilter.h"

#include <dvdmedia.h>

#include <cstring>
#include <vector>

using testsupport::PinOf;

namespace {

// A video type with a VIDEOINFOHEADER block laid out for the case.
CMediaType VideoInfoType(REFGUID formatType, RECT source, RECT target, REFERENCE_TIME frameTime, ULONG blockSize,
                         LONG width = 320, LONG height = 240)
{
    // At least a full header is allocated, so the writes below stay inside the block whatever size
    // is asked for. Bytes beyond the header are zero, and only blockSize bytes go into the type.
    std::vector<BYTE> block(std::max<ULONG>(blockSize, sizeof(VIDEOINFOHEADER)));
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(block.data());
    info->rcSource = source;
    info->rcTarget = target;
    info->AvgTimePerFrame = frameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 12;
    info->bmiHeader.biCompression = MAKEFOURCC('M', 'P', 'G', '1');
    return MakeType(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload, formatType, block.data(), blockSize);
}

// The raw pointer serves only to add the pin; the filter itself is held by the caller's ComPtr. A
// second call with the same variable replaces the filter held there.
ComPtr<IPin> OutputOffering(std::vector<CMediaType> types, ComPtr<IBaseFilter>& filter)
{
    CScriptedFilter* scripted = nullptr;
    filter = MakeScriptedFilter(&scripted);
    scripted->AddOutputPin(std::move(types));
    return PinOf(filter.Get(), PINDIR_OUTPUT);
}

}  // namespace

TEST(StreamInfo, VideoHeaderCases)
{
    const RECT none = {};
    const RECT pal = {0, 0, 720, 576};
    // An MPEG-1 format block needs 104 bytes, the size of MPEG1VIDEOINFO with its padding, so 103
    // is one too few. The frame rate is 10000000 / AvgTimePerFrame: 400000 gives 25, while 100
    // would give 100000 frames a second and is expected as 0. The aspect comes from the source
    // rectangle if the target is empty, and from the 320x240 picture if both are.
    struct Case
    {
        const char* name;
        CMediaType type;
        HRESULT expected;
        DWORD aspectX, aspectY;
        double frameRate;
    } const cases[] = {
        {"MPEG-1 block of 103 bytes", VideoInfoType(FORMAT_MPEGVideo, pal, pal, 400000, 103), S_FALSE, 0, 0, 0},
        {"MPEG-1 block of 104 bytes", VideoInfoType(FORMAT_MPEGVideo, pal, pal, 400000, 104), S_OK, 720, 576, 25.0},
        {"empty target, 720x576 source", VideoInfoType(FORMAT_VideoInfo, pal, none, 400000, 88), S_OK, 720, 576, 25.0},
        {"no rectangles: the picture size", VideoInfoType(FORMAT_VideoInfo, none, none, 100, 88), S_OK, 320, 240, 0},
        {"a format without video header", MakeType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_WaveFormatEx), S_FALSE, 0,
         0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ComPtr<IBaseFilter> filter;
        ComPtr<IPin> pin = OutputOffering({test.type}, filter);
        DSLibVideoStreamInfo info;
        // Without this fill, memory that happened to be zero could hide a field that was never
        // cleared.
        std::memset(&info, 0xCC, sizeof(info));
        ASSERT_EQ(test.expected, DSLibGetVideoStreamInfo(pin.Get(), &info));
        EXPECT_EQ(584u, info.size);
        EXPECT_EQ(test.aspectX, info.aspectX);
        EXPECT_EQ(test.aspectY, info.aspectY);
        EXPECT_DOUBLE_EQ(test.frameRate, info.frameRate);
        EXPECT_EQ(0, info.description[0]) << "the producer's field stays zero";
        EXPECT_EQ(0.0, info.durationSeconds);
        // The picture fields have a value to compare only where a header was found. Their size
        // stays 320x240 even where the rectangles set the aspect to 720x576.
        if (test.expected == S_OK) {
            EXPECT_EQ(320, info.width);
            EXPECT_EQ(240, info.height);
            EXPECT_EQ(12u, info.bitCount);
            EXPECT_EQ(static_cast<DWORD>(MAKEFOURCC('M', 'P', 'G', '1')), info.compression);
        }
    }
}

TEST(StreamInfo, PrefersTheVideoInfo2TypeOfAnOutputPin)
{
    VIDEOINFOHEADER2 info2 = {};
    info2.bmiHeader.biWidth = 640;
    info2.bmiHeader.biHeight = 480;
    info2.dwPictAspectRatioX = 16;
    info2.dwPictAspectRatioY = 9;
    info2.dwInterlaceFlags = 5;
    ComPtr<IBaseFilter> filter;
    // The older header is offered first, so taking the first usable type would give a width of 320
    // and no interlace flags. The 640 below shows that the second type was chosen.
    ComPtr<IPin> pin = OutputOffering(
        {VideoInfoType(FORMAT_VideoInfo, {}, {}, 0, 88),
         MakeType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, &info2, sizeof(info2))},
        filter);
    DSLibVideoHeader header;
    ASSERT_EQ(S_OK, DSLibGetPinVideoHeader(pin.Get(), &header));
    EXPECT_EQ(640, header.bitmap.biWidth);
    EXPECT_EQ(16u, header.aspectX);
    EXPECT_EQ(9u, header.aspectY);
    EXPECT_EQ(5u, header.interlaceFlags);

    // One missing half is enough: the remaining 9 is dropped as well, and both values come from
    // the 640x480 picture.
    info2.dwPictAspectRatioX = 0;
    pin = OutputOffering({MakeType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, &info2, sizeof(info2))},
                         filter);
    ASSERT_EQ(S_OK, DSLibGetPinVideoHeader(pin.Get(), &header));
    EXPECT_EQ(640u, header.aspectX) << "a missing aspect becomes the picture size";
    EXPECT_EQ(480u, header.aspectY);
}

TEST(StreamInfo, PinsWithoutAHeader)
{
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
    scripted->AddInputPin();
    scripted->AddOutputPin({});
    DSLibVideoHeader header;
    // The fill lets the memcmp below prove that the whole header is cleared, padding included.
    std::memset(&header, 0xCC, sizeof(header));
    EXPECT_EQ(S_FALSE, DSLibGetPinVideoHeader(PinOf(filter.Get(), PINDIR_INPUT).Get(), &header))
        << "an unconnected input pin";
    const DSLibVideoHeader zero = {};
    EXPECT_EQ(0, std::memcmp(&zero, &header, sizeof(header)));
    DSLibVideoStreamInfo video;
    EXPECT_EQ(S_FALSE, DSLibGetVideoStreamInfo(PinOf(filter.Get(), PINDIR_INPUT).Get(), &video));
    EXPECT_EQ(584u, video.size);
    EXPECT_EQ(0, video.width);

    // An output pin that offers nothing is an error, whereas the unconnected input pin above only
    // gives S_FALSE. The size field differs accordingly: 0 here, 584 there.
    EXPECT_EQ(E_FAIL, DSLibGetVideoStreamInfo(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &video))
        << "an output pin without types";
    EXPECT_EQ(0u, video.size) << "a failure leaves the record zero";
    EXPECT_EQ(E_POINTER, DSLibGetPinVideoHeader(nullptr, &header));
}

TEST(StreamInfo, AudioRecordFromTheFirstWaveFormat)
{
    WAVEFORMATEX wave = {};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = 2;
    wave.nSamplesPerSec = 44100;
    // Follows from the other fields: 2 channels of 16 bits make 4 bytes a block, and 44100 * 4 =
    // 176400.
    wave.nAvgBytesPerSec = 176400;
    wave.nBlockAlign = 4;
    wave.wBitsPerSample = 16;
    ComPtr<IBaseFilter> filter;
    // The first type is audio but has no wave format block, so the search must go on to the second
    // instead of giving up.
    ComPtr<IPin> pin = OutputOffering(
        {MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_VideoInfo),
         MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wave, sizeof(wave))},
        filter);
    DSLibAudioStreamInfo info;
    ASSERT_EQ(S_OK, DSLibGetAudioStreamInfo(pin.Get(), &info));
    EXPECT_EQ(552u, info.size);
    EXPECT_EQ(WAVE_FORMAT_PCM, info.formatTag);
    EXPECT_EQ(2, info.channels);
    EXPECT_EQ(44100u, info.samplesPerSec);
    EXPECT_EQ(176400u, info.avgBytesPerSec);
    EXPECT_EQ(16u, info.bitsPerSample);

    pin = OutputOffering({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_VideoInfo)}, filter);
    // The record still holds the values of the first call, and the fill makes sure that none of
    // them can pass for a fresh result.
    std::memset(&info, 0xCC, sizeof(info));
    EXPECT_EQ(S_FALSE, DSLibGetAudioStreamInfo(pin.Get(), &info)) << "no wave format";
    EXPECT_EQ(552u, info.size);
    EXPECT_EQ(0, info.formatTag);
    EXPECT_EQ(0u, info.samplesPerSec);
}
