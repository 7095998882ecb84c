/*
 * Ties together the settings of an output file: container, extension, frame rate, MP4 and 3GPP
 * options, video and audio. The constructor sets texts, ranges and defaults, then links each
 * master property to its dependents and makes the object their change handler. From then on
 * OnChange recognises the master by its name and enables, disables or resets the dependents; a
 * container change also filters the audio codecs. The device classes at the end are simple holders
 * of frame rates and screen sizes, without change handling.
 */
#include "BECmFormatSettings.h"

#include "BEChangeHandling.h"
#include "PSIntPropertyInfo.h"

CDSLibBECmFileFormatSettings::CDSLibBECmFileFormatSettings()
{
    PSSetPropertyInfo(bChangeFrameRate, "Change frame rate", 25772,
                      "Use input(source) video stream frame rate or change it.", 25773, S_OK, S_OK);
    bChangeFrameRate.SetValues(false, true, 4);
    PSSetPropertyInfo(dFrameRate, "Frame rate", 25774, "Destination frame rate.", 25775, S_OK, S_OK);
    // Current and default value 25, allowed from 0.1 to 120 in steps of 0.1.
    PSSetPropertyRange(dFrameRate, 25.0, 25.0, 0.1, 120.0, 0.1);
    PSSetPropertyInfo(bTwoPassEncoding, "Two pass encoding", 25770, "Two pass encoding mode", 25771, S_OK, S_OK);
    bTwoPassEncoding.SetValues(false, false, 3);
    // Gets S_FALSE twice where the other properties get S_OK, because the extension is not the
    // user's to edit: the change handlers derive it from the container or the 3GPP specification.
    PSSetPropertyInfo(sFileExt, "File extension", 25826, "File extension", 25827, S_FALSE, S_FALSE);
    sFileExt.value = "avi";
    sFileExt.defValue = "avi";
    PSSetPropertyInfo(bMP4UseHintTracks, "Use hint tracks", 25828,
                      "Set this value to on in order to support hint tracks. This is often necessary for streaming.",
                      25829, S_OK, S_OK);
    bMP4UseHintTracks.SetValues(false, false, 3);
    PSSetPropertyInfo(bMP4UseChapterSupport, "Use chapter support", 25864,
                      "Set this value to on in order to support chapters.", 25865, S_OK, S_OK);
    bMP4UseChapterSupport.SetValues(false, false, 3);
    FillItemList();

    bChangeFrameRate.AddDependent(&dFrameRate);
    for (CPSDOM* dependent :
         std::initializer_list<CPSDOM*>{&sFileExt, &bTwoPassEncoding, &e3GPPSpecification, &bMP4UseHintTracks,
                                        &bMP4UseChapterSupport, &m_CmVideo, &m_CmAudio})
        eContainerFormat.AddDependent(dependent);
    // The extension has two masters, the container and the 3GPP specification, so it is registered
    // with both.
    e3GPPSpecification.AddDependent(&sFileExt);
    // The handlers are attached after the defaults and the child list are in place, so nothing
    // done above can call OnChange on a half-built object.
    bChangeFrameRate.pOnChange = this;
    eContainerFormat.pOnChange = this;
    e3GPPSpecification.pOnChange = this;
    // Matches the initial state in which the source's frame rate is kept. OnChange enables the
    // field when the user turns the change on.
    BESetEnabled(dFrameRate, false);
}

