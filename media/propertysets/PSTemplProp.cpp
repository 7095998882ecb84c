/*
 * Implements the numeric option once as a template and instantiates it for five number types.
 * TypeName supplies the suffix that makes each type's class name, used both by GetClassName and
 * for registration when the property map is first built. SetValue checks the range, stores and
 * notifies under the object's lock.
 */
#include "PSTemplProp.h"

namespace {

template <class T>
const char* TypeName();
template <>
const char* TypeName<long>()
{
    return "long";
}
template <>
const char* TypeName<int>()
{
    return "int";
}
template <>
const char* TypeName<unsigned long>()
{
    return "unsigned long";
}
template <>
const char* TypeName<double>()
{
    return "double";
}
template <>
const char* TypeName<__int64>()
{
    return "__int64";
}

}  // namespace

template <class T>
CPSTemplProp<T>::CPSTemplProp()
{
    hrVisible = S_FALSE;
    hrChangeable = S_FALSE;
}

template <class T>
HRESULT CPSTemplProp<T>::SetValue(T v)
{
    // The lock is held through OnChanged; being recursive, it still lets code called from there on
    // the same thread use GetValue.
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    HRESULT hr = S_OK;
    // With limits 0 and 10, 11 is refused and the old value stays; with both limits 0, 500 is
    // stored and S_FALSE returned.
    if (minValue == maxValue)
        hr = S_FALSE;
    else if (v < minValue || v > maxValue)
        return E_INVALIDARG;
    value = v;
    OnChanged(this);
    return hr;
}

template <class T>
T CPSTemplProp<T>::GetValue()
{
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    return value;
}

template <class T>
std::string CPSTemplProp<T>::GetClassName() const
{
    return std::string("CSampleProperty_") + TypeName<T>();
}

template <class T>
CPSPropertyMap& CPSTemplProp<T>::ClassPropertyMap()
{
    // Has to equal what GetClassName returns, for example "CSampleProperty_long", because saved
    // items are re-created by that name.
    static const std::string className = std::string("CSampleProperty_") + TypeName<T>();
    static CPSPropertyMap map = PSBuildClassMap<CPSTemplProp<T>>(className.c_str(),
                                                                 [](PSMapBuilder<CPSTemplProp<T>>& map) {
                                                                     PSAddHeaderProperties(map);
                                                                     map.Add("value", &CPSTemplProp::value)
                                                                         .Add("defValue", &CPSTemplProp::defValue)
                                                                         .Add("maxValue", &CPSTemplProp::maxValue)
                                                                         .Add("minValue", &CPSTemplProp::minValue)
                                                                         .Add("step", &CPSTemplProp::step);
                                                                 });
    return map;
}

// The member bodies are visible only here, so a further number type needs a TypeName
// specialization, a line here and an extern line in the header.
template class CPSTemplProp<long>;
template class CPSTemplProp<int>;
template class CPSTemplProp<unsigned long>;
template class CPSTemplProp<double>;
template class CPSTemplProp<__int64>;
