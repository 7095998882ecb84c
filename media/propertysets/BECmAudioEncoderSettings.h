// The settings of each audio encoder that the batch encoder drives: the
// encoder's id and the bit rates, sample rates, stereo and bitrate modes and
// quality it accepts, each with a default and the user's choice. A new object
// is hidden until the audio settings show it for a container.
#pragma once

#include "BECmAudioModes.h"
#include "BECmLongVector.h"
#include "PSFixedChildList.h"
#include "PSTemplProp.h"

// The part that every audio encoder's settings share: header and child list.
class CDSLibBECmAudioEncoderSettings : public CPSDOM,
                                       public CPSCommonPropertyHeader,
                                       public CPSFixedChildList,
                                       public CPSCommonPropertyDependencies
{
public:
    // The object is its own child list. The pointer handed out leads into this same object, so it
    // is valid only while the settings object lives and must not be deleted by a caller.
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    // Does no work for a change of the settings object as a whole. S_FALSE is a success code, so a
    // caller that tests with FAILED goes on as normal.
    HRESULT OnSelfChanged() override { return S_FALSE; }

protected:
    // Protected, so only a concrete codec class can be built. Each text is passed together with
    // its string id, first for the name and then for the description.
    CDSLibBECmAudioEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr, DWORD descrSID);
    // Appends the children in offered order; default and choice 0.
    void FillChildren(std::initializer_list<CPSDOM*> children);
};

// Settings for uncompressed audio. Unlike the other encoder settings here, they carry no encoder
// id and no bit rate: for PCM the bit rate follows from the sample rate, the channel count and the
// sample size.
class CDSLibBECmAudioSettingsPCMEncoder : public CDSLibBECmAudioEncoderSettings
{
public:
    CDSLibBECmAudioSettingsPCMEncoder();

    CDSCDSLibBECmLongVector vSampletrate;
    CDSCDSLibBECmAudioSettingsStereomode eStereoMode;

    void FillItemList() override;
    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsPCMEncoder"; }
    // Reading and writing share one map, so a property that can be read under a name can also be
    // written under it. The other encoder classes follow the same pattern.
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// IMA ADPCM and Windows Media audio: an encoder id, bit rates, sample rates
// and the stereo mode.
class CDSLibBECmAudioRatesEncoderSettings : public CDSLibBECmAudioEncoderSettings
{
public:
    // A plain GUID and not a property object like its neighbours: it has no header, default or
    // range of its own.
    GUID guidEncoder;
    CDSCDSLibBECmLongVector vBitrate;
    // AddProperties uses this spelling as the property's key too. Renaming the member and the key
    // together would change the name under which the value is read and written.
    CDSCDSLibBECmLongVector vSampletrate;
    CDSCDSLibBECmAudioSettingsStereomode eStereoMode;

    // Overridden at this level and not again in the two codec classes, so IMA ADPCM and Windows
    // Media audio offer the same children in the same order.
    void FillItemList() override;

protected:
    CDSLibBECmAudioRatesEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr, DWORD descrSID,
                                        const GUID& encoder);

    // Registers the members that the codecs of this group share in the map of the concrete class
    // given as Class. It knows nothing of members added further down, so a class with an extra
    // one, such as bUseExternalEncoder, has to add that to its map itself.
    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map)
    {
        // Puts the common header properties into the same map as the encoder's values, so both are
        // reached through one lookup.
        PSAddHeaderProperties(map);
        map.Add("guidEncoder", &Class::guidEncoder)
            .Add("vBitrate", &Class::vBitrate)
            .Add("vSampletrate", &Class::vSampletrate)
            .Add("eStereoMode", &Class::eStereoMode);
    }
};

class CDSLibBECmAudioSettingsIMAADPCMEncoder : public CDSLibBECmAudioRatesEncoderSettings
{
public:
    CDSLibBECmAudioSettingsIMAADPCMEncoder();

