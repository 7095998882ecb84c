// The owning list of encoding profiles and three-profile sets
// ("CDSLibBEProfilesManager"), filled from a built-in catalogue chosen by the
// batch encoder's (destination-format flag, kind) pair, by copying another
// manager, or from XML. The list's choice is the item chosen by default.
#pragma once

#include "BEProfile.h"

#include <mutex>

class CDSLibBEProfilesManager : public CPSDOM
{
public:
    // An empty list, as made by class name.
    CDSLibBEProfilesManager();
    // Fills the list by (formatFlag, kind): (1, 2) the AVI list, (2, 1) the
    // 3GPP list, any non-zero flag with kind 3 the device list; E_NOTIMPL for
    // (4, 2) and E_INVALIDARG for any other pair, the list empty. The fill's
    // result goes to *result when given; the manager exists either way.
    CDSLibBEProfilesManager(HRESULT* result, DWORD formatFlag, long kind);
    // An empty list and Assign(source).
    CDSLibBEProfilesManager(CDSLibBEProfilesManager& source);
    CDSLibBEProfilesManager& operator=(const CDSLibBEProfilesManager&) = delete;

    // All or nothing: copies of the source's profiles and sets with its choice,
    // else an empty list. The schema version is taken in any case. The source
    // must not change meanwhile.
    CDSLibBEProfilesManager& Assign(CDSLibBEProfilesManager& source);
    // The first single device profile (also inside sets) whose number has byte
    // 2 zero and byte 1 equal to number; owned by the list, valid while it is
    // unchanged. Null when none has it.
    CDSLibBEProfile* FindDeviceProfile(long number);
    long GetCount();
    long GetSchemaVersion();

    long m_nSchemaVersion = CDSLibBEProfile::kSchemaVersion;
    CPSPropertiesVectorImpl m_vProfiles;

    std::string GetClassName() const override { return "CDSLibBEProfilesManager"; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }

    static CPSPropertyMap& ClassPropertyMap();

private:
    HRESULT Fill(DWORD formatFlag, long kind);
    long GetChoice();

    std::recursive_mutex m_lock;
};
