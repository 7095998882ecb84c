/*
 * Fills three profile lists from rows, where a row is a chain of setter calls describing one
 * profile and Apply writes it into a newly made object that the list then owns. In a set, medium
 * starts as a copy of low and high as a copy of medium, so a setting made at one level carries
 * upward until a later one changes it. Each fill function empties its list first. The AVI and
 * device lists carry on after a failed part and report the first failure, while the 3GPP list
 * stops at the first row that fails.
 */
#include "BEProfileCatalogue.h"

#include <functional>
#include <memory>
#include <new>

// Class names of codec settings, given to a BEAudioStep to say which codec the step concerns.
const LPCSTR kBEMp3Encoder = "CDSLibBECmAudioSettingsLameEncoder";
const LPCSTR kBEAacEncoder = "CDSLibBECmAudioSettingsAACEncoder";
const LPCSTR kBEOggEncoder = "CDSLibBECmAudioSettingsOGGEncoder";
const LPCSTR kBEG726Encoder = "CDSLibBECmAudioSettingsG726Encoder";
const LPCSTR kBEAmrEncoder = "CDSLibBECmAudioSettingsAMREncoder";
const LPCSTR kBEImaAdpcmEncoder = "CDSLibBECmAudioSettingsIMAADPCMEncoder";
const LPCSTR kBEWmaEncoder = "CDSLibBECmAudioSettingsWMAEncoder";
const LPCSTR kBEPcmEncoder = "CDSLibBECmAudioSettingsPCMEncoder";

namespace {

// The texts of a three-profile set, shown and changeable.
struct SetTexts
{
    LPCSTR name;
    DWORD nameId;
    LPCSTR descr;
    DWORD descrId;
};

// One set as plain data: its own texts and a row for each level. AppendSet turns it into a
// CDSLibBEThreeProfilesSet, so describing a set creates no profile objects.
struct SetRows
{
    SetTexts texts;
    BECatalogueRow low;
    BECatalogueRow medium;
    BECatalogueRow high;
};

// MP3 list B: 80 to 320 kbit/s with the index chosen and made the default.
BEAudioStep Mp3ListB(long bitrateIndex, long sampleRateIndex)
{
    // The index counts from 0 into these ten rates, so 3 gives 128 kbit/s, 5 gives 160, 6 gives
    // 192, 7 gives 224 and 8 gives 256. Inserting a rate would shift what the callers' indexes
    // mean.
    return BEAudioStep(kBEMp3Encoder, BEAudioJoin::Chosen)
        .Bitrates({80, 96, 112, 128, 144, 160, 192, 224, 256, 320}, bitrateIndex)
        .SampleRate(sampleRateIndex);
}

BECatalogueRow Level(LPCSTR name, DWORD nameId, LPCSTR descr, DWORD descrId, DWORD unique)
{
    // Starts a row with just its texts and number; callers chain the remaining settings onto the
    // result. Text ids do not identify a row, as 25732 names the low level of all five sets, so
    // the number has to tell those levels apart.
    BECatalogueRow row;
    row.Texts(name, nameId, descr, descrId).Unique(unique);
    return row;
}

// Both pocket PC group profiles carry the same texts and number.
BECatalogueRow PocketPc()
{
    // Byte 2 is group 7 and byte 0 is 0xFF, a profile that stands alone. Because the WMV row and
    // the AVI row share this number, it cannot tell them apart; their container does.
    return Level("PoketPC 2002/2003", 25746, "PoketPC 2002/2003", 25746, 0xFF0700FF);
}

SetRows SonyPspSet()
{
    SetRows set{{"Sony PSP", 25716, "Sony PSP", 25717}, {}, {}, {}};
    set.low = Level("Sony PSP", 25732, "Sony PSP fast profile", 25733, 0xFF060000)
                  .ContainerSelectedOnly(eCONTAINERFORMAT_PSP)
                  .ChangeFrameRate(true, true)
                  .Fps(14.985, 14.985, 14.985, 14.985)
                  .FrameRateHeaders(kShownFixed)
                  .Video(BEVideoCodec::Qvm2)
                  .QuantizerHidden()
                  .Bitrate(384)
                  .Quality(kBEQualityLow)
                  .QualityFixed()
                  .Psychovisual(kBEPsychovisualOff)
                  .RateControlDeviation(0.5)
                  .ResizeOffHidden()
                  .KeepAspect(false, true)
                  .KeepAspectChangeable(S_FALSE)
                  .Size(320, 240, 320, 480, 160, 272)
                  .SizeHeadersChangeable(S_FALSE)
                  .Extension("MP4")
                  .TwoPass(false)
                  .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::Chosen)
                             .ModeAndQualityHeaders(S_FALSE)
                             .SampleRateHeader(kShownFixed)
                             .Bitrate(11)
                             .SampleRate(6));
    // The copy brings along container, size, extension and the audio step, so only differences are
    // stated. Psychovisual and rate control deviation were set by low and would carry over, hence
    // the two calls that withdraw them.
    set.medium = BECatalogueRow(set.low)
                     .Texts("Sony PSP", 25730, "Sony PSP medium profile", 25731)
                     .Unique(0xFF060001)
                     .Fps(29.97, 29.97, 29.97, 29.97)
                     .Bitrate(512)
                     .Quality(kBEQualityMedium)
                     .NoPsychovisual()
                     .NoRateControlDeviation()
                     .TwoPass(true);
    // Low hid the quantizer and medium inherited that, so it has to be shown again explicitly.
    // Everything not named here, such as two-pass encoding and 29.97 frames per second, comes from
    // medium.
    set.high = BECatalogueRow(set.medium)
                   .Texts("Sony PSP", 25728, "Sony PSP high profile", 25729)
                   .Unique(0xFF060002)
                   .QuantizerHidden(false)
                   .Bitrate(768)
                   .Quality(kBEQualityHigh);
    return set;
}

