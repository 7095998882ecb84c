// The system's wave-in devices with the source lines that their mixers feed
// into the device (microphone, line in, ...).
#pragma once

#include <string>
#include <vector>

struct InputDevice
{
    std::wstring name;
    std::vector<std::wstring> sources;
};

// In wave-in device order; a device without a mixer has no sources.
std::vector<InputDevice> ListInputDevices();
