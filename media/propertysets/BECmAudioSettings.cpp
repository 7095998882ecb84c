/*
 * Keeps an output's audio codecs and volume level, and decides which codecs a container may offer.
 * Two lists are in play: the codec objects in vEncoders, which the list interface works on, and
 * the object's own child list, which holds just the volume. When the container changes, the format
 * settings call ShowEncodersForContainer, which finds the container's row and sets the visibility
 * of the codecs by name.
 */
#include "BECmAudioSettings.h"

#include "BEContainerChoices.h"
#include "PSIntPropertyInfo.h"

#include <iterator>

namespace {

// The codecs that ShowEncodersForContainer shows or hides, in the order it
// goes through them; the PCM settings are never touched.
const LPCSTR kShowableEncoders[] = {
    "CDSLibBECmAudioSettingsLameEncoder",     "CDSLibBECmAudioSettingsAMREncoder",  "CDSLibBECmAudioSettingsOGGEncoder",
    "CDSLibBECmAudioSettingsAACEncoder",      "CDSLibBECmAudioSettingsG726Encoder", "CDSLibBECmAudioSettingsWMAEncoder",
    "CDSLibBECmAudioSettingsIMAADPCMEncoder",
};

// Per container: whether each codec above is shown.
struct ContainerEncoders
{
    long containerFormat;
    // Matched to kShowableEncoders by position. A codec added there lengthens this array, and a
    // row left without the new entry gets false, which hides the codec for that container.
    bool shown[std::size(kShowableEncoders)];
};

// MPEG-1 and MPEG-2 have no row here, so they take the path that shows every codec.
const ContainerEncoders kContainerEncoders[] = {
    //                           MP3    AMR    OGG    AAC    G.726  WMA    IMA ADPCM
    {eCONTAINERFORMAT_AVI, {true, true, true, true, true, true, true}},
    {eCONTAINERFORMAT_WMV, {false, false, false, false, false, true, false}},
    {eCONTAINERFORMAT_MP4, {true, true, true, true, true, true, false}},
    {eCONTAINERFORMAT_3GPP, {false, true, false, true, false, false, false}},
    {eCONTAINERFORMAT_PSP, {false, false, false, true, false, false, false}},
    {eCONTAINERFORMAT_NINTENDO, {false, false, false, false, true, false, true}},
    {eCONTAINERFORMAT_ASF, {true, true, true, true, true, true, true}},
};

}  // namespace

CDSLibBECmAudioSettings::CDSLibBECmAudioSettings()
{
    PSSetPropertyInfo(*this, "Audio Codec", 25762, "Sets the active audio codec.", 25763, S_OK, S_OK);
    PSSetIntPropertyInfo(iVolumeLevel, "Set Volume Level", 25768,
                         "Use this value to set the Volume Level. To high values can result in Clipping.", 25769, S_OK);
    // Current and default value 100, allowed from 0 to 500 in steps of 1.
    PSSetIntPropertyRange(iVolumeLevel, 100, 100, 0, 500, 1);
    FillItemList();
}

CDSLibBECmAudioSettings& CDSLibBECmAudioSettings::operator=(CDSLibBECmAudioSettings& other)
{
    // Needed because CopyListFrom appends: assigning an object to itself would otherwise add its
    // own codecs a second time.
    if (&other == this)
        return *this;
    Lock lock(m_lock);
    CPSCommonPropertyHeader::operator=(other);
    CopyListFrom(other);
    iVolumeLevel = other.iVolumeLevel;
    return *this;
}

void CDSLibBECmAudioSettings::FillItemList()
{
    m_vItemList.push_back(&iVolumeLevel);
}

HRESULT CDSLibBECmAudioSettings::OnSelfChanged()
{
    return SetChoice(GetChoice());
}

HRESULT CDSLibBECmAudioSettings::ShowEncodersForContainer(long containerFormat)
{
    Lock lock(m_lock);
    const ContainerEncoders* rule = nullptr;
    for (const ContainerEncoders& row : kContainerEncoders) {
        if (row.containerFormat == containerFormat)
            rule = &row;
    }
    // For 3GPP only entries 1 (AMR) and 3 (AAC) are shown and the other five are hidden. The
    // result of each call is ignored, so a codec that cannot be changed neither stops the loop nor
    // alters the return value.
    for (size_t i = 0; i < std::size(kShowableEncoders); ++i)
        vEncoders.SetItemVisible(kShowableEncoders[i], rule ? rule->shown[i] : true, 0);
    return rule ? S_OK : E_INVALIDARG;
}

HRESULT CDSLibBECmAudioSettings::AddEncoder(CDSLibBECmAudioSettings& settings, LPCSTR className, bool select)
{
    // Names one list interface explicitly. Its virtual calls end in the overrides of this class,
    // so they act on the codec list and not on the child list with the volume.
    CPSStaticListBase& list = static_cast<CPSStaticListBaseImpl&>(settings);
    if (!list.FindItem(className, 0, 0))
        return S_OK;
    if (FAILED(list.SetItemVisible(className, true, 0)))
        return E_FAIL;
    if (select)
        list.SetChoice(list.GetCount() - 1);
    return S_OK;
}

CPSPropertyMap& CDSLibBECmAudioSettings::ClassPropertyMap()
{
    typedef CDSLibBECmAudioSettings C;
    // Built on the first call and shared by all objects of the class; C++ makes the initialisation
    // of a local static happen once even with several threads.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmAudioSettings", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("vEncoders", &C::vEncoders)
            .Add("bDirectStream", &C::bDirectStream)
            .Add("iVolumeLevel", &C::iVolumeLevel);
    });
    return map;
}
