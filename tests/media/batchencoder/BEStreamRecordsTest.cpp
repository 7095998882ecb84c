// The records and sizes that the destination streams hand to their encoders:
// the QVM2 option block, the LAME record, the PCM each encoder receives and
// the picture-size rules.
#include "BEAudioFormats.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEQvm2OptionBlock.h"
#include "BEVideoGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Gives the bit pattern of a float, so that a float field can be listed among the integer fields
// of the expected map. Copying the bytes avoids reading the float through a pointer of another
// type.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every 32-bit field of the block that is not zero, by offset; the
// quantizer and the path are checked apart.
std::map<size_t, DWORD> NonZeroFields(const Qvm2EncoderOptions& block)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&block);
    std::map<size_t, DWORD> fields;
    // Steps through the block four bytes at a time, which needs a block size that is a multiple of
    // 4. Zero fields are left out, so a field that is set unexpectedly shows up as an extra entry.
    for (size_t offset = 0; offset < sizeof block; offset += 4) {
        // Offset 36 is the quantizer, and the 260 bytes from 40 up to 299 are the path.
        if (offset == 36 || (offset >= 40 && offset < 300))
            continue;
        DWORD value;
        std::memcpy(&value, bytes + offset, 4);
        if (value)
            fields[offset] = value;
    }
    return fields;
}

// One set of inputs with the block it must give. The quantizer has its own member because the map
// leaves it out, and it is compared with a float tolerance.
struct Qvm2Case
{
    const char* name;
    int pass;
    unsigned long quant;
    float quantizer;
    bool resizeOn;
    std::map<size_t, DWORD> expected;
};

TEST(BEQvm2OptionBlock, HoldsTheSettingsAtTheirOffsets)
{
    // The cases differ in pass, quality and resizing alone, so their maps differ only at offset
    // 24, which holds the pass, and at 364, the resize switch. The size 352 by 288 at 372 and 376
    // is written even when resizing is off. The quantizers fit 31 - 0.3 * quality with the quality
    // kept within 1 to 100: 50 gives 16, 0 counts as 1 and gives 30.7, and 150 counts as 100 and
    // gives 1.
    const Qvm2Case cases[] = {
        {"single pass, quality 50",
         0,
         50,
         16.0f,
         false,
         {{0, 5},
          {4, 3},
          {8, 1},
          {16, 1},
          {20, 2},
          {28, 1},
          {32, 900},
          {300, 4},
          {304, 250},
          {308, 127},
          {320, 1},
          {340, 2},
          {368, 1},
          {372, 352},
          {376, 288},
          {384, 3},
          {392, FloatBits(0.5f)},
          {396, 3},
          {400, 1},
          {404, 1},
          {412, 1}}},
        {"first pass, quality 0 taken as 1, resizing",
         1,
         0,
         30.7f,
         true,
         {{0, 5},
          {4, 3},
          {8, 1},
          {16, 1},
          {20, 2},
          {24, 1},
          {28, 1},
          {32, 900},
          {300, 4},
          {304, 250},
          {308, 127},
          {320, 1},
          {340, 2},
          {364, 1},
          {368, 1},
          {372, 352},
          {376, 288},
          {384, 3},
          {392, FloatBits(0.5f)},
          {396, 3},
          {400, 1},
          {404, 1},
          {412, 1}}},
        {"second pass, quality above 100 taken as 100",
         2,
         150,
         1.0f,
         false,
         {{0, 5},   {4, 3},    {8, 1},     {16, 1},    {20, 2},    {24, 2},
          {28, 1},  {32, 900}, {300, 4},   {304, 250}, {308, 127}, {320, 1},
          {340, 2}, {368, 1},  {372, 352}, {376, 288}, {384, 3},   {392, FloatBits(0.5f)},
          {396, 3}, {400, 1},  {404, 1},   {412, 1}}},
    };
    for (const Qvm2Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDSLibBECmVideoSettingQVM2 item;
        // Each choice is asserted, because a value missing from its list would otherwise show up
        // only as a puzzling difference in the block.
        ASSERT_EQ(S_OK, item.profile.SelectValue(3));
        ASSERT_EQ(S_OK, item.quantizationMode.SelectValue(1));
        ASSERT_EQ(S_OK, item.quality.SelectValue(4));
        ASSERT_EQ(S_OK, item.interlaced.SelectValue(2));
        ASSERT_EQ(S_OK, item.eResize_method.SelectValue(1));
        ASSERT_EQ(S_OK, item.fourcc.SelectValue(3));
        ASSERT_EQ(S_OK, item.psychovisualLevel.SelectValue(3));
        ASSERT_EQ(S_OK, item.contentType.SelectValue(1));
        item.bBFrames.value = true;
        item.iNumBFrames.value = 2;
        item.bUseQuant.value = true;
        item.iBitrate.value = 900;
        item.dwQuant.value = c.quant;
        item.iKFInterval.value = 250;
        item.bQuarterpel.value = true;
        // The setting is a double and the block stores a float. One half is exact in both, so the
        // bits at offset 392 can be compared directly.
        item.dRCDeviation.value = 0.5;
        Qvm2EncoderOptions block;
        ASSERT_EQ(S_OK, BEMakeQvm2OptionBlock(item, c.pass, "C:\\stats\\video.log", {c.resizeOn, 352, 288}, block));
        EXPECT_EQ(c.expected, NonZeroFields(block));
        EXPECT_FLOAT_EQ(c.quantizer, block.quantizer);
        // Built with an explicit length so that the zeros stay in the string and all 260 bytes are
        // compared. The path has 18 characters, which leaves 242 zeros; without a pass the field
        // stays entirely zero although a path was given.
        const std::string path(block.statsPath, sizeof block.statsPath);
        EXPECT_EQ(c.pass != 0 ? std::string("C:\\stats\\video.log") + std::string(260 - 18, '\0')
                              : std::string(260, '\0'),
                  path);
    }
}