// Group 5. Two audio steps are added in sequence: AMR is the chosen codec and AAC is offered
// beside it. Both reach medium and high through the copies, since neither level restates its
// audio.
SetRows MobilePhoneSet()
{
    SetRows set{{"Mobile Phone", 25718, "3GPP Mobile Phone fast profile", 25719}, {}, {}, {}};
    set.low = Level("QCIF", 25732, "QCIF 3GPP profile", 25733, 0xFF050000)
                  .ContainerSelectedOnly(eCONTAINERFORMAT_3GPP)
                  .Show3gppHeader()
                  .ChangeFrameRate(true, true)
                  .Fps(15, 15, 15, 15)
                  .FrameRateHeaders(kShownFixed)
                  .Video(BEVideoCodec::Qvm2)
                  .EncoderProfile(kBEProfileHomeTheater)
                  .QuantizerHidden()
                  .Bitrate(64)
                  .Psychovisual(kBEPsychovisualOff)
                  .ResizeOffHidden()
                  .KeepAspect(false, false)
                  .KeepAspectChangeable(S_FALSE)
                  .Size(176, 144, 128, 640, 96, 480)
                  .KeyFrameInterval(50)
                  .Extension("3gp")
                  .TwoPass(false)
                  .Audio(BEAudioStep(kBEAmrEncoder, BEAudioJoin::Chosen))
                  .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible)
                             .ModeAndQualityHeaders(S_OK)
                             .Bitrate(11)
                             .SampleRate(6));
    // Widens the frame rate range from exactly 15 to 0.1 through 120, while the fixed frame rate
    // headers set by low still apply. Bitrate rises from 64 to 96 here and to 128 in high.
    set.medium = BECatalogueRow(set.low)
                     .Texts("Mobile Phone", 25730, "3GPP Mobile Phone balanced profile", 25731)
                     .Unique(0xFF050001)
                     .Fps(15, 15, 0.1, 120)
                     .Bitrate(96)
                     .NoPsychovisual()
                     .TwoPass(true);
    set.high = BECatalogueRow(set.medium)
                   .Texts("Mobile Phone", 25728, "3GPP Mobile Phone high profile", 25729)
                   .Unique(0xFF050002)
                   .QuantizerHidden(false)
                   .Bitrate(128);
    return set;
}

