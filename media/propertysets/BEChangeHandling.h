// What the settings classes' change handlers share.
#pragma once

#include "PSCommonPropertyInfo.h"

#include <string>

// Sets whether an option that depends on another takes effect.
inline void BESetEnabled(CPSDOM& option, bool enabled)
{
    option.GetDependencies()->bEnabled = enabled;
}

// The display name by which a handler recognises the master that reports a
// change; null for a master that no handler acts on (no header, no
// dependencies part or no dependents).
inline const std::string* BEChangedMasterName(CPSDOM& changed)
{
    CPSCommonPropertyInfo* info = changed.GetCommonInfo();
    CPSCommonPropertyDependencies* dependencies = changed.GetDependencies();
    if (!info || !dependencies || dependencies->vDependents.empty())
        return nullptr;
    return &info->GetName();
}
