// The settings of one output file ("CDSLibBECmFileFormatSettings") and what a
// playback device accepts ("CDSLibBECmDeviceFormatSettings" with its screen
// sizes, "CDSLibBECmDeviceScreenSize").
#pragma once

#include "BECmAudioSettings.h"
#include "BECmLongVector.h"
#include "BECmVideoSettings.h"
#include "BEContainerChoices.h"
#include "PSFixedChildList.h"
#include "PSStringProps.h"

// Keeps itself consistent: a new container sets the file extension, switches
// two-pass encoding off where the container cannot have it, enables the
// options that depend on it and tells the audio settings which codecs to
// offer; a new 3GPP variant sets the extension; the frame-rate switch enables
// the frame rate.
class CDSLibBECmFileFormatSettings : public CPSDOM,
                                     public CPSFixedChildList,
                                     public CPSCommonPropertyDependenciesOnChange
{
public:
    CDSLibBECmFileFormatSettings();
    CDSLibBECmFileFormatSettings(const CDSLibBECmFileFormatSettings&) = delete;
    // Assigns every member by its own assignment; no dependencies, no reaction.
    CDSLibBECmFileFormatSettings& operator=(CDSLibBECmFileFormatSettings& other);

    CDSLibBECmAudioSettings m_CmAudio;
    CDSLibBECmVideoSettings m_CmVideo;
    CPropContainerFormat eContainerFormat;
    CPropContainer3GPPSpecification e3GPPSpecification;
    CPropResizeMode eResizeMode;
    CPropImageEnhanceMode eImageEnhanceMode;
    PROP_BOOL bChangeFrameRate;
    CPSTemplProp<double> dFrameRate;
    // Megabytes.
    CPSTemplProp<__int64> llSplittingSize;
    PROP_BOOL bTwoPassEncoding;
    // Without a dot.
    PROP_STRING sFileExt;
    PROP_BOOL bMP4UseHintTracks;
    PROP_BOOL bMP4UseChapterSupport;

    void FillItemList() override;
    // The reaction to a change of bChangeFrameRate, eContainerFormat or
    // e3GPPSpecification, recognised by their display names.
    HRESULT OnChange(CPSDOM* changed, long reserved) override;

    std::string GetClassName() const override { return "CDSLibBECmFileFormatSettings"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

    static CPSPropertyMap& ClassPropertyMap();

private:
    void OnContainerChanged();
};

// One screen size of a device, in pixels.
class CDSLibBECmDeviceScreenSize : public CPSDOM, public CPSCommonPropertyHeader
{
public:
    CDSLibBECmDeviceScreenSize();

    DWORD dwWidth = 0;
    DWORD dwHeight = 0;

    std::string GetClassName() const override { return "CDSLibBECmDeviceScreenSize"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    long GetPropertyKind() override { return PS_KIND_VALUE; }

    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmDeviceFormatSettings : public CPSDOM,
                                       public CPSCommonPropertyHeader,
                                       public CPSFixedChildList,
                                       public CPSCommonPropertyDependenciesOnChange
{
public:
    CDSLibBECmDeviceFormatSettings();
    CDSLibBECmDeviceFormatSettings(const CDSLibBECmDeviceFormatSettings&) = delete;
    CDSLibBECmDeviceFormatSettings& operator=(const CDSLibBECmDeviceFormatSettings&) = delete;

    // The frame rates the device plays.
    CDSCDSLibBECmLongVector vDeviceFrameRate;
    // CDSLibBECmDeviceScreenSize objects.
    CPSPropertiesVectorImpl vDeviceScreenSizes;

    void FillItemList() override;
    HRESULT OnChange(CPSDOM*, long) override { return S_OK; }

    std::string GetClassName() const override { return "CDSLibBECmDeviceFormatSettings"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

    static CPSPropertyMap& ClassPropertyMap();
};
