// Text options: "PROP_STRING" with a narrow and "PROP_WSTRING" with a wide
// value. Their flags are set only by declaration or reading, never through
// SetVisible and SetChangeable.
#pragma once

#include "PSCommonPropertyInfo.h"

template <class String>
class CPSTextProp : public CPSDOM, public CPSCommonPropertyHeader, public CPSCommonPropertyDependencies
{
public:
    CPSTextProp()
    {
        hrVisible = S_OK;
        hrChangeable = S_OK;
    }

    String value;
    String defValue;
    bool bCanNullLength = true;

    // An empty text is refused (E_INVALIDARG) unless bCanNullLength; S_OK when
    // empty texts are refused, S_FALSE when they are allowed. Notifies a change.
    HRESULT SetValue(const String& text)
    {
        std::lock_guard<std::recursive_mutex> lock(m_csLock);
        if (!bCanNullLength && text.empty())
            return E_INVALIDARG;
        if (text != value) {
            value = text;
            OnChanged(this);
        }
        return bCanNullLength ? S_FALSE : S_OK;
    }

    const String& GetValue() { return value; }

    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_VALUE; }
    CPSCommonPropertyDependencies* GetDependencies() override { return this; }
    long GetValueType() override { return 1; }
    HRESULT SetVisible(bool flag) override { return S_FALSE; }
    HRESULT SetChangeable(bool flag) override { return S_FALSE; }
    HRESULT OnSelfChanged() override { return OnChanged(this); }

protected:
    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map)
    {
        PSAddHeaderProperties(map);
        map.Add("value", &Class::value).Add("defValue", &Class::defValue).Add("bCanNullLength", &Class::bCanNullLength);
    }
};

class PROP_STRING : public CPSTextProp<std::string>
{
public:
    std::string GetClassName() const override { return "PROP_STRING"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};

class PROP_WSTRING : public CPSTextProp<std::wstring>
{
public:
    std::string GetClassName() const override { return "PROP_WSTRING"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }
    static CPSPropertyMap& ClassPropertyMap();
};
