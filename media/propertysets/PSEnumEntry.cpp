#include "PSEnumEntry.h"

PROP_ENUM_ENTRY::PROP_ENUM_ENTRY()
{
    hrVisible = S_FALSE;
}

PROP_ENUM_ENTRY::PROP_ENUM_ENTRY(PSEnumEntryInit init) : lValue(init.lValue)
{
    sName = init.sName ? init.sName : "";
    dwNameSID = init.dwNameSID;
    sDescr = init.sDescr ? init.sDescr : "";
    dwDescrSID = init.dwDescrSID;
    hrVisible = init.hrVisible;
}

CPSPropertyMap& PROP_ENUM_ENTRY::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<PROP_ENUM_ENTRY>(
        "PROP_ENUM_ENTRY", [](PSMapBuilder<PROP_ENUM_ENTRY>& map) {
            PSAddHeaderProperties(map);
            map.Add("hrVisible", &PROP_ENUM_ENTRY::hrVisible)
                .Add("lValue", &PROP_ENUM_ENTRY::lValue);
        });
    return map;
}
