// The engine's device manager: one device record per folder recorder, laid
// out as the callers read them, kept across rescans while the recorder stays.
#pragma once

#include "VirtualRecorders.h"
#include "Zelhorn.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelhorn {

struct Device : ZelhornLib::ZelhornDevice
{
    cutlane::Recorder recorder;
};

class DeviceManager
{
public:
    DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    ZelhornLib::ZelhornDeviceManager* Handle() { return &m_handle; }
    void Rescan();
    // The recorder of one of this manager's records; none for any other pointer.
    std::optional<cutlane::Recorder> RecorderOf(const ZelhornLib::ZelhornDevice* device) const;

private:
    ZelhornLib::ZelhornDeviceManager m_handle = {};
    ZelhornLib::ZelhornDeviceList m_list = {};
    std::vector<std::unique_ptr<Device>> m_devices;
    std::vector<ZelhornLib::ZelhornDevice*> m_pointers;
};

// "CUTLANE VIRTUAL RW <index>", as the drive names itself.
std::string DeviceName(const cutlane::Recorder& recorder);

}  // namespace zelhorn
