// The settings of each video encoder of the batch encoder: Flash video,
// Motion JPEG, Windows Media video and the QVM2 MPEG-4 encoder. Each offers
// its options in a fixed child list and keeps dependent options enabled or
// disabled as their masters change.
#pragma once

#include "BEVideoOptionChoices.h"
#include "PSBoolProp.h"
#include "PSFixedChildList.h"
#include "PSTemplProp.h"

// The part that every video encoder's settings share: header, encoder id and
// child list; the class's handler hears its masters' changes.
class CDSLibBECmVideoCodecSettings : public CPSDOM,
                                     public CPSCommonPropertyHeader,
                                     public CPSFixedChildList,
                                     public CPSCommonPropertyDependenciesOnChange
{
public:
    GUID guidEncoder;

    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

protected:
    CDSLibBECmVideoCodecSettings(LPCSTR sName, DWORD nameSID, DWORD descrSID, long hrVisible, const GUID& encoder);
    // Appends the children in offered order; default and choice 0.
    void FillChildren(std::initializer_list<CPSDOM*> children);
};

// Flash video, Motion JPEG and Windows Media video: a bitrate and a resize
// switch that enables the aspect, width and height options.
class CDSLibBECmVideoResizingSettings : public CDSLibBECmVideoCodecSettings
{
public:
    CPSTemplProp<int> iBitrate;
    PROP_BOOL bResize;
    PROP_BOOL bKeepAspectRatio;
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;

    void FillItemList() override;
    HRESULT OnChange(CPSDOM* changed, long reserved) override;

protected:
    CDSLibBECmVideoResizingSettings(LPCSTR sName, DWORD nameSID, DWORD descrSID, long hrVisible, const GUID& encoder);

    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map)
    {
        PSAddHeaderProperties(map);
        map.Add("guidEncoder", &Class::guidEncoder)
            .Add("iBitrate", &Class::iBitrate)
            .Add("bResize", &Class::bResize)
            .Add("bKeepAspectRatio", &Class::bKeepAspectRatio)
            .Add("iResize_width", &Class::iResize_width)
            .Add("iResize_height", &Class::iResize_height);
    }
};

class CDSLibBECmVideoSettingFLV : public CDSLibBECmVideoResizingSettings
{
public:
    CDSLibBECmVideoSettingFLV();

    std::string GetClassName() const override { return "CDSLibBECmVideoSettingFLV"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmVideoSettingMJPEG : public CDSLibBECmVideoResizingSettings
{
public:
    CDSLibBECmVideoSettingMJPEG();

    std::string GetClassName() const override { return "CDSLibBECmVideoSettingMJPEG"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// The batch encoder refuses a job whose settings ask for the external encoder.
class CDSLibBECmVideoSettingWMV : public CDSLibBECmVideoResizingSettings
{
public:
    CDSLibBECmVideoSettingWMV();

    bool bUseExternalEncoder = false;
    CPSTemplProp<int> iKFInterval;

    void FillItemList() override;
    std::string GetClassName() const override { return "CDSLibBECmVideoSettingWMV"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBECmVideoSettingQVM2 : public CDSLibBECmVideoCodecSettings
{
public:
    CDSLibBECmVideoSettingQVM2();

    CPropEncoderProfile profile;
    CPropVideoQuality quality;
    CDSLibBECmResizeMethod eResize_method;
    PROP_BOOL bKeepAspectRatio;
    CPSTemplProp<int> iResize_width;
    CPSTemplProp<int> iResize_height;
    PROP_BOOL bUseQuant;
    // A quality percentage, 1 (low) to 100 (best).
    CPSTemplProp<unsigned long> dwQuant;
    CPSTemplProp<int> iBitrate;
    CPSTemplProp<int> iKFInterval;
    CPSTemplProp<double> dRCDeviation;
    PROP_BOOL bBFrames;
    CPSTemplProp<int> iNumBFrames;
    CPropPsychovisualLevel psychovisualLevel;
    CPropContentType contentType;
    CPropInterlaced interlaced;
    PROP_BOOL bQuarterpel;
    CPropQuantizationMode quantizationMode;
    CPropQVM2EncoderFOURCCs fourcc;

    void FillItemList() override;
    HRESULT OnChange(CPSDOM* changed, long reserved) override;

    std::string GetClassName() const override { return "CDSLibBECmVideoSettingQVM2"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};