// Group 11, written 0x0B in byte 2. The levels differ in frame rate, bitrate, size and two-pass
// encoding; the AAC step is stated once in low and serves all three.
SetRows AppleIpodSet()
{
    SetRows set{{"Apple iPod", 25846, "Apple iPod", 25847}, {}, {}, {}};
    set.low = Level("Apple iPod", 25732, "Apple iPod fast profile", 25733, 0xFF0B0000)
                  .Container(eCONTAINERFORMAT_MP4)
                  .Extension("mp4")
                  .ChangeFrameRate(false, true)
                  .Fps(15, 15, 10, 30)
                  .Video(BEVideoCodec::Qvm2)
                  .Bitrate(768)
                  .Quality(kBEQualityMedium)
                  .KeepAspect(false, true)
                  .Size(320, 240, 80, 480, 80, 360, 8, 8)
                  .TwoPass(false)
                  .TwoPassHeader(kShownChangeable)
                  .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::Chosen).ShowMode(0));
    // Restates the whole size call because value and limits are set together; 480 by 360 is the
    // upper limit of the range that low already had.
    set.medium = BECatalogueRow(set.low)
                     .Texts("Apple iPod", 25730, "Apple iPod medium profile", 25731)
                     .Unique(0xFF0B0001)
                     .Fps(25, 25, 10, 30)
                     .Bitrate(1200)
                     .Size(480, 360, 80, 480, 80, 360, 8, 8);
    // States no size and so keeps medium's 480 by 360. Two-pass encoding, off since low, is
    // switched on only here.
    set.high = BECatalogueRow(set.medium)
                   .Texts("Apple iPod", 25728, "Apple iPod high profile", 25729)
                   .Unique(0xFF0B0002)
                   .Fps(30, 30, 10, 30)
                   .Bitrate(2000)
                   .TwoPass(true);
    return set;
}

// Group 3. The levels use different MP3 rates, so unlike the sets above, each higher level
// replaces its audio steps instead of inheriting them.
SetRows HomeSet()
{
    SetRows set{{"Home", 25710, "AVI Home profile", 25711}, {}, {}, {}};
    set.low = Level("Fast Encoding", 25732, "Fast Encoding(AVI Home profile)", 25733, 0xFF030000)
                  .Container(eCONTAINERFORMAT_AVI)
                  .ChangeFrameRate(false, true)
                  .Fps(25, 25, 0.1, 120)
                  .Video(BEVideoCodec::Qvm2)
                  .QuantizerHidden()
                  .Bitrate(900)
                  .Quality(kBEQualityHigh)
                  .QualityFixed()
                  .Psychovisual(kBEPsychovisualOff)
                  .RateControlDeviation(0.5)
                  .Size(512, 384, 80, 720, 80, 540)
                  .TwoPass(false)
                  .Audio(Mp3ListB(3, 7))
                  .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    // Audio adds a step to those already in the row, so without ClearAudio low's 128 kbit/s MP3
    // step would remain beside the 160 kbit/s one. Clearing also drops the AAC step, which is why
    // it is added again.
    set.medium = BECatalogueRow(set.low)
                     .Texts("Balanced", 25730, "Balanced(AVI Home profile)", 25731)
                     .Unique(0xFF030001)
                     .Bitrate(1200)
                     .NoPsychovisual()
                     .NoRateControlDeviation()
                     .TwoPass(true)
                     .ClearAudio()
                     .Audio(Mp3ListB(5, 7))
                     .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    // Raises the size from 512 by 384 to 720 by 540, the top of the unchanged range and the same
    // 4:3 shape. MP3 moves to index 6, 192 kbit/s.
    set.high = BECatalogueRow(set.medium)
                   .Texts("High Quality", 25728, "High Quality(AVI Home profile)", 25729)
                   .Unique(0xFF030002)
                   .QuantizerHidden(false)
                   .Bitrate(4000)
                   .Size(720, 540, 80, 720, 80, 540)
                   .ClearAudio()
                   .Audio(Mp3ListB(6, 7))
                   .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    return set;
}

