// One entry of an enumerated choice ("PROP_ENUM_ENTRY"): the number it stands
// for, its texts and whether it is shown. Entries are never changeable.
#pragma once

#include "PSCommonPropertyInfo.h"

// A row of a choice's entry table.
struct PSEnumEntryInit
{
    LPCSTR sName;
    DWORD dwNameSID;
    LPCSTR sDescr;
    DWORD dwDescrSID;
    long hrVisible;
    long lValue;
};

class PROP_ENUM_ENTRY : public CPSDOM, public CPSCommonPropertyHeader, public CPSCommonPropertyDependencies
{
public:
    PROP_ENUM_ENTRY();
    explicit PROP_ENUM_ENTRY(PSEnumEntryInit init);

    long lValue = 0;

    std::string GetClassName() const override { return "PROP_ENUM_ENTRY"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_ENUM_ENTRY; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    long GetValueType() override { return 1; }
    HRESULT IsChangeable() override { return S_FALSE; }
    HRESULT SetChangeable(bool flag) override { return S_FALSE; }
    HRESULT OnSelfChanged() override { return S_FALSE; }

    static CPSPropertyMap& ClassPropertyMap();
};
