/*
 * Fills the description header of an option, passes its changes to the owner's handler and records
 * which other options depend on it.
 */
#include "PSCommonPropertyInfo.h"

HRESULT CPSCommonPropertyHeader::SetVisible(bool flag)
{
    hrVisible = flag ? S_OK : S_FALSE;
    return S_OK;
}

HRESULT CPSCommonPropertyHeader::SetChangeable(bool flag)
{
    hrChangeable = flag ? S_OK : S_FALSE;
    return S_OK;
}

HRESULT PSSetPropertyInfo(CPSCommonPropertyHeader& value, const std::string& sName, DWORD dwNameSID,
                          const std::string& sDescr, DWORD dwDescrSID, long hrVisible, long hrChangeable)
{
    value.sName = sName;
    value.dwNameSID = dwNameSID;
    value.sDescr = sDescr;
    value.dwDescrSID = dwDescrSID;
    value.hrVisible = hrVisible;
    value.hrChangeable = hrChangeable;
    return S_OK;
}

HRESULT CPSCommonPropertyDependencies::OnChanged(CPSDOM* changed)
{
    if (!pOnChange)
        return S_FALSE;
    if (!changed)
        return E_POINTER;
    // The default handler returns this 0, which callers see as S_OK.
    return pOnChange->OnChange(changed, 0);
}

HRESULT CPSCommonPropertyDependencies::AddDependent(CPSDOM* other)
{
    if (!other)
        return E_POINTER;
    CPSCommonPropertyDependencies* dependencies = other->GetDependencies();
    if (!dependencies)
        return E_INVALIDARG;
    // Nothing is changed on the other object until both checks have passed. The list keeps a plain
    // pointer without owning it, and adding the same object twice lists it twice.
    dependencies->bIndependent = false;
    vDependents.push_back(other);
    return S_OK;
}
