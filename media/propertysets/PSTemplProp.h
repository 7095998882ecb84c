// A numeric option with its default, range and step: CPSTemplProp<T> for T =
// long, int, unsigned long, double and __int64 (class "CSampleProperty_" + T).
#pragma once

#include "PSCommonPropertyInfo.h"

template <class T>
class CPSTemplProp : public CPSDOM, public CPSCommonPropertyHeader, public CPSCommonPropertyDependencies
{
public:
    CPSTemplProp();

    T value{};
    T defValue{};
    T maxValue{};
    T minValue{};
    T step{};

    // Without a range (minimum equal to maximum) any value is stored: S_FALSE.
    // Else a value outside it is refused with E_INVALIDARG; S_OK. A stored value
    // is notified, even when it did not change.
    HRESULT SetValue(T v);
    T GetValue();

    std::string GetClassName() const override;
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_VALUE; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    long GetValueType() override { return 0; }
    HRESULT OnSelfChanged() override { return OnChanged(this); }

    static CPSPropertyMap& ClassPropertyMap();
};

extern template class CPSTemplProp<long>;
extern template class CPSTemplProp<int>;
extern template class CPSTemplProp<unsigned long>;
extern template class CPSTemplProp<double>;
extern template class CPSTemplProp<__int64>;
