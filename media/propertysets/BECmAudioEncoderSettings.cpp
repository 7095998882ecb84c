/*
 * Builds the settings objects of the audio encoders: their value lists, starting choices, child
 * lists and property maps. Base classes hold what a group shares, and each concrete constructor
 * passes up its texts, fills its lists through the Declare templates and then calls FillItemList
 * to publish its members as children. ClassPropertyMap registers those members under their names.
 * The AAC and Ogg Vorbis settings also react to their bitrate mode by enabling the bitrate, the
 * quality or neither.
 */
#include "BECmAudioEncoderSettings.h"

#include "BEChangeHandling.h"
#include "PSIntPropertyInfo.h"

namespace {

// Two encoders share this identifier, so it cannot tell IMA ADPCM and G726 settings apart; use the
// class for that.
const GUID kGuidImaAdpcmAndG726 = {0x6B2EBB90, 0xADAA, 0x432D, {0x90, 0xCE, 0xDE, 0xEA, 0x62, 0xE0, 0x5D, 0xAE}};
// The Windows Media Audio media subtype.
const GUID kGuidWma = {0x00000161, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kGuidAac = {0x7F78FC39, 0x912A, 0x4875, {0xAA, 0x01, 0xAF, 0x00, 0xA3, 0xC4, 0x73, 0x17}};
const GUID kGuidOgg = {0x7CF9EFA6, 0x4E47, 0x42A5, {0xB0, 0xA4, 0xF8, 0x95, 0xE7, 0x8A, 0xED, 0x73}};
const GUID kGuidAmr = {0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
const GUID kGuidLame = {0xA30709DC, 0x574C, 0x468C, {0x87, 0xDA, 0x91, 0x18, 0x59, 0x7D, 0x4B, 0x65}};

// The AAC and MP3 bit rates; Ogg Vorbis offers them without 320.
constexpr long kAacBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
constexpr long kOggBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256};
// The WMA list has 20 where the AAC list has 24 and lacks some other rates, so the same index
// means different rates: index 9 is 128 here but 96 there.
constexpr long kWmaBitrates[] = {8, 16, 20, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320};
// 88 and 177 stand twice each; the indexes count every element.
constexpr long kImaAdpcmBitrates[] = {32, 64, 44, 88, 88, 177, 177, 354};
constexpr long kAmrBitrates[] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
constexpr long kG726Bitrates[] = {32};
// The PCM rates, also offered by WMA, Ogg Vorbis and MP3.
constexpr long kPcmSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Begins with 7350, which moves the rates up by one against the PCM list: 44100 is index 8 here
// and index 7 there.
constexpr long kAacSampleRates[] = {7350,  8000,  11025, 12000, 16000, 22050, 24000,
                                    32000, 44100, 48000, 64000, 88200, 96000};
constexpr long kImaAdpcmSampleRates[] = {8000, 11025, 22050, 44100};

// Fills the list and chooses the value at index Chosen, which is made the
// default too.
template <size_t Chosen, size_t N>
void DeclareValues(CDSCDSLibBECmLongVector& list, const long (&values)[N])
{
    // N is deduced from the array, so shortening a list below its chosen index stops the build
    // instead of failing at run time.
    static_assert(Chosen < N, "the chosen index lies in the list");
    for (long value : values)
        list.AddValue(value);
    // Set after the values are in, so the index refers to an element that exists.
    list.SetUserChoice(Chosen);
    list.SetDefaultIndex(Chosen);
}

// Gives the bitrate list its common header texts, then fills it. Chosen is a position and not a
// rate: 11 with the AAC list picks 128.
template <size_t Chosen, size_t N>
void DeclareBitrates(CDSCDSLibBECmLongVector& list, const long (&values)[N])
{
    list.SetInfo("Bitrate", 25908, "Set bitrate for audio stream.", 25909);
    DeclareValues<Chosen>(list, values);
}

// Does the same for sample rates; 7 with the PCM list picks 44100.
template <size_t Chosen, size_t N>
void DeclareSampleRates(CDSCDSLibBECmLongVector& list, const long (&values)[N])
{
    list.SetInfo("Samplerate", 25910, "Set sample rate for audio stream.", 25911);
    DeclareValues<Chosen>(list, values);
}

}  // namespace

// Every encoder starts hidden (S_FALSE) but changeable (S_OK), so it has to be made visible before
// it is shown.
CDSLibBECmAudioEncoderSettings::CDSLibBECmAudioEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr,
                                                               DWORD descrSID)
{
    PSSetPropertyInfo(*this, sName, nameSID, sDescr, descrSID, S_FALSE, S_OK);
}