TEST(BEQvm2OptionBlock, UnchosenListsTakeTheirFallbacksAndALongPathIsRefused)
{
    CDSLibBECmVideoSettingQVM2 item;
    for (CPSEnumChoice* choice : std::initializer_list<CPSEnumChoice*>{
             &item.profile, &item.quantizationMode, &item.quality, &item.interlaced, &item.eResize_method, &item.fourcc,
             &item.psychovisualLevel, &item.contentType}) {
        // Both the user's choice and the default point outside the list, so no entry can be found
        // and the fallback has to be used.
        choice->dwUserChoice = 99;
        choice->dwDefPropIndex = 99;
    }
    Qvm2EncoderOptions block;
    ASSERT_EQ(S_OK, BEMakeQvm2OptionBlock(item, 0, "", {false, 0, 0}, block));
    EXPECT_EQ(0, block.profile);
    EXPECT_EQ(0, block.quantizationType);
    // Quality falls back to 2 and the fourcc to 1, while the other lists fall back to 0.
    EXPECT_EQ(2, block.quality);
    EXPECT_EQ(0, block.inputInterlaced);
    EXPECT_EQ(0, block.resizeMethod);
    EXPECT_EQ(1, block.fourcc);
    EXPECT_EQ(0, block.psychovisualLevel);
    EXPECT_EQ(0, block.contentType);
    EXPECT_FALSE(BEQvm2ResizeAsked(item));

    // A path of 260 characters would fill the field and leave no room for the closing zero. With
    // pass 0 the path is not stored, so the same length is accepted there.
    EXPECT_EQ(E_INVALIDARG, BEMakeQvm2OptionBlock(item, 1, std::string(260, 'x'), {false, 0, 0}, block));
    EXPECT_EQ(E_INVALIDARG, BEMakeQvm2OptionBlock(item, 2, std::string(260, 'x'), {false, 0, 0}, block));
    EXPECT_EQ(S_OK, BEMakeQvm2OptionBlock(item, 0, std::string(260, 'x'), {false, 0, 0}, block));
}

TEST(BEQvm2OptionBlock, TheResetBlockHoldsOnlyTheVersion)
{
    const Qvm2EncoderOptions block = BEQvm2ResetBlock();
    EXPECT_EQ((std::map<size_t, DWORD>{{0, 5}}), NonZeroFields(block));
}