// Group 4. Only low states a size, so all three levels use 1280 by 720, the upper limit of its
// range. Two-pass encoding is on from low upward, unlike in the other sets.
SetRows HighDefinitionSet()
{
    SetRows set{{"HighDefinition", 25712, "AVI HighDefinition profile", 25713}, {}, {}, {}};
    set.low = Level("Fast Encoding", 25732, "Fast Encoding(AVI HighDefinition profile)", 25733, 0xFF040000)
                  .Container(eCONTAINERFORMAT_AVI)
                  .ChangeFrameRate(true, true)
                  .Fps(30, 30, 0.1, 120)
                  .Video(BEVideoCodec::Qvm2)
                  .QuantizerHidden()
                  .Bitrate(3000)
                  .Quality(kBEQualityHigh)
                  .QualityFixed()
                  .Psychovisual(kBEPsychovisualOff)
                  .Size(1280, 720, 80, 1280, 128, 720)
                  .TwoPass(true)
                  .Audio(Mp3ListB(6, 7))
                  .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    // B-frames and quarterpel are switched on here and reach high through its copy; low leaves
    // them unstated. MP3 goes from 192 to 224 kbit/s, and its sample rate index from 7 to 8.
    set.medium = BECatalogueRow(set.low)
                     .Texts("Balanced", 25730, "Balanced(AVI HighDefinition profile)", 25731)
                     .Unique(0xFF040001)
                     .Bitrate(4000)
                     .BFrames(true)
                     .Quarterpel(true)
                     .NumBFrames(1)
                     .NoPsychovisual()
                     .ClearAudio()
                     .Audio(Mp3ListB(7, 8))
                     .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    // Doubles medium's bitrate of 4000 and moves MP3 to index 8, 256 kbit/s, with the sample rate
    // index left at 8.
    set.high = BECatalogueRow(set.medium)
                   .Texts("High Quality", 25728, "High Quality(AVI HighDefinition profile)", 25729)
                   .Unique(0xFF040002)
                   .QuantizerHidden(false)
                   .Bitrate(8000)
                   .ClearAudio()
                   .Audio(Mp3ListB(8, 8))
                   .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible));
    return set;
}

