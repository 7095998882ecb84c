/*
 * Builds each text class's shared property map once, on first use, which also registers the class
 * name with its creator function.
 */
#include "PSStringProps.h"

CPSPropertyMap& PROP_STRING::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<PROP_STRING>(
        "PROP_STRING", [](PSMapBuilder<PROP_STRING>& map) { AddProperties(map); });
    return map;
}

CPSPropertyMap& PROP_WSTRING::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<PROP_WSTRING>(
        "PROP_WSTRING", [](PSMapBuilder<PROP_WSTRING>& map) { AddProperties(map); });
    return map;
}