TEST(BELameRecord, TakesRateBitrateAndModeAndKeepsTheEncodersOtherFields)
{
    struct Case
    {
        long rate;
        long bitrate;
        long stereo;  // -1: the list gives no entry
        DWORD expectedMode;
    };
    // The last case has no entry in the stereo list and expects mode 2, the value placed in the
    // record beforehand, so the encoder's own mode has to survive.
    const Case cases[] = {{44100, 192, 1, 1}, {22050, 64, 3, 3}, {48000, 320, -1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        CDSLibBECmAudioSettingsLameEncoder item;
        // The first argument is the chosen value, and the list of allowed ones is closed by
        // kNoValue.
        item.vSampletrate.SetValues(c.rate, {8000, 22050, 44100, 48000, CDSCDSLibBECmLongVector::kNoValue});
        item.vBitrate.SetValues(c.bitrate, {64, 192, 320, CDSCDSLibBECmLongVector::kNoValue});
        if (c.stereo < 0) {
            item.eStereoMode.dwUserChoice = 99;
            item.eStereoMode.dwDefPropIndex = 99;
        } else {
            ASSERT_EQ(S_OK, item.eStereoMode.SelectValue(c.stereo));
        }
        // The encoder's record as its GetConfig gives it.
        LameWrapperConfigBlock config = BELameConfigRequest();
        std::vector<BYTE> before(331);
        std::memcpy(before.data(), &config, 331);
        // The request fills three little-endian fields and leaves the rest zero. The third holds
        // the record's own size: 0x4B + 0x100 = 75 + 256 = 331.
        EXPECT_EQ((std::vector<BYTE>{0, 1, 0, 0, 1, 0, 0, 0, 0x4B, 1, 0, 0}),
                  std::vector<BYTE>(before.begin(), before.begin() + 12));
        EXPECT_EQ(std::vector<BYTE>(331 - 12, 0), std::vector<BYTE>(before.begin() + 12, before.end()));
        config.mode = 2;
        // A running pattern, starting again at 0 after 255, makes a stray write into these bytes
        // visible where zeros might hide it.
        for (size_t i = 0; i < sizeof config.rest; ++i)
            config.rest[i] = static_cast<BYTE>(i);
        config.maxBitrate = 77;
        std::memcpy(before.data(), &config, 331);

        BEApplyLameSettings(item, config);
        std::vector<BYTE> after(331);
        std::memcpy(after.data(), &config, 331);
        // The expected record is the old one with only the rate at 12, the mode at 20 and the
        // bitrate at 24 replaced. Comparing all 331 bytes then shows that the other fields, such
        // as the maximum bitrate of 77, were left alone.
        std::vector<BYTE> expected = before;
        const DWORD fields[][2] = {{12, static_cast<DWORD>(c.rate)},
                                   {20, c.expectedMode},
                                   {24, static_cast<DWORD>(c.bitrate)}};
        for (const auto& field : fields)
            std::memcpy(&expected[field[0]], &field[1], 4);
        EXPECT_EQ(expected, after);
    }
}

// One encoder with its chosen rate and mode, the sound that comes in, and the channels and rate
// the encoder must be given.
struct TargetCase
{
    const char* className;
    long rate;    // chosen sample rate
    long stereo;  // chosen mode, -1 for no entry
    WORD sourceChannels;
    DWORD sourceRate;
    WORD channels;
    DWORD expectedRate;
};

// Builds the settings item for a case. The vector owns it and the returned pointer is only
// borrowed, so the vector must outlive its use. A name that matches no branch ends up as the G726
// item.
CPSDOM* MakeItem(const TargetCase& c, std::vector<std::unique_ptr<CPSDOM>>& keep)
{
    const std::string name = c.className;
    // These point into the new item so that the choices can be set in one place below. For amr and
    // g726 they stay null, since nothing is chosen for those two.
    CDSCDSLibBECmLongVector* rates = nullptr;
    CDSCDSLibBECmAudioSettingsStereomode* stereo = nullptr;
    if (name == "lame") {
        auto* item = new CDSLibBECmAudioSettingsLameEncoder;
        keep.emplace_back(item);
        rates = &item->vSampletrate;
        stereo = &item->eStereoMode;
    } else if (name == "aac" || name == "ogg") {
        // The two branches create different classes, so the pointer has the type of their common
        // base, which holds the rate and the mode.
        CDSLibBECmAudioQualityEncoderSettings* item = nullptr;
        if (name == "aac")
            item = new CDSLibBECmAudioSettingsAACEncoder;
        else
            item = new CDSLibBECmAudioSettingsOGGEncoder;
        keep.emplace_back(item);
        rates = &item->vSampletrate;
        stereo = &item->eStereoMode;
    } else if (name == "wma" || name == "ima") {
        CDSLibBECmAudioRatesEncoderSettings* item = nullptr;
        if (name == "wma")
            item = new CDSLibBECmAudioSettingsWMAEncoder;
        else
            item = new CDSLibBECmAudioSettingsIMAADPCMEncoder;
        keep.emplace_back(item);
        rates = &item->vSampletrate;
        stereo = &item->eStereoMode;
    } else if (name == "pcm") {
        auto* item = new CDSLibBECmAudioSettingsPCMEncoder;
        keep.emplace_back(item);
        rates = &item->vSampletrate;
        stereo = &item->eStereoMode;
    } else if (name == "amr") {
        keep.emplace_back(new CDSLibBECmAudioSettingsAMREncoder);
    } else {
        keep.emplace_back(new CDSLibBECmAudioSettingsG726Encoder);
    }
    if (rates)
        rates->SetValues(c.rate, {8000, 22050, 32000, 44100, 48000, CDSCDSLibBECmLongVector::kNoValue});
    if (stereo && c.stereo < 0) {
        // An index outside the list for both choice and default stands for a list without an
        // entry.
        stereo->dwUserChoice = 99;
        stereo->dwDefPropIndex = 99;
    } else if (stereo) {
        stereo->SelectValue(c.stereo);
    }
    return keep.back().get();
}

TEST(BEAudioTargetFormat, EachEncoderReceivesItsRateAndChannelsAs16BitPcm)
{
    // Mode 3 gives one channel, and modes 1 and 2 give two even from a mono source. Without an
    // entry, lame and ogg keep the single source channel, while aac turns it into two. The amr and
    // g726 cases get 8000 Hz mono although the table names 44100, because their items take no rate
    // from it.
    const TargetCase cases[] = {
        {"lame", 32000, 3, 2, 44100, 1, 32000},  {"lame", 44100, 1, 1, 48000, 2, 44100},
        {"lame", 44100, -1, 1, 48000, 1, 44100}, {"amr", 44100, 0, 2, 44100, 1, 8000},
        {"g726", 44100, 0, 2, 48000, 1, 8000},   {"aac", 48000, -1, 1, 44100, 2, 48000},
        {"aac", 22050, 3, 2, 44100, 1, 22050},   {"ogg", 44100, -1, 1, 22050, 1, 44100},
        {"wma", 32000, 2, 1, 44100, 2, 32000},   {"ima", 22050, -1, 2, 8000, 2, 22050},
        {"pcm", 8000, 3, 2, 44100, 1, 8000},     {"pcm", 48000, -1, 2, 44100, 2, 48000},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.rate) + " " + std::to_string(c.stereo));
        // Declared inside the loop so that each item lives until the checks of its case are done
        // and is then released.
        std::vector<std::unique_ptr<CPSDOM>> keep;
        CPSDOM* item = MakeItem(c, keep);
        WAVEFORMATEX target{};
        ASSERT_EQ(S_OK, BEAudioTargetFormat(item, BEPcm16Format(c.sourceChannels, c.sourceRate), target));
        EXPECT_EQ(WAVE_FORMAT_PCM, target.wFormatTag);
        EXPECT_EQ(16, target.wBitsPerSample);
        EXPECT_EQ(0, target.cbSize);
        EXPECT_EQ(c.channels, target.nChannels);
        EXPECT_EQ(c.expectedRate, target.nSamplesPerSec);
        // Each 16-bit sample takes two bytes. Two channels at 44100 Hz give blocks of 4 bytes and
        // 176400 bytes per second.
        EXPECT_EQ(c.channels * 2, target.nBlockAlign);
        EXPECT_EQ(c.channels * 2 * c.expectedRate, target.nAvgBytesPerSec);
    }
    WAVEFORMATEX target{};
    CDSLibBECmVideoSettingFLV video;
    // Settings that belong to no audio encoder are refused, here those of a video codec.
    EXPECT_EQ(E_INVALIDARG, BEAudioTargetFormat(&video, BEPcm16Format(2, 44100), target));
}