// Copies property by property and leaves the child list alone. That list holds pointers to this
// object's own members; taking over the source's list would make this object show and edit the
// properties of the other one.
CDSLibBECmFileFormatSettings& CDSLibBECmFileFormatSettings::operator=(CDSLibBECmFileFormatSettings& other)
{
    if (&other == this)
        return *this;
    bChangeFrameRate = other.bChangeFrameRate;
    dFrameRate = other.dFrameRate;
    llSplittingSize = other.llSplittingSize;
    eContainerFormat = other.eContainerFormat;
    eResizeMode = other.eResizeMode;
    bTwoPassEncoding = other.bTwoPassEncoding;
    sFileExt = other.sFileExt;
    e3GPPSpecification = other.e3GPPSpecification;
    bMP4UseHintTracks = other.bMP4UseHintTracks;
    bMP4UseChapterSupport = other.bMP4UseChapterSupport;
    eImageEnhanceMode = other.eImageEnhanceMode;
    m_CmAudio = other.m_CmAudio;
    m_CmVideo = other.m_CmVideo;
    return *this;
}

void CDSLibBECmFileFormatSettings::FillItemList()
{
    ResetItemList(0);
    // Pointers to members, in the order in which the children are offered. A new property has to
    // be entered here, in operator= and in ClassPropertyMap, or it will be missing from the list,
    // from copies or from access by name.
    m_vItemList = {&m_CmVideo,          &m_CmAudio,         &eContainerFormat,      &eResizeMode, &eImageEnhanceMode,
                   &e3GPPSpecification, &bMP4UseHintTracks, &bMP4UseChapterSupport, &sFileExt,    &bChangeFrameRate,
                   &dFrameRate,         &llSplittingSize,   &bTwoPassEncoding};
}

// Returns E_POINTER for null and S_FALSE when the property has no master name or one that is not
// handled here. S_OK means that the dependents were updated.
HRESULT CDSLibBECmFileFormatSettings::OnChange(CPSDOM* changed, long)
{
    if (!changed)
        return E_POINTER;
    const std::string* master = BEChangedMasterName(*changed);
    if (!master)
        return S_FALSE;
    const std::string& name = *master;
    // Compared with the property's name text, not with its address. The string must stay equal to
    // the one given to bChangeFrameRate in the constructor, or the change falls through to S_FALSE
    // and the frame rate field keeps its state.
    if (name == "Change frame rate") {
        BESetEnabled(dFrameRate, bChangeFrameRate.GetValue());
        return S_OK;
    }
    if (name == "Container Format") {
        OnContainerChanged();
        return S_OK;
    }
    if (name == "3GPP Specification") {
        const long variant = e3GPPSpecification.GetChoice();
        // Choices 2 and 3 give "3g2"; every other index, such as 0 or 1, gives "3gp".
        sFileExt.SetValue(variant == 2 || variant == 3 ? "3g2" : "3gp");
        return S_OK;
    }
    return S_FALSE;
}

// Brings the dependents in line with the chosen container. Going from MP4 to AVI, for example,
// disables the chapter and hint track options, shows all listed codecs and sets "avi", while the
// two pass setting keeps its value.
void CDSLibBECmFileFormatSettings::OnContainerChanged()
{
    // The three container-specific options are switched off first, so each case below only has to
    // enable what it supports and nothing is left over from the previous container.
    BESetEnabled(e3GPPSpecification, false);
    BESetEnabled(bMP4UseHintTracks, false);
    BESetEnabled(bMP4UseChapterSupport, false);
    // Runs before the switch because the MP4 case reads the audio choice. The result is ignored on
    // purpose of the flow: for MPEG-1 and MPEG-2 it is E_INVALIDARG, with every codec shown.
    m_CmAudio.ShowEncodersForContainer(eContainerFormat.GetSelectedValue(nullptr));
    switch (eContainerFormat.GetSelectedValue(nullptr)) {
    case eCONTAINERFORMAT_AVI:
        sFileExt.SetValue("avi");
        break;
    case eCONTAINERFORMAT_WMV:
        sFileExt.SetValue("wmv");
        // Clears the value only; the property itself is not disabled here.
        bTwoPassEncoding.SetValue(false);
        break;
    case eCONTAINERFORMAT_MPEG1:
    case eCONTAINERFORMAT_MPEG2:
        sFileExt.SetValue("mpg");
        bTwoPassEncoding.SetValue(false);
        break;
    case eCONTAINERFORMAT_MP4:
        BESetEnabled(bMP4UseChapterSupport, true);
        // Tests the index of the active codec in the audio list, not its type, so the order in
        // which codecs are added matters. With any other index hint tracks stay disabled. The cast
        // selects the list interface to ask.
        if (static_cast<CPSStaticListBaseImpl&>(m_CmAudio).GetChoice() == 2)
            BESetEnabled(bMP4UseHintTracks, true);
        break;
    case eCONTAINERFORMAT_3GPP:
        // The extension is left to the "3GPP Specification" branch of OnChange, which chooses
        // between "3gp" and "3g2".
        BESetEnabled(e3GPPSpecification, true);
        break;
    case eCONTAINERFORMAT_PSP:
        sFileExt.SetValue("psp");
        break;
    case eCONTAINERFORMAT_NINTENDO:
        // Shares its extension with the ASF container, but also turns two pass encoding off, which
        // ASF does not.
        sFileExt.SetValue("asf");
        bTwoPassEncoding.SetValue(false);
        break;
    case eCONTAINERFORMAT_ASF:
        sFileExt.SetValue("asf");
        break;
    // Any other container keeps the current extension and two pass value, with the three options
    // above disabled.
    default:
        break;
    }
}

