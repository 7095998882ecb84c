// An encoding profile ("CDSLibBEProfile": the settings of an output file, the
// limits of the device that plays it, a picture, texts and the number of a
// built-in profile) and a set of three quality levels of one target
// ("CDSLibBEThreeProfilesSet").
#pragma once

#include "BECmFormatSettings.h"
#include "PSPicture.h"

// m_dwUniqueID of built-in profiles, byte 0 the lowest: byte 3 0xFF (0x04 for
// single profiles 8 and 9), byte 2 the group (0 for single device profiles),
// byte 1 the single profile's number, byte 0 0xFF alone or the level 0, 1, 2
// of a set member. 0 for profiles without a built-in number.
class CDSLibBEProfile : public CPSDOM, public CPSFixedChildList, public CPSCommonPropertyHeader
{
public:
    static const long kSchemaVersion = 3;

    CDSLibBEProfile();
    // A copy of source when it is a profile, else a default profile.
    explicit CDSLibBEProfile(CPSDOM* source);
    CDSLibBEProfile(const CDSLibBEProfile&) = delete;
    CDSLibBEProfile& operator=(const CDSLibBEProfile&) = delete;

    long m_nSchemaVersion = kSchemaVersion;
    CDSLibBECmFileFormatSettings m_CmFile;
    CDSLibBECmDeviceFormatSettings m_CmDevice;
    CKOBPSPicture m_Picture;
    DWORD m_dwUniqueID = 0;

    // Takes over the source's texts, settings, device lists, picture, number,
    // schema version and indexes.
    void CopyFrom(CDSLibBEProfile& source);
    // Offers m_CmFile and m_CmDevice; default and choice 0.
    void FillItemList() override;

    std::string GetClassName() const override { return "CDSLibBEProfile"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

    static CPSPropertyMap& ClassPropertyMap();
};

class CDSLibBEThreeProfilesSet : public CPSDOM, public CPSFixedChildList, public CPSCommonPropertyHeader
{
public:
    CDSLibBEThreeProfilesSet();
    // A copy of source when it is a set, else a default set.
    explicit CDSLibBEThreeProfilesSet(CPSDOM* source);
    CDSLibBEThreeProfilesSet(const CDSLibBEThreeProfilesSet&) = delete;
    CDSLibBEThreeProfilesSet& operator=(const CDSLibBEThreeProfilesSet&) = delete;

    CDSLibBEProfile m_ProfilLow;
    CDSLibBEProfile m_ProfilMedium;
    CDSLibBEProfile m_ProfilHigh;
    CKOBPSPicture m_Picture;

    // Offers the levels low, medium, high; default and choice 1 (medium).
    void FillItemList() override;

    std::string GetClassName() const override { return "CDSLibBEThreeProfilesSet"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_SETTINGS_GROUP; }

    static CPSPropertyMap& ClassPropertyMap();
};
