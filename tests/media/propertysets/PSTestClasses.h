// Small property-set classes for the tests, declared the way the settings
// classes declare theirs.
#pragma once

#include "PSBoolProp.h"
#include "PSEnumEntry.h"
#include "PSObjectContainer.h"
#include "PSPicture.h"
#include "PSPropertiesVector.h"
#include "PSStaticList.h"
#include "PSStringProps.h"
#include "PSTemplProp.h"

// One member of every persisted type ("CPSTestAllMembers").
class CPSTestAllMembers : public CPSDOM
{
public:
    long lNumber = 0;
    int iNumber = 0;
    unsigned long dwNumber = 0;
    __int64 llNumber = 0;
    double dNumber = 0;
    bool bFlag = false;
    GUID guid = GUID();
    std::string sText;
    std::wstring wsText;
    std::vector<long> vlNumbers;
    std::vector<__int64> vllNumbers;
    CPSVectorOfStrings vsTexts;
    CPSByteBuffer bbBytes;
    CPSTemplProp<long> propLong;
    CPSTemplProp<int> propInt;
    CPSTemplProp<unsigned long> propUnsigned;
    CPSTemplProp<double> propDouble;
    CPSTemplProp<__int64> propInt64;
    PROP_BOOL propBool;
    PROP_STRING propString;
    PROP_WSTRING propWString;
    PROP_ENUM_ENTRY propEntry;
    CKOBPSPicture picture;
    CPSPropertiesVectorImpl vItems;
    CKOBPSObjectContainer ocObject;

    std::string GetClassName() const override { return "CPSTestAllMembers"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// A group whose middle member is a child element, with members before and
// after it ("CPSTestGroup").
class CPSTestGroup : public CPSDOM
{
public:
    CPSTestGroup() { mMiddle.value = 42; }

    PROP_BOOL aFirst;
    CPSTemplProp<int> mMiddle;
    long zLast = 7;

    std::string GetClassName() const override { return "CPSTestGroup"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// A class that nobody registered: its map is made without the registry.
class CPSTestUnregistered : public CPSDOM
{
public:
    long lValue = 0;

    std::string GetClassName() const override { return "CPSTestUnregistered"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

// A choice of three entries with a change handler ("CPSTestChoice"), built like
// the enumerated choices of the settings classes.
class CPSTestChoice : public CPSDOM,
                      public CPSCommonPropertyHeader,
                      public CPSStaticEnumertorList,
                      public CPSCommonPropertyDependencies
{
public:
    CPSTestChoice();

    PROP_ENUM_ENTRY eeLow;
    PROP_ENUM_ENTRY eeMiddle;
    PROP_ENUM_ENTRY eeHigh;
    DWORD dwDefPropIndex = 0;
    DWORD dwUserChoice = 0;

    void FillItemList() override;
    long GetDefaultIndex() override { return static_cast<long>(dwDefPropIndex); }
    long GetChoice() override { return static_cast<long>(dwUserChoice); }
    HRESULT SetChoice(long index) override;
    HRESULT OnSelfChanged() override { return OnChanged(this); }

    std::string GetClassName() const override { return "CPSTestChoice"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_ENUMERATION; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    static CPSPropertyMap& ClassPropertyMap();
};

// A change handler that counts what it hears.
class CPSTestChangeCounter : public CPSCommonPropertyDependenciesOnChange
{
public:
    HRESULT OnChange(CPSDOM* changed, long reserved) override
    {
        ++count;
        last = changed;
        return CPSCommonPropertyDependenciesOnChange::OnChange(changed, reserved);
    }

    int count = 0;
    CPSDOM* last = nullptr;
};
