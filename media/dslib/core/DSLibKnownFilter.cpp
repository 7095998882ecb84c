/*
 * Fills one row of the known-filters table, clearing the old values before it checks the new ones.
 */
#include "DSLibKnownFilter.h"

#include <objbase.h>

HRESULT DSLibKnownFilter::Set(REFCLSID classId, LPCSTR module, LPCWSTR friendly)
{
    clsid = GUID_NULL;
    moduleName.clear();
    friendlyName.clear();
    moduleHandle = nullptr;
    if (classId == GUID_NULL || !module || !friendly)
        return E_INVALIDARG;
    clsid = classId;
    moduleName = module;
    friendlyName = friendly;
    return S_OK;
}