TEST(BEVideoGeometry, TheResizerStaysOutOnlyForTheSameSizeWithSquarePixels)
{
    struct Case
    {
        int width, height;
        BEPictureSize picture;
        bool needed;
    };
    // A negative height marks a top-down picture and counts by its size, so -240 equals 240. The
    // same size still needs the resizer when the aspect is 16:9, because 320 by 240 is 4:3. The
    // last two cases differ in both sides and in the height alone.
    const Case cases[] = {
        {320, 240, {320, 240, 320, 240}, false}, {320, 240, {320, -240, 320, 240}, false},  // top-down picture
        {320, 240, {320, 240, 16, 9}, true},     {352, 288, {320, 240, 320, 240}, true},
        {320, 200, {320, 240, 320, 240}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " aspect " << c.picture.aspectX << ":"
                                        << c.picture.aspectY);
        EXPECT_EQ(c.needed, BEResizerNeeded(c.width, c.height, c.picture));
    }
}

TEST(BEVideoGeometry, TheEncodersResizeFollowsTheAspectAndTheAlignment)
{
    struct Case
    {
        const char* name;
        bool asked;
        int width, height;
        bool keep;
        LONGLONG streamX, streamY;
        BEPictureSize picture;
        BEEncoderResize expected;
    };
    // With the aspect kept, the height follows from the width: 320 * 3 / 4 = 240 replaces the 100
    // asked for, and 640 * 9 / 16 = 360. The stream's aspect goes before the picture's, and -1
    // means that the stream has none. An aspect of 0:0 leaves the height as asked. A width of 0 or
    // less switches resizing off and returns the sizes unchanged.
    const Case cases[] = {
        {"not asked", false, 320, 240, false, -1, -1, {640, 480, 640, 480}, {false, 320, 240}},
        {"plain size", true, 320, 240, false, -1, -1, {640, 480, 640, 480}, {true, 320, 240}},
        {"width of 0", true, 0, 240, true, -1, -1, {640, 480, 640, 480}, {false, 0, 240}},
        {"negative width", true, -8, 240, false, -1, -1, {640, 480, 640, 480}, {false, -8, 240}},
        {"square pixels keep 4:3", true, 320, 100, true, -1, -1, {640, 480, 640, 480}, {true, 320, 240}},
        {"16:9 stream on 720x480", true, 640, 0, true, 16, 9, {720, 480, 720, 480}, {true, 640, 360}},
        {"the picture's own aspect", true, 640, 0, true, -1, -1, {720, 480, 16, 9}, {true, 640, 360}},
        {"rounded to 4: 322x241", true, 322, 241, false, -1, -1, {640, 480, 640, 480}, {true, 320, 240}},
        {"rounded up: 323x243", true, 323, 243, false, -1, -1, {640, 480, 640, 480}, {true, 324, 244}},
        {"the picture's size", true, 642, 479, false, -1, -1, {640, 480, 640, 480}, {false, 640, 480}},
        {"no aspect known", true, 320, 100, true, -1, -1, {640, 480, 0, 0}, {true, 320, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the alignment. Sizes go to the nearest multiple of 4, and a tie
        // goes down: 322 is 80.5 * 4 and becomes 320, while 323 becomes 324. The comparison with
        // the picture comes after the rounding, so 642 by 479 turns into 640 by 480 and needs no
        // resizing.
        const BEEncoderResize r = BEQvm2ResizeSize(c.asked, c.width, c.height, c.keep, c.streamX, c.streamY, c.picture,
                                                   4);
        EXPECT_EQ(c.expected.on, r.on);
        EXPECT_EQ(c.expected.width, r.width);
        EXPECT_EQ(c.expected.height, r.height);
    }
}

}  // namespace
