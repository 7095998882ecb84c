/*
 * Declares the header of the video codec list, copies one such list into another and names the
 * members that its property map carries.
 */
#include "BECmVideoSettings.h"

CDSLibBECmVideoSettings::CDSLibBECmVideoSettings()
{
    PSSetPropertyInfo(*this, "Video Codec", 25758, "Sets the active video codec.", 25759, S_OK, S_OK);
}

CDSLibBECmVideoSettings& CDSLibBECmVideoSettings::operator=(CDSLibBECmVideoSettings& other)
{
    // Without this test, assigning an object to itself would append copies of its own codecs to
    // its list.
    if (&other == this)
        return *this;
    Lock lock(m_lock);
    CPSCommonPropertyHeader::operator=(other);
    CopyListFrom(other);
    return *this;
}

CPSPropertyMap& CDSLibBECmVideoSettings::ClassPropertyMap()
{
    typedef CDSLibBECmVideoSettings C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBECmVideoSettings", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("vEncoders", &C::vEncoders).Add("bDirectStream", &C::bDirectStream);
    });
    return map;
}
