// A list of allowed long values with a default and a user choice
// ("CDSCDSLibBECmLongVector"): the bit rates, sample rates and frame rates of
// the encoder and device settings. Both indexes are -1 when unset.
#pragma once

#include "PSCommonPropertyInfo.h"

#include <vector>

class CDSCDSLibBECmLongVector : public CPSDOM, public CPSCommonPropertyHeader, public CPSCommonPropertyDependencies
{
public:
    // The value that ends the values of SetValues, and that an empty list reports.
    static const long kNoValue = static_cast<long>(0x80000001);

    CDSCDSLibBECmLongVector();

    std::vector<long> vlValues;
    long lDeafultValue = -1;
    long lUserChoice = -1;

    // Replaces the list by the values up to kNoValue (at most 1001 of them) and
    // chooses the first occurrence of defaultValue, which is also made the
    // default; both indexes -1 when it is missing. values must not be empty.
    void SetValues(long defaultValue, const std::vector<long>& values);
    // The chosen value (*usedDefault FALSE), else the default value, else the
    // first one (TRUE); kNoValue and E_INVALIDARG for an empty list.
    long GetSelectedValue(BOOL* usedDefault);

    // Declares the header, shown and changeable; returns 0.
    HRESULT SetInfo(const std::string& name, DWORD nameSID, const std::string& descr, DWORD descrSID);
    void AddValue(long value);
    // E_FAIL for an index that is not below the number of values.
    HRESULT SetDefaultIndex(long index);
    HRESULT SetUserChoice(long index);
    // Chooses the first element equal to value: E_FAIL for an empty list,
    // E_INVALIDARG when no element has the value.
    HRESULT SelectValue(long value);

    std::string GetClassName() const override { return "CDSCDSLibBECmLongVector"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_LONG_LIST; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    HRESULT OnSelfChanged() override { return OnChanged(this); }

    static CPSPropertyMap& ClassPropertyMap();

private:
    bool IsIndex(long index) const { return index >= 0 && index < static_cast<long>(vlValues.size()); }

    // How many values SetValues takes after the first one.
    static const size_t kCapacity = 1000;
};