CPSPropertyMap& CDSLibBECmFileFormatSettings::ClassPropertyMap()
{
    typedef CDSLibBECmFileFormatSettings C;
    // Unlike the device classes below, this map gets no header properties, just the members. The
    // keys repeat the member names, and data is addressed by them, so they should stay stable.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmFileFormatSettings", [](PSMapBuilder<C>& map) {
        map.Add("m_CmAudio", &C::m_CmAudio)
            .Add("m_CmVideo", &C::m_CmVideo)
            .Add("eContainerFormat", &C::eContainerFormat)
            .Add("e3GPPSpecification", &C::e3GPPSpecification)
            .Add("eResizeMode", &C::eResizeMode)
            .Add("eImageEnhanceMode", &C::eImageEnhanceMode)
            .Add("bChangeFrameRate", &C::bChangeFrameRate)
            .Add("dFrameRate", &C::dFrameRate)
            .Add("llSplittingSize", &C::llSplittingSize)
            .Add("bTwoPassEncoding", &C::bTwoPassEncoding)
            .Add("sFileExt", &C::sFileExt)
            .Add("bMP4UseHintTracks", &C::bMP4UseHintTracks)
            .Add("bMP4UseChapterSupport", &C::bMP4UseChapterSupport);
    });
    return map;
}

// Marks the size as visible and changeable; the header gets no name or description here.
CDSLibBECmDeviceScreenSize::CDSLibBECmDeviceScreenSize()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
}

CPSPropertyMap& CDSLibBECmDeviceScreenSize::ClassPropertyMap()
{
    typedef CDSLibBECmDeviceScreenSize C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmDeviceScreenSize", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("dwWidth", &C::dwWidth).Add("dwHeight", &C::dwHeight);
    });
    return map;
}

CDSLibBECmDeviceFormatSettings::CDSLibBECmDeviceFormatSettings()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
    FillItemList();
}

void CDSLibBECmDeviceFormatSettings::FillItemList()
{
    ResetItemList(0);
    // Both children are members of this object, so the pointers stay valid as long as it does.
    // Frame rates come first, then screen sizes.
    m_vItemList = {&vDeviceFrameRate, &vDeviceScreenSizes};
}

CPSPropertyMap& CDSLibBECmDeviceFormatSettings::ClassPropertyMap()
{
    typedef CDSLibBECmDeviceFormatSettings C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmDeviceFormatSettings", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("vDeviceFrameRate", &C::vDeviceFrameRate).Add("vDeviceScreenSizes", &C::vDeviceScreenSizes);
    });
    return map;
}