    // The same text stands in kShowableEncoders in BECmAudioSettings.cpp, which selects codecs by
    // it. If only one of the two is changed, the container rules no longer reach this codec.
    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsIMAADPCMEncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmAudioSettingsWMAEncoder : public CDSLibBECmAudioRatesEncoderSettings
{
public:
    CDSLibBECmAudioSettingsWMAEncoder();

    // Off unless set. It is a bare flag without a property header, and AddProperties of the base
    // class does not register it.
    bool bUseExternalEncoder = false;

    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsWMAEncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// AAC and Ogg Vorbis: the bitrate mode enables the bit rate (CBR, ABR), the
// quality (QBR) or neither (VBR).
class CDSLibBECmAudioQualityEncoderSettings : public CDSLibBECmAudioEncoderSettings,
                                              public CPSCommonPropertyDependenciesOnChange
{
public:
    GUID guidEncoder;
    // Master of this group: its announced change is what leads to OnChange, which decides whether
    // vBitrate or nQuality can be edited.
    CDSCDSLibBECmAudioBitrateMode eBitrateMode;
    CDSCDSLibBECmLongVector vBitrate;
    // Its lower limit comes from the codec class through the constructor's minQuality, so AAC and
    // Ogg Vorbis can start their ranges at different values.
    CPSTemplProp<int> nQuality;
    CDSCDSLibBECmLongVector vSampletrate;
    CDSCDSLibBECmAudioSettingsStereomode eStereoMode;

    void FillItemList() override;
    // Receives the announcement of a new bitrate mode. A new stereo mode is not announced, so
    // nothing here may rely on hearing of one.
    HRESULT OnChange(CPSDOM* changed, long reserved) override;

protected:
    // The codec classes differ only in what they pass here: texts, string ids, encoder id and
    // lowest quality. Behaviour common to both belongs in this class.
    CDSLibBECmAudioQualityEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr, DWORD descrSID,
                                          const GUID& encoder, int minQuality);

    // Shared registration for the AAC and Ogg Vorbis maps. A member added to this class must be
    // added here as well, or it cannot be reached by name through those maps.
    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map)
    {
        PSAddHeaderProperties(map);
        map.Add("guidEncoder", &Class::guidEncoder)
            .Add("eBitrateMode", &Class::eBitrateMode)
            .Add("vBitrate", &Class::vBitrate)
            .Add("nQuality", &Class::nQuality)
            .Add("vSampletrate", &Class::vSampletrate)
            .Add("eStereoMode", &Class::eStereoMode);
    }
};

class CDSLibBECmAudioSettingsAACEncoder : public CDSLibBECmAudioQualityEncoderSettings
{
public:
    CDSLibBECmAudioSettingsAACEncoder();

    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsAACEncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmAudioSettingsOGGEncoder : public CDSLibBECmAudioQualityEncoderSettings
{
public:
    CDSLibBECmAudioSettingsOGGEncoder();

    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsOGGEncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// G.726 and AMR: an encoder id and a bit-rate list.
class CDSLibBECmAudioSpeechEncoderSettings : public CDSLibBECmAudioEncoderSettings
{
public:
    GUID guidEncoder;
    // The only encoding value of this group. There is no sample rate or stereo mode, so code that
    // handles encoder settings in general must not expect those properties on every codec.
    CDSCDSLibBECmLongVector vBitrate;

    void FillItemList() override;

protected:
    CDSLibBECmAudioSpeechEncoderSettings(LPCSTR sName, DWORD nameSID, LPCSTR sDescr, DWORD descrSID,
                                         const GUID& encoder);

    // Adds the header properties, the encoder id and the bit rate to the map of G.726 or AMR,
    // which have no further members of their own.
    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map)
    {
        PSAddHeaderProperties(map);
        map.Add("guidEncoder", &Class::guidEncoder).Add("vBitrate", &Class::vBitrate);
    }
};

class CDSLibBECmAudioSettingsG726Encoder : public CDSLibBECmAudioSpeechEncoderSettings
{
public:
    CDSLibBECmAudioSettingsG726Encoder();

    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsG726Encoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmAudioSettingsAMREncoder : public CDSLibBECmAudioSpeechEncoderSettings
{
public:
    CDSLibBECmAudioSettingsAMREncoder();

    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsAMREncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// MP3 through LAME. Its bitrate mode has no handler: a mode changes nothing else.
class CDSLibBECmAudioSettingsLameEncoder : public CDSLibBECmAudioEncoderSettings
{
public:
    CDSLibBECmAudioSettingsLameEncoder();

    GUID guidEncoder;
    // The same choice type as in the AAC and Ogg Vorbis settings, but this class has no nQuality,
    // so a quality based mode would have no value to go with it.
    CDSCDSLibBECmAudioBitrateMode eBitrateMode;
    CDSCDSLibBECmLongVector vBitrate;
    CDSCDSLibBECmLongVector vSampletrate;
    CDSCDSLibBECmAudioSettingsStereomode eStereoMode;

    void FillItemList() override;
    std::string GetClassName() const override { return "CDSLibBECmAudioSettingsLameEncoder"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};