// Replaces the child list with the given members, in display order. They are addresses inside the
// object itself, so they are valid just as long as it lives and must not be deleted one by one.
void CDSLibBECmAudioEncoderSettings::FillChildren(std::initializer_list<CPSDOM*> children)
{
    // Clears the earlier list first, so the method can be called again without doubling the
    // children.
    ResetItemList(0);
    m_vItemList.assign(children.begin(), children.end());
}

// PCM is uncompressed, so there is no bitrate list and no encoder identifier, just the sample
// rate, starting at 44100, and the stereo mode.
CDSLibBECmAudioSettingsPCMEncoder::CDSLibBECmAudioSettingsPCMEncoder()
    : CDSLibBECmAudioEncoderSettings("PCM Encoder", 26154, "PCM Encoder", 26155)
{
    DeclareSampleRates<7>(vSampletrate, kPcmSampleRates);
    FillItemList();
}

void CDSLibBECmAudioSettingsPCMEncoder::FillItemList()
{
    FillChildren({&vSampletrate, &eStereoMode});
}

// The map is a local static: built on the first call and shared by all objects of the class, with
// the reference staying valid afterwards. The names are the keys of the members, so renaming one
// changes how it is looked up.
CPSPropertyMap& CDSLibBECmAudioSettingsPCMEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsPCMEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsPCMEncoder", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("vSampletrate", &C::vSampletrate).Add("eStereoMode", &C::eStereoMode);
    });
    return map;
}

// Leaves the value lists empty and does not call FillItemList; the concrete constructors do both
// once this base is built.
CDSLibBECmAudioRatesEncoderSettings::CDSLibBECmAudioRatesEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr,
                                                                         DWORD descrSID, const GUID& encoder)
    : CDSLibBECmAudioEncoderSettings(sName, nameSID, sDescr, descrSID), guidEncoder(encoder)
{
}

void CDSLibBECmAudioRatesEncoderSettings::FillItemList()
{
    FillChildren({&vBitrate, &vSampletrate, &eStereoMode});
}

CDSLibBECmAudioSettingsIMAADPCMEncoder::CDSLibBECmAudioSettingsIMAADPCMEncoder()
    : CDSLibBECmAudioRatesEncoderSettings("IMA ADPCM encoder", 26088, "QVM2 IMA ADPCM encoder", 26089,
                                          kGuidImaAdpcmAndG726)
{
    // Index 7 is the last rate, 354. Because 88 and 177 are listed twice, positions must be
    // counted with the repeats.
    DeclareBitrates<7>(vBitrate, kImaAdpcmBitrates);
    DeclareSampleRates<3>(vSampletrate, kImaAdpcmSampleRates);
    FillItemList();
}

CPSPropertyMap& CDSLibBECmAudioSettingsIMAADPCMEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsIMAADPCMEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsIMAADPCMEncoder", AddProperties<C>);
    return map;
}

CDSLibBECmAudioSettingsWMAEncoder::CDSLibBECmAudioSettingsWMAEncoder()
    : CDSLibBECmAudioRatesEncoderSettings("Windows Media Audio encoder", 25890, "Windows Media Audio encoder", 25891,
                                          kGuidWma)
{
    // Index 9 picks 128 and index 7 picks 44100.
    DeclareBitrates<9>(vBitrate, kWmaBitrates);
    DeclareSampleRates<7>(vSampletrate, kPcmSampleRates);
    FillItemList();
}

