/*
 * Holds a list of long values and two indexes into it, one for the user's choice and one for the
 * default. SetValues or AddValue has to fill the list first, because the index setters check
 * against its current size. GetSelectedValue then tries the choice, the default and the first
 * element in that order.
 */
#include "BECmLongVector.h"

CDSCDSLibBECmLongVector::CDSCDSLibBECmLongVector()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
}

void CDSCDSLibBECmLongVector::SetValues(long defaultValue, const std::vector<long>& values)
{
    lDeafultValue = 0;
    // Reset before the search below, because SelectValue leaves the choice as it is when it finds
    // no match.
    lUserChoice = -1;
    vlValues.clear();
    auto value = values.begin();
    if (value != values.end())
        vlValues.push_back(*value++);
    // The first element is taken without the kNoValue test. With 128 as defaultValue, {64, 128,
    // kNoValue, 256} leaves 64 and 128 in the list and sets both indexes to 1.
    for (size_t further = 0; value != values.end() && further < kCapacity; ++value, ++further) {
        if (*value == kNoValue)
            break;
        vlValues.push_back(*value);
    }
    SelectValue(defaultValue);
    lDeafultValue = lUserChoice;
}

long CDSCDSLibBECmLongVector::GetSelectedValue(BOOL* usedDefault)
{
    BOOL defaultUsed = TRUE;
    long value = kNoValue;
    if (vlValues.empty()) {
        defaultUsed = E_INVALIDARG;
    } else if (IsIndex(lUserChoice)) {
        value = vlValues[lUserChoice];
        defaultUsed = FALSE;
    } else if (IsIndex(lDeafultValue)) {
        value = vlValues[lDeafultValue];
    } else {
        // Reached when neither index is usable, as after SetValues with a default that is not in
        // the list.
        value = vlValues.front();
    }
    if (usedDefault)
        *usedDefault = defaultUsed;
    return value;
}

HRESULT CDSCDSLibBECmLongVector::SetInfo(const std::string& name, DWORD nameSID, const std::string& descr,
                                         DWORD descrSID)
{
    return PSSetPropertyInfo(*this, name, nameSID, descr, descrSID, S_OK, S_OK);
}

void CDSCDSLibBECmLongVector::AddValue(long value)
{
    vlValues.push_back(value);
}

HRESULT CDSCDSLibBECmLongVector::SetDefaultIndex(long index)
{
    if (!IsIndex(index))
        return E_FAIL;
    lDeafultValue = index;
    return S_OK;
}

HRESULT CDSCDSLibBECmLongVector::SetUserChoice(long index)
{
    if (!IsIndex(index))
        return E_FAIL;
    lUserChoice = index;
    return S_OK;
}

HRESULT CDSCDSLibBECmLongVector::SelectValue(long value)
{
    if (vlValues.empty())
        return E_FAIL;
    for (size_t i = 0; i < vlValues.size(); ++i) {
        if (vlValues[i] == value) {
            lUserChoice = static_cast<long>(i);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

CPSPropertyMap& CDSCDSLibBECmLongVector::ClassPropertyMap()
{
    typedef CDSCDSLibBECmLongVector C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSCDSLibBECmLongVector", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("vlValues", &C::vlValues).Add("lDeafultValue", &C::lDeafultValue).Add("lUserChoice", &C::lUserChoice);
    });
    return map;
}
