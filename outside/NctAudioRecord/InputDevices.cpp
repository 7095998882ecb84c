/*
 * Asks the Windows multimedia API for its wave-in devices and, through the mixer belonging to
 * each, for the names of the lines that lead into it. Mixer failures shorten the source list but
 * do not remove the device.
 */
#include "InputDevices.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

std::vector<std::wstring> SourceNames(UINT device)
{
    std::vector<std::wstring> names;
    UINT mixer = 0;
    // The flag makes the call read the handle argument as a wave-in device index, hence the cast
    // from a number.
    if (mixerGetID(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(device)), &mixer, MIXER_OBJECTF_WAVEIN) !=
        MMSYSERR_NOERROR)
        return names;
    const auto object = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(mixer));
    MIXERLINEW destination = {};
    destination.cbStruct = sizeof destination;
    destination.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    if (mixerGetLineInfoW(object, &destination, MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_MIXER) !=
        MMSYSERR_NOERROR)
        return names;
    for (DWORD source = 0; source < destination.cConnections; ++source) {
        MIXERLINEW line = {};
        line.cbStruct = sizeof line;
        line.dwDestination = destination.dwDestination;
        line.dwSource = source;
        // A line that cannot be read is left out, so an index in the result can be lower than the
        // mixer's own source number.
        if (mixerGetLineInfoW(object, &line, MIXER_GETLINEINFOF_SOURCE | MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR)
            names.emplace_back(line.szName);
    }
    return names;
}

}  // namespace

std::vector<InputDevice> ListInputDevices()
{
    std::vector<InputDevice> devices;
    const UINT count = waveInGetNumDevs();
    for (UINT device = 0; device < count; ++device) {
        // A device whose capabilities cannot be read keeps its index, without a name.
        WAVEINCAPSW caps = {};
        waveInGetDevCapsW(device, &caps, sizeof caps);
        devices.push_back({caps.szPname, SourceNames(device)});
    }
    return devices;
}
