/*
 * Builds profiles and three-level sets, copies them and maps their members to property names. Both
 * copying constructors first run the default constructor, so a source that is null or of another
 * class leaves a complete default object. A set copies its levels through
 * CDSLibBEProfile::CopyFrom, and both classes rebuild their child list before taking over the
 * source's indexes.
 */
#include "BEProfile.h"

namespace {

// The source as that class when both its class name and its type say so.
template <class Class>
Class* AsClass(CPSDOM* source, const char* className)
{
    if (!source || source->GetClassName() != className)
        return nullptr;
    return dynamic_cast<Class*>(source);
}

}  // namespace

CDSLibBEProfile::CDSLibBEProfile()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
    FillItemList();
}

CDSLibBEProfile::CDSLibBEProfile(CPSDOM* source) : CDSLibBEProfile()
{
    if (CDSLibBEProfile* profile = AsClass<CDSLibBEProfile>(source, "CDSLibBEProfile"))
        CopyFrom(*profile);
}

void CDSLibBEProfile::CopyFrom(CDSLibBEProfile& source)
{
    CPSCommonPropertyHeader::operator=(source);
    m_CmFile = source.m_CmFile;
    m_CmDevice.vDeviceFrameRate = source.m_CmDevice.vDeviceFrameRate;
    m_CmDevice.vDeviceScreenSizes.CopyItemsFrom(source.m_CmDevice.vDeviceScreenSizes);
    m_Picture = source.m_Picture;
    m_dwUniqueID = source.m_dwUniqueID;
    // Resets default and choice to 0, so it has to run before the two indexes are copied; run
    // last, it would lose a source choice of 1.
    FillItemList();
    m_nSchemaVersion = source.m_nSchemaVersion;
    m_dwDefaultIndex = source.m_dwDefaultIndex;
    m_dwChoice = source.m_dwChoice;
}

void CDSLibBEProfile::FillItemList()
{
    ResetItemList(0);
    // The list holds addresses of this object's own members, which is why a copy refills it and
    // never takes over the source's list.
    m_vItemList = {&m_CmFile, &m_CmDevice};
}

CPSPropertyMap& CDSLibBEProfile::ClassPropertyMap()
{
    typedef CDSLibBEProfile C;
    // Built on the first call and shared by all profiles. The strings are the property names, and
    // two of them differ from their members: m_dwDefaultProfile stands for m_dwDefaultIndex and
    // dwUserChoice for m_dwChoice.
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEProfile", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("m_dwDefaultProfile", &C::m_dwDefaultIndex).Add("dwUserChoice", &C::m_dwChoice);
        map.Add("m_nSchemaVersion", &C::m_nSchemaVersion)
            .Add("m_CmFile", &C::m_CmFile)
            .Add("m_CmDevice", &C::m_CmDevice)
            .Add("m_Picture", &C::m_Picture)
            .Add("m_dwUniqueID", &C::m_dwUniqueID);
    });
    return map;
}

CDSLibBEThreeProfilesSet::CDSLibBEThreeProfilesSet()
{
    hrVisible = S_OK;
    hrChangeable = S_OK;
    FillItemList();
}

CDSLibBEThreeProfilesSet::CDSLibBEThreeProfilesSet(CPSDOM* source) : CDSLibBEThreeProfilesSet()
{
    CDSLibBEThreeProfilesSet* set = AsClass<CDSLibBEThreeProfilesSet>(source, "CDSLibBEThreeProfilesSet");
    if (!set)
        return;
    CPSCommonPropertyHeader::operator=(*set);
    m_ProfilLow.CopyFrom(set->m_ProfilLow);
    m_ProfilMedium.CopyFrom(set->m_ProfilMedium);
    m_ProfilHigh.CopyFrom(set->m_ProfilHigh);
    m_Picture = set->m_Picture;
    // Sets both indexes to 1 (medium); a source choice of 2 (high) survives only because the
    // assignments follow.
    FillItemList();
    m_dwDefaultIndex = set->m_dwDefaultIndex;
    m_dwChoice = set->m_dwChoice;
}

void CDSLibBEThreeProfilesSet::FillItemList()
{
    ResetItemList(1);
    m_vItemList = {&m_ProfilLow, &m_ProfilMedium, &m_ProfilHigh};
}

CPSPropertyMap& CDSLibBEThreeProfilesSet::ClassPropertyMap()
{
    typedef CDSLibBEThreeProfilesSet C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEThreeProfilesSet", [](PSMapBuilder<C>& map) {
        PSAddHeaderProperties(map);
        map.Add("m_dwDefaultProfile", &C::m_dwDefaultIndex).Add("dwUserChoice", &C::m_dwChoice);
        map.Add("m_ProfilLow", &C::m_ProfilLow)
            .Add("m_ProfilMedium", &C::m_ProfilMedium)
            .Add("m_ProfilHigh", &C::m_ProfilHigh)
            .Add("m_Picture", &C::m_Picture);
    });
    return map;
}
