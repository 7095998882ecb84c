/*
 * Sorts drives into kinds by ranges of their capability flags; each range includes both ends, and
 * flags 10 to 13 count as recording and as DVD alike.
 */
#include "CutlaneDeviceInfo.h"

namespace Cutlane {

namespace {

bool AnyFlag(const bool (&flags)[16], int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (flags[i])
            return true;
    }
    return false;
}

}  // namespace

bool DeviceInfo::IsWriteCapable() const
{
    return AnyFlag(capabilities, 8, 13);
}

bool DeviceInfo::IsDvdCapable() const
{
    return AnyFlag(capabilities, 2, 6) || AnyFlag(capabilities, 10, 13);
}

// A drive with only flag 9 set is of kinds 0 and 1; one with only flag 10 set is of kinds 0 to 3.
bool IsDeviceOfKind(const DeviceInfo& device, int kind)
{
    switch (kind) {
    case 0:
        return true;
    case 1:
        return device.IsWriteCapable() && (device.capabilities[0] || device.capabilities[1] || device.capabilities[8] ||
                                           device.capabilities[9] || device.IsDvdCapable());
    case 2:
        return device.IsDvdCapable();
    case 3:
        return device.IsDvdCapable() && device.IsWriteCapable();
    default:
        return false;
    }
}

}  // namespace Cutlane