// The stand-alone group profiles of the device list, in list order.
std::vector<BECatalogueRow> GroupProfileRows()
{
    // Order matters, because BEFillDeviceList chooses index 0: the mobile phone row as long as it
    // stands first and can be appended. Each number here ends in 0xFF, the mark of a profile that
    // is not a level of a set.
    std::vector<BECatalogueRow> rows;
    rows.push_back(BECatalogueRow()
                       .Texts("Mobile Phone", 25700, "Mobile Phone", 25701)
                       .Unique(0xFF0500FF)
                       .ContainerSelectedOnly(eCONTAINERFORMAT_3GPP)
                       .Show3gppHeader()
                       .Extension("3gp")
                       .ChangeFrameRate(true, true)
                       .Fps(15, 15, 15, 15)
                       .Video(BEVideoCodec::Qvm2)
                       .EncoderProfile(kBEProfileHomeTheater)
                       .QuantizerHidden()
                       .Bitrate(64)
                       .Psychovisual(kBEPsychovisualOff)
                       .ResizeOffHidden()
                       .Size(176, 144, 128, 640, 96, 480)
                       .SizeHeadersChangeable(S_FALSE)
                       .KeyFrameInterval(50)
                       .Audio(BEAudioStep(kBEAmrEncoder, BEAudioJoin::Chosen))
                       .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::AlsoVisible)
                                  .ModeAndQualityHeaders(S_FALSE)
                                  .Bitrate(3)
                                  .SampleRate(4)));
    // BEWindowsMediaRow supplies container, codec, audio and two-pass encoding, leaving only frame
    // rate, size and bitrate to state here.
    rows.push_back(
        BEWindowsMediaRow(PocketPc()).Fps(25, 25, 0.1, 120).Size(320, 240, 80, 640, 80, 480, 4, 4).Bitrate(910));
    // The AVI counterpart, with ASF offered as a second container. Its MP3 step has its own list
    // of lower rates, so index 4 means 40 kbit/s here, where Mp3ListB would give 144.
    rows.push_back(PocketPc()
                       .Container(eCONTAINERFORMAT_AVI)
                       .AlsoVisible(eCONTAINERFORMAT_ASF)
                       .ChangeFrameRate(true, true)
                       .Fps(25, 25, 0.1, 120)
                       .Video(BEVideoCodec::Qvm2)
                       .QuantizerHidden()
                       .KeepAspect(false, false)
                       .KeepAspectChangeable(-1)
                       .Size(320, 240, 80, 640, 80, 480)
                       .Audio(BEAudioStep(kBEMp3Encoder, BEAudioJoin::Chosen)
                                  .Bitrates({8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128}, 4)
                                  .SampleRate(3))
                       .TwoPass(true));
    rows.push_back(BECatalogueRow()
                       .Texts("iRiver", 25700, "iRiver", 25701)
                       .Unique(0xFF0A00FF)
                       .Container(eCONTAINERFORMAT_AVI)
                       .ChangeFrameRate(true, true)
                       .Fps(15, 15, 10, 30)
                       .Video(BEVideoCodec::Qvm2)
                       .QuantizerHidden()
                       .Size(176, 144, 80, 720, 80, 576)
                       .KeyFrameInterval(100)
                       .Audio(BEAudioStep(kBEMp3Encoder, BEAudioJoin::ChosenHidden).Bitrate(14).SampleRate(7)));
    // Matches the high level of SonyPspSet in frame rate, bitrate, quality and size but is written
    // out separately, so a change to one does not reach the other. Here the quantizer stays hidden
    // and the key frame interval is set to 100.
    rows.push_back(BECatalogueRow()
                       .Texts("Sony PSP", 25728, "Sony PSP high profile", 25729)
                       .Unique(0xFF0600FF)
                       .ContainerSelectedOnly(eCONTAINERFORMAT_PSP)
                       .ChangeFrameRate(true, true)
                       .Fps(29.97, 29.97, 29.97, 29.97)
                       .FrameRateHeaders(kShownFixed)
                       .Video(BEVideoCodec::Qvm2)
                       .QuantizerHidden()
                       .Bitrate(768)
                       .Quality(kBEQualityHigh)
                       .QualityFixed()
                       .ResizeOffHidden()
                       .KeepAspect(false, true)
                       .Size(320, 240, 320, 480, 160, 272)
                       .SizeHeadersChangeable(-1)
                       .KeyFrameInterval(100)
                       .Extension("MP4")
                       .TwoPass(true)
                       .Audio(BEAudioStep(kBEAacEncoder, BEAudioJoin::Chosen)
                                  .ModeAndQualityHeaders(S_FALSE)
                                  .Bitrate(11)
                                  .SampleRate(6)));
    // The extension is asf although the container is not eCONTAINERFORMAT_ASF, so the extension
    // cannot be derived from the container and has to be stated.
    rows.push_back(BECatalogueRow()
                       .Texts("Nintendo DS", 25700, "Nintendo DS / GameBoy Advanced", 25701)
                       .Unique(0xFF0900FF)
                       .Container(eCONTAINERFORMAT_NINTENDO)
                       .Extension("asf")
                       .ChangeFrameRate(true, true)
                       .Fps(15, 15, 0.1, 120)
                       .Video(BEVideoCodec::Qvm2)
                       .QuantizerHidden()
                       .Bitrate(300)
                       .Fourcc(kBEFourccMP4S)
                       .KeyFrameInterval(50)
                       .Quantization(kBEQuantizationH263)
                       .BFrames(false)
                       .ResizeOffHidden()
                       .Size(320, 240, 80, 640, 80, 480)
                       .Audio(BEAudioStep(kBEG726Encoder, BEAudioJoin::ChosenHidden))
                       .TwoPass(false));
    // Written out instead of using BEWindowsMediaRow because it departs from it: two-pass encoding
    // is off, no MP3 codec is added beside WMA, and Resize gets S_OK where the shared row passes
    // -1.
    rows.push_back(BECatalogueRow()
                       .Texts("Gizmondo", 25700, "Gizmondo", 25701)
                       .Unique(0xFF0800FF)
                       .Container(eCONTAINERFORMAT_WMV)
                       .Extension("wmv")
                       .ChangeFrameRate(true, true)
                       .Fps(25, 25, 0.1, 120)
                       .Video(BEVideoCodec::Wmv)
                       .Resize(true, false, S_OK)
                       .KeepAspect(false, false)
                       .Size(320, 240, 80, 640, 80, 480)
                       .KeyFrameInterval(100)
                       .Bitrate(910)
                       .Audio(BEAudioStep(kBEWmaEncoder, BEAudioJoin::Chosen))
                       .TwoPass(false));
    return rows;
}