// Adds one switch to the properties the group shares. It is registered here but is not in the
// child list that FillItemList builds.
CPSPropertyMap& CDSLibBECmAudioSettingsWMAEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsWMAEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsWMAEncoder", [](PSMapBuilder<C>& map) {
        AddProperties(map);
        map.Add("bUseExternalEncoder", &C::bUseExternalEncoder);
    });
    return map;
}

// Prepares the quality, starting at its best value of 100, and ties the bitrate and quality to the
// mode. The lower limit differs by encoder: 1 for AAC, 10 for Ogg Vorbis.
CDSLibBECmAudioQualityEncoderSettings::CDSLibBECmAudioQualityEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr,
                                                                             DWORD descrSID, const GUID& encoder,
                                                                             int minQuality)
    : CDSLibBECmAudioEncoderSettings(sName, nameSID, sDescr, descrSID), guidEncoder(encoder)
{
    PSSetIntPropertyInfo(nQuality, "Quality (%%)", 25922,
                         "Sets output quality in dependency of source material. Choose 100 %% for best quality.", 25923,
                         S_OK);
    PSSetIntPropertyRange(nQuality, 100, 100, minQuality, 100, 1);
    // The dependents are needed for more than their links: BEChangedMasterName returns null for a
    // master without any, and OnChange would then ignore the mode.
    eBitrateMode.AddDependent(&vBitrate);
    eBitrateMode.AddDependent(&nQuality);
    // Makes this object the receiver of the mode's changes, which arrive in OnChange.
    eBitrateMode.pOnChange = this;
}

void CDSLibBECmAudioQualityEncoderSettings::FillItemList()
{
    FillChildren({&eBitrateMode, &vBitrate, &nQuality, &vSampletrate, &eStereoMode});
}

// Enables the option that suits the chosen bitrate mode. A null master gives E_POINTER, and a
// master other than the mode gives S_FALSE with nothing changed.
HRESULT CDSLibBECmAudioQualityEncoderSettings::OnChange(CPSDOM* changed, long)
{
    if (!changed)
        return E_POINTER;
    const std::string* name = BEChangedMasterName(*changed);
    // The mode is recognised by its display name, so changing or translating that text without
    // changing it here too would stop the reaction.
    if (!name || *name != "Bitrate control mode")
        return S_FALSE;
    // Read from the member itself; the argument served just to identify the sender. Quality and
    // bitrate are not enabled together in any case.
    switch (eBitrateMode.GetSelectedValue(nullptr)) {
    case 3:  // QBR
        BESetEnabled(nQuality, true);
        BESetEnabled(vBitrate, false);
        break;
    case 2:  // VBR
        // With a variable rate neither the bitrate nor the quality takes effect, so both are
        // disabled.
        BESetEnabled(nQuality, false);
        BESetEnabled(vBitrate, false);
        break;
    // Any other value also lands here, so the bitrate is the one in force when the mode is
    // unknown.
    default:  // CBR, ABR
        BESetEnabled(vBitrate, true);
        BESetEnabled(nQuality, false);
        break;
    }
    return S_OK;
}

CDSLibBECmAudioSettingsAACEncoder::CDSLibBECmAudioSettingsAACEncoder()
    : CDSLibBECmAudioQualityEncoderSettings("AAC encoder", 25888, "AAC audio encoder", 25889, kGuidAac, 1)
{
    // Index 11 picks 128. Index 7 picks 32000 in this list, not the 44100 it gives with the PCM
    // rates.
    DeclareBitrates<11>(vBitrate, kAacBitrates);
    DeclareSampleRates<7>(vSampletrate, kAacSampleRates);
    FillItemList();
}

