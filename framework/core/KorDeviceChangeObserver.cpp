/*
 * Empty default bodies for the device-change notifications; none is pure virtual, so a listener
 * overrides just those it needs and ignores the others.
 */
#include "KorDeviceChangeObserver.h"

void DeviceChangeObserver::OnMediaArrived(const CString&)
{
}

void DeviceChangeObserver::OnMediaRemoved(const CString&)
{
}

void DeviceChangeObserver::OnVolumeArrived(const CString&)
{
}

void DeviceChangeObserver::OnVolumeRemoved(const CString&)
{
}

void DeviceChangeObserver::OnNetVolumeArrived(const CString&)
{
}

void DeviceChangeObserver::OnNetVolumeRemoved(const CString&)
{
}

void DeviceChangeObserver::OnDevNodesChanged()
{
}

void DeviceChangeObserver::OnDeviceChange(WPARAM, LPARAM)
{
}
