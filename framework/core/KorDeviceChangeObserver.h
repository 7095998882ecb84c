// What a listener of the system's device changes receives; the device-change
// window of the application hands the events on.
#pragma once

#include <afx.h>

// A listener of device changes; each slot does nothing unless overridden.
class DeviceChangeObserver
{
public:
    // Media arrived in or left the drive (a one-letter text such as "E").
    virtual void OnMediaArrived(const CString& drive);
    virtual void OnMediaRemoved(const CString& drive);
    virtual void OnVolumeArrived(const CString& drive);
    virtual void OnVolumeRemoved(const CString& drive);
    virtual void OnNetVolumeArrived(const CString& drive);
    virtual void OnNetVolumeRemoved(const CString& drive);
    virtual void OnDevNodesChanged();
    // The raw WM_DEVICECHANGE parameters, first for every forwarded event.
    virtual void OnDeviceChange(WPARAM wParam, LPARAM lParam);

protected:
    DeviceChangeObserver() = default;
    ~DeviceChangeObserver() = default;
};
