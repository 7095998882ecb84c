/*
 * Builds, copies and searches an owning list of encoding profiles and three-profile sets. A
 * (format flag, kind) pair leads through Fill to one of the catalogue builders, while a copy
 * clones the source item by item and keeps nothing if one clone fails. A search walks the list and
 * one level down into each set. Assign, the search and the getters hold this object's recursive
 * lock; Fill runs only from a constructor and takes none.
 */
#include "BEProfilesManager.h"

#include "BEProfileCatalogue.h"

#include <memory>
#include <new>

namespace {

typedef std::lock_guard<std::recursive_mutex> Lock;

// A new copy of a profile or set; null for another class or when memory runs out.
CPSDOM* CopyItem(CPSDOM* item)
{
    try {
        // The exact class name decides, so a class derived from either one under its own name gets
        // null here, which makes Assign give up the whole copy.
        const std::string className = item->GetClassName();
        if (className == "CDSLibBEProfile")
            return new CDSLibBEProfile(item);
        if (className == "CDSLibBEThreeProfilesSet")
            return new CDSLibBEThreeProfilesSet(item);
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

// The item when it is a profile whose number has byte 2 zero and byte 1
// equal to number.
CDSLibBEProfile* DeviceProfile(CPSDOM* item, long number)
{
    auto* profile = dynamic_cast<CDSLibBEProfile*>(item);
    // The cast lets null and foreign items fall out, but it also accepts derived classes; the name
    // check narrows it to single profiles.
    if (!profile || profile->GetClassName() != "CDSLibBEProfile")
        return nullptr;
    const DWORD id = profile->m_dwUniqueID;
    // For 0xFF0011FF byte 2 is 0 and byte 1 is 0x11, so it matches number 17. The top and bottom
    // bytes are ignored, and a number outside 0 to 255 matches nothing.
    const bool matches = ((id >> 16) & 0xFF) == 0 && static_cast<long>((id >> 8) & 0xFF) == number;
    return matches ? profile : nullptr;
}

}  // namespace

CDSLibBEProfilesManager::CDSLibBEProfilesManager() = default;

CDSLibBEProfilesManager::CDSLibBEProfilesManager(HRESULT* result, DWORD formatFlag, long kind)
{
    const HRESULT hr = Fill(formatFlag, kind);
    if (result)
        *result = hr;
}

CDSLibBEProfilesManager::CDSLibBEProfilesManager(CDSLibBEProfilesManager& source) : CPSDOM(source)
{
    Assign(source);
}

HRESULT CDSLibBEProfilesManager::Fill(DWORD formatFlag, long kind)
{
    if (formatFlag == 1 && kind == 2)
        return BEFillAviList(m_vProfiles);
    if (formatFlag == 2 && kind == 1)
        return BEFill3gppList(m_vProfiles);
    if (formatFlag == 4 && kind == 2)
        return E_NOTIMPL;
    if (formatFlag != 0 && kind == 3)
        return BEFillDeviceList(m_vProfiles);
    return E_INVALIDARG;
}

CDSLibBEProfilesManager& CDSLibBEProfilesManager::Assign(CDSLibBEProfilesManager& source)
{
    // Without this check RemoveAll would empty the source before it is read.
    if (&source == this)
        return *this;
    Lock lock(m_lock);
    m_nSchemaVersion = source.m_nSchemaVersion;
    m_vProfiles.RemoveAll();
    const long count = source.GetCount();
    for (long i = 0; i < count; ++i) {
        CPSDOM* item = source.m_vProfiles.GetItem(i);
        if (!item)
            break;
        // The copy belongs to the pointer until Add succeeds, so a failed Add frees it; release
        // then leaves it to the list.
        std::unique_ptr<CPSDOM> copy(CopyItem(item));
        if (!copy || FAILED(m_vProfiles.Add(copy.get())))
            break;
        copy.release();
    }
    // Each break above leaves fewer items than count, so an equal count proves a full copy. The
    // choice is set only then, when the items it can refer to exist.
    if (m_vProfiles.GetCount() == count)
        m_vProfiles.SetChoice(source.GetChoice());
    else
        m_vProfiles.RemoveAll();
    return *this;
}

CDSLibBEProfile* CDSLibBEProfilesManager::FindDeviceProfile(long number)
{
    Lock lock(m_lock);
    for (long i = 0; i < m_vProfiles.GetCount(); ++i) {
        CPSDOM* item = m_vProfiles.GetItem(i);
        if (CDSLibBEProfile* profile = DeviceProfile(item, number))
            return profile;
        if (!item || item->GetClassName() != "CDSLibBEThreeProfilesSet")
            continue;
        CPSStaticListBase* levels = item->GetStaticList();
        for (long level = 0; levels && level < levels->GetCount(); ++level) {
            if (CDSLibBEProfile* profile = DeviceProfile(levels->GetItem(level), number))
                return profile;
        }
    }
    return nullptr;
}

long CDSLibBEProfilesManager::GetCount()
{
    Lock lock(m_lock);
    return m_vProfiles.GetCount();
}

long CDSLibBEProfilesManager::GetSchemaVersion()
{
    Lock lock(m_lock);
    return m_nSchemaVersion;
}

long CDSLibBEProfilesManager::GetChoice()
{
    Lock lock(m_lock);
    return m_vProfiles.GetChoice();
}

CPSPropertyMap& CDSLibBEProfilesManager::ClassPropertyMap()
{
    typedef CDSLibBEProfilesManager C;
    static CPSPropertyMap map = PSBuildClassMap<C>("CDSLibBEProfilesManager", [](PSMapBuilder<C>& map) {
        map.Add("m_nSchemaVersion", &C::m_nSchemaVersion).Add("m_vProfiles", &C::m_vProfiles);
    });
    return map;
}
