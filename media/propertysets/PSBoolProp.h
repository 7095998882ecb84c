// A boolean option ("PROP_BOOL"); lType tells the editors how to show it.
#pragma once

#include "PSCommonPropertyInfo.h"

class PROP_BOOL : public CPSDOM, public CPSCommonPropertyHeader, public CPSCommonPropertyDependencies
{
public:
    PROP_BOOL();

    bool value = true;
    bool defValue = true;
    long lType = 3;

    // Stores and notifies when the value changes; S_FALSE in every case.
    HRESULT SetValue(bool b);
    bool GetValue();
    // Declares the values; returns 0.
    HRESULT SetValues(bool newValue, bool newDefValue, long newType);

    std::string GetClassName() const override { return "PROP_BOOL"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_VALUE; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    long GetValueType() override { return lType; }
    HRESULT OnSelfChanged() override { return OnChanged(this); }

    static CPSPropertyMap& ClassPropertyMap();
};