std::vector<BECatalogueRow> ThreeGppRows()
{
    // Holds what the three rows have in common; frame rate and size are left to each row. Unique
    // is not called, since these profiles carry no built-in number.
    const auto row = [](LPCSTR name, LPCSTR descr) {
        BECatalogueRow row;
        row.Texts(name, 25700, descr, 25701)
            .ContainerSelectedOnly(eCONTAINERFORMAT_3GPP)
            .Extension("3gp")
            .Video(BEVideoCodec::Qvm2)
            .KeepAspect(false, true);
        return row;
    };
    std::vector<BECatalogueRow> rows;
    // Lower and upper limits coincide at 128 by 96 and the frame rate values are all 15, so this
    // row leaves no range for either.
    rows.push_back(row("QCIF", "QCIF 3GPP profile")
                       .ChangeFrameRate(false, false)
                       .Fps(15, 15, 15, 15)
                       .Size(128, 96, 128, 128, 96, 96, 4, 4)
                       .SizeHeadersChangeable(-1));
    rows.push_back(row("CIF", "CIF 3GPP profile)")
                       .ChangeFrameRate(false, true)
                       .Fps(15, 15, 0.1, 120)
                       .Size(176, 144, 80, 176, 80, 144, 4, 4));
    rows.push_back(row("4CIF", "4CIF profile")
                       .ChangeFrameRate(false, true)
                       .Fps(15, 15, 0.1, 120)
                       .Size(176, 144, 80, 176, 80, 144, 4, 4));
    return rows;
}

