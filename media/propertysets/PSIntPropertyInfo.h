// The declaration setters of a numeric value member, as the settings classes
// set up their options.
#pragma once

#include "PSTemplProp.h"

// Sets the header of an int value, shown; returns 0.
HRESULT PSSetIntPropertyInfo(CPSTemplProp<int>& value, const std::string& sName, DWORD dwNameSID,
                             const std::string& sDescr, DWORD dwDescrSID, long hrChangeable);

// Stores value, default, minimum, maximum and step unchecked; returns 0.
template <class T>
HRESULT PSSetPropertyRange(CPSTemplProp<T>& value, T newValue, T defValue, T minValue, T maxValue, T step)
{
    value.value = newValue;
    value.defValue = defValue;
    value.minValue = minValue;
    value.maxValue = maxValue;
    value.step = step;
    return S_OK;
}

inline HRESULT PSSetIntPropertyRange(CPSTemplProp<int>& value, int newValue, int defValue, int minValue, int maxValue,
                                     int step)
{
    return PSSetPropertyRange(value, newValue, defValue, minValue, maxValue, step);
}
