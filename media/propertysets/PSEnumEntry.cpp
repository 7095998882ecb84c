/*
 * Fills an enum entry from a table row, or leaves it hidden with value 0 until a load sets it, and
 * builds the property map that the entries share.
 */
#include "PSEnumEntry.h"

PROP_ENUM_ENTRY::PROP_ENUM_ENTRY()
{
    hrVisible = S_FALSE;
}

PROP_ENUM_ENTRY::PROP_ENUM_ENTRY(PSEnumEntryInit init) : lValue(init.lValue)
{
    // A std::string cannot be assigned from a null pointer, so a row without a text gives an empty
    // one.
    sName = init.sName ? init.sName : "";
    dwNameSID = init.dwNameSID;
    sDescr = init.sDescr ? init.sDescr : "";
    dwDescrSID = init.dwDescrSID;
    hrVisible = init.hrVisible;
}

CPSPropertyMap& PROP_ENUM_ENTRY::ClassPropertyMap()
{
    // Built once on first use; the map holds member pointers, not values, so one map serves all
    // entries.
    static CPSPropertyMap map = PSBuildClassMap<PROP_ENUM_ENTRY>(
        "PROP_ENUM_ENTRY", [](PSMapBuilder<PROP_ENUM_ENTRY>& map) {
            // An entry has no changeable flag of its own.
            map.Add("sName", &PROP_ENUM_ENTRY::sName)
                .Add("dwNameSID", &PROP_ENUM_ENTRY::dwNameSID)
                .Add("sDescr", &PROP_ENUM_ENTRY::sDescr)
                .Add("dwDescrSID", &PROP_ENUM_ENTRY::dwDescrSID)
                .Add("hrVisible", &PROP_ENUM_ENTRY::hrVisible)
                .Add("lValue", &PROP_ENUM_ENTRY::lValue);
        });
    return map;
}
