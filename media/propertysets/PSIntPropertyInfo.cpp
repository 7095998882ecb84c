/*
 * Forwards to the common header setter with S_OK as visibility, leaving only the changeable flag
 * to the caller.
 */
#include "PSIntPropertyInfo.h"

HRESULT PSSetIntPropertyInfo(CPSTemplProp<int>& value, const std::string& sName, DWORD dwNameSID,
                             const std::string& sDescr, DWORD dwDescrSID, long hrChangeable)
{
    return PSSetPropertyInfo(value, sName, dwNameSID, sDescr, dwDescrSID, S_OK, hrChangeable);
}