// Runs one part of a list; an allocation that fails ends it.
HRESULT RunPart(const std::function<HRESULT()>& part)
{
    // Turns only std::bad_alloc into a result code; an exception of another type passes through to
    // the caller of the fill function.
    try {
        return part();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The unique_ptr owns the profile until Add succeeds. If Apply fails, Add is skipped and the
// profile is deleted, so a partly set up one never enters the list.
HRESULT AppendProfile(CPSPropertiesVectorImpl& list, const BECatalogueRow& row)
{
    auto profile = std::make_unique<CDSLibBEProfile>();
    HRESULT hr = row.Apply(*profile);
    if (SUCCEEDED(hr))
        hr = list.Add(profile.get());
    if (SUCCEEDED(hr))
        profile.release();
    return hr;
}

// All or nothing: the first failing step skips the remaining ones, and the set is deleted with its
// levels. The levels are members of the set, so they are filled in place and only the set itself
// is handed to the list.
HRESULT AppendSet(CPSPropertiesVectorImpl& list, const SetRows& rows)
{
    auto set = std::make_unique<CDSLibBEThreeProfilesSet>();
    PSSetPropertyInfo(*set, rows.texts.name, rows.texts.nameId, rows.texts.descr, rows.texts.descrId, S_OK, S_OK);
    HRESULT hr = rows.low.Apply(set->m_ProfilLow);
    if (SUCCEEDED(hr))
        hr = rows.medium.Apply(set->m_ProfilMedium);
    if (SUCCEEDED(hr))
        hr = rows.high.Apply(set->m_ProfilHigh);
    if (SUCCEEDED(hr))
        hr = list.Add(set.get());
    if (SUCCEEDED(hr))
        set.release();
    return hr;
}

// Appends the rows until one fails.
HRESULT AppendRun(CPSPropertiesVectorImpl& list, const std::vector<BECatalogueRow>& rows)
{
    // Rows appended before the failing one stay in the list; nothing is rolled back.
    for (const BECatalogueRow& row : rows) {
        const HRESULT hr = AppendProfile(list, row);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The first failure among the parts of a list.
class FirstFailure
{
public:
    // A later failure does not replace an earlier one: adding S_OK, E_FAIL and then E_OUTOFMEMORY
    // leaves E_FAIL. Success codes are not stored, so Get returns S_OK or a failure.
    void Add(HRESULT hr)
    {
        if (FAILED(hr) && SUCCEEDED(m_hr))
            m_hr = hr;
    }
    HRESULT Get() const { return m_hr; }

private:
    HRESULT m_hr = S_OK;
};

}  // namespace

// Works on its own copy and keeps the texts and number the row came with. Settings chained on
// afterwards take effect over the ones made here. Of the two audio steps WMA is the chosen one,
// with MP3 offered beside it.
BECatalogueRow BEWindowsMediaRow(BECatalogueRow row)
{
    row.Container(eCONTAINERFORMAT_WMV)
        .Extension("wmv")
        .ChangeFrameRate(true, true)
        .Video(BEVideoCodec::Wmv)
        .KeyFrameInterval(100)
        .Resize(true, false, -1)
        .KeepAspect(false, false)
        .KeepAspectChangeable(-1)
        .Audio(BEAudioStep(kBEMp3Encoder, BEAudioJoin::AlsoVisible))
        .Audio(BEAudioStep(kBEWmaEncoder, BEAudioJoin::Chosen))
        .TwoPass(true);
    return row;
}

// Puts the five sets first and the single device profiles after them.
HRESULT BEFillAviList(CPSPropertiesVectorImpl& list)
{
    list.RemoveAll();
    FirstFailure result;
    // Loops over functions rather than finished rows, so each set is also described inside its own
    // part: running out of memory there costs that set alone and the next is still tried.
    for (SetRows (*set)() : {SonyPspSet, MobilePhoneSet, AppleIpodSet, HomeSet, HighDefinitionSet})
        result.Add(RunPart([&] { return AppendSet(list, set()); }));
    result.Add(RunPart([&] { return AppendRun(list, BESingleDeviceProfileRows()); }));
    // Index 1 is the mobile phone set when every set was appended. If the first set failed, the
    // later ones move up and the same index selects AppleIpodSet.
    list.SetChoice(1);
    return result.Get();
}

// Gives each group profile a part of its own, so one failure leaves the others in place. The
// single device profiles share one part, and the first failure among them ends it.
HRESULT BEFillDeviceList(CPSPropertiesVectorImpl& list)
{
    list.RemoveAll();
    FirstFailure result;
    for (const BECatalogueRow& row : GroupProfileRows())
        result.Add(RunPart([&] { return AppendProfile(list, row); }));
    // The result is not collected, so a refused choice does not make the fill fail.
    list.SetChoice(0);
    result.Add(RunPart([&] { return AppendRun(list, BESingleDeviceProfileRows()); }));
    return result.Get();
}

// Makes no choice of its own, unlike the other two fill functions. The rows are built inside the
// part, so a failed allocation there also comes back as E_OUTOFMEMORY.
HRESULT BEFill3gppList(CPSPropertiesVectorImpl& list)
{
    list.RemoveAll();
    return RunPart([&] { return AppendRun(list, ThreeGppRows()); });
}
