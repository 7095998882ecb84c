// The video part of an output's settings ("CDSLibBECmVideoSettings"): one
// codec settings object per video encoder asked for, the active codec as the
// list's choice, and direct stream copy. The batch encoder knows the codec by
// the class name of the chosen item.
#pragma once

#include "BEEncoderList.h"

class CDSLibBECmVideoSettings : public CPSDOM,
                                public CPSCommonPropertyHeader,
                                public CPSCommonPropertyDependencies,
                                public CBECmEncoderList
{
public:
    CDSLibBECmVideoSettings();
    CDSLibBECmVideoSettings(const CDSLibBECmVideoSettings&) = delete;
    // Under this object's lock: header, direct stream, and copies of the
    // source's codecs appended behind the held ones, with the source's choice.
    CDSLibBECmVideoSettings& operator=(CDSLibBECmVideoSettings& other);

    std::string GetClassName() const override { return "CDSLibBECmVideoSettings"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_ENCODER_LIST; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    HRESULT OnSelfChanged() override { return OnChanged(this); }

    static CPSPropertyMap& ClassPropertyMap();
};
