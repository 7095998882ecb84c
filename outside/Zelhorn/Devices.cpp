/*
 * Keeps the device records that callers hold by raw pointer in step with the virtual recorders.
 * Rescan carries the record of a recorder over by its folder, so its address stays the same, and
 * drops the records of recorders that are gone. RecorderOf compares addresses without reading
 * through the pointer, so a dropped one can still be passed to it.
 */
#include "Devices.h"

#include "DiscCopy.h"

#include <windows.h>

#include <algorithm>

using namespace ZelhornLib;

namespace zelhorn {

namespace {

int32_t ZELHORN_CALL EraseDevice(ZelhornDevice* device, int32_t, int32_t)
{
    // The cast holds because kOperations is only set on Device records.
    return EraseDisc(static_cast<Device*>(device)->recorder) ? 1 : 0;
}

const ZelhornDeviceOperations kOperations = {EraseDevice};

}  // namespace

DeviceManager::DeviceManager()
{
    // The handle points into this object, so the manager must stay where it was built.
    m_handle.list = &m_list;
    Rescan();
}

void DeviceManager::Rescan()
{
    std::vector<std::unique_ptr<Device>> devices;
    for (const cutlane::Recorder& recorder : cutlane::VirtualRecorders()) {
        const auto same = std::find_if(m_devices.begin(), m_devices.end(), [&](const std::unique_ptr<Device>& device) {
            // Records already moved out leave null entries behind, which the first test skips.
            return device && lstrcmpiA(device->recorder.folder.c_str(), recorder.folder.c_str()) == 0;
        });
        std::unique_ptr<Device> device = same != m_devices.end() ? std::move(*same) : std::make_unique<Device>();
        device->operations = &kOperations;
        std::copy(std::begin(recorder.address), std::end(recorder.address), device->address);
        device->recorder = recorder;
        devices.push_back(std::move(device));
    }
    m_devices = std::move(devices);
    m_pointers.clear();
    for (const auto& device : m_devices)
        m_pointers.push_back(device.get());
    // Taken only after the last push_back, since growing the vector may move its storage.
    m_list.devices = m_pointers.data();
    m_list.count = static_cast<int32_t>(m_pointers.size());
}

std::optional<cutlane::Recorder> DeviceManager::RecorderOf(const ZelhornDevice* device) const
{
    for (const auto& known : m_devices) {
        if (known.get() == device)
            return known->recorder;
    }
    return std::nullopt;
}

std::string DeviceName(const cutlane::Recorder& recorder)
{
    return "CUTLANE VIRTUAL RW " + std::to_string(recorder.index);
}

}  // namespace zelhorn
