/*
 * Implements the boolean option: GetValue and SetValue work under the object's lock, a changed
 * value is passed to the handler, and one static map describes the persisted members for every
 * instance.
 */
#include "PSBoolProp.h"

PROP_BOOL::PROP_BOOL()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
}

HRESULT PROP_BOOL::SetValue(bool b)
{
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    if (b != value) {
        value = b;
        // Runs while the lock is held; the lock is recursive, so a handler may read the value on
        // this thread.
        OnChanged(this);
    }
    return S_FALSE;
}

bool PROP_BOOL::GetValue()
{
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    return value;
}

HRESULT PROP_BOOL::SetValues(bool newValue, bool newDefValue, long newType)
{
    value = newValue;
    defValue = newDefValue;
    lType = newType;
    return S_OK;
}

CPSPropertyMap& PROP_BOOL::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<PROP_BOOL>("PROP_BOOL", [](PSMapBuilder<PROP_BOOL>& map) {
        PSAddHeaderProperties(map);
        map.Add("value", &PROP_BOOL::value).Add("defValue", &PROP_BOOL::defValue).Add("lType", &PROP_BOOL::lType);
    });
    return map;
}