CPSPropertyMap& CDSLibBECmAudioSettingsAACEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsAACEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsAACEncoder", AddProperties<C>);
    return map;
}

// Uses the shorter bitrate list, which ends at 256, and does not let the quality go below 10.
CDSLibBECmAudioSettingsOGGEncoder::CDSLibBECmAudioSettingsOGGEncoder()
    : CDSLibBECmAudioQualityEncoderSettings("OGG encoder", 25882, "OGG audio encoder", 25883, kGuidOgg, 10)
{
    DeclareBitrates<11>(vBitrate, kOggBitrates);
    DeclareSampleRates<7>(vSampletrate, kPcmSampleRates);
    FillItemList();
}

CPSPropertyMap& CDSLibBECmAudioSettingsOGGEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsOGGEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsOGGEncoder", AddProperties<C>);
    return map;
}

CDSLibBECmAudioSpeechEncoderSettings::CDSLibBECmAudioSpeechEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr,
                                                                           DWORD descrSID, const GUID& encoder)
    : CDSLibBECmAudioEncoderSettings(sName, nameSID, sDescr, descrSID), guidEncoder(encoder)
{
}

// Speech encoders offer just a bitrate; sample rate and stereo mode are not among their children.
void CDSLibBECmAudioSpeechEncoderSettings::FillItemList()
{
    FillChildren({&vBitrate});
}

CDSLibBECmAudioSettingsG726Encoder::CDSLibBECmAudioSettingsG726Encoder()
    : CDSLibBECmAudioSpeechEncoderSettings("G726 encoder", 25892, "G726 speech audio encoder", 25893,
                                           kGuidImaAdpcmAndG726)
{
    // The list has a single value, so 32 is both the choice and the default.
    DeclareBitrates<0>(vBitrate, kG726Bitrates);
    FillItemList();
}

CPSPropertyMap& CDSLibBECmAudioSettingsG726Encoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsG726Encoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsG726Encoder", AddProperties<C>);
    return map;
}

CDSLibBECmAudioSettingsAMREncoder::CDSLibBECmAudioSettingsAMREncoder()
    : CDSLibBECmAudioSpeechEncoderSettings("AMR encoder", 25884, "AMR speech audio encoder", 25885, kGuidAmr)
{
    // Index 7 is the last and highest rate, 12200.
    DeclareBitrates<7>(vBitrate, kAmrBitrates);
    FillItemList();
}

CPSPropertyMap& CDSLibBECmAudioSettingsAMREncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsAMREncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsAMREncoder", AddProperties<C>);
    return map;
}

// Derives straight from the common base, not from the quality group, so it has no quality value
// and needs its own child list and map. Starts at 128 and 44100.
CDSLibBECmAudioSettingsLameEncoder::CDSLibBECmAudioSettingsLameEncoder()
    : CDSLibBECmAudioEncoderSettings("Lame Mp3 encoder", 25886, "Lame MP3(Layer III) audio encoder", 25887),
      guidEncoder(kGuidLame)
{
    DeclareBitrates<11>(vBitrate, kAacBitrates);
    DeclareSampleRates<7>(vSampletrate, kPcmSampleRates);
    FillItemList();
}

void CDSLibBECmAudioSettingsLameEncoder::FillItemList()
{
    FillChildren({&eBitrateMode, &vBitrate, &vSampletrate, &eStereoMode});
}

// Registers the encoder identifier and the lists itself, as no group base does it for this class.
// A member added to the class has to be added here to appear in the map.
CPSPropertyMap& CDSLibBECmAudioSettingsLameEncoder::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettingsLameEncoder C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettingsLameEncoder", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("guidEncoder", &C::guidEncoder)
            .Add("eBitrateMode", &C::eBitrateMode)
            .Add("vBitrate", &C::vBitrate)
            .Add("vSampletrate", &C::vSampletrate)
            .Add("eStereoMode", &C::eStereoMode);
    });
    return map;
}
