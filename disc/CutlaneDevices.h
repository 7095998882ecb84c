// The process-wide list of CD and DVD drives that the disc-recording library
// drives. It follows the system's device changes on a thread of its own.
#pragma once

#include "CutlaneCallbackObject.h"
#include "KorDeviceChangeObserver.h"
#include "KorProtectedObj.h"

#include <deque>
#include <utility>
#include <vector>

namespace Cutlane {

// One drive.
struct DeviceInfo
{
    BYTE address[4] = {255, 255, 255, 255};  // port, path, target, LUN
    CString vendor;
    CString product;
    CString displayName;  // "(E:) Vendor Product"
    CString revision;
    CString drive;        // the drive letter without colon, or the device path
    bool capabilities[16] = {};
    std::vector<DWORD> readSpeeds;   // KB/s, falling
    std::vector<DWORD> writeSpeeds;  // KB/s, falling

    // Any of the recording flags 8 to 13.
    bool IsWriteCapable() const;
    // Any of the DVD flags 2 to 6 and 10 to 13.
    bool IsDvdCapable() const;
};

typedef std::vector<DeviceInfo> DeviceInfoList;

// Which records a list of this kind holds: 0 all, 1 recorders, 2 DVD
// drives, 3 DVD recorders; any other kind none.
bool IsDeviceOfKind(const DeviceInfo& device, int kind);

class Devices : public CallbackObject, public KOR::ProtectedObj, public DeviceChangeObserver
{
public:
    // Starts the thread "Devices::DeviceChangeThread".
    Devices();
    // Stops the thread (5 s, then by force).
    ~Devices() override;

    // Scans the drives again; a scan that runs on another thread is waited
    // for (serving this thread's messages) instead. Answers the library's code.
    int Scan();
    // Copies the records of the kind, in list order, after the first scan
    // has been made (on this thread when none has run yet).
    void GetDevices(DeviceInfoList& devices, int kind);
    // The drive text of the first device with this address or display name; empty when none.
    CString GetDriveOfDevice(const BYTE address[4]);
    CString GetDriveOfDevice(LPCSTR lpszName);
    // How many scans have completed.
    LONG GetScanCount() const { return m_nScans; }

    // Device changes, queued for the device-change thread.
    void OnMediaArrived(const CString& drive) override;
    void OnMediaRemoved(const CString& drive) override;
    void OnVolumeArrived(const CString& drive) override;
    void OnVolumeRemoved(const CString& drive) override;
    void OnDevNodesChanged() override;

private:
    enum EventKind { MediaArrived, MediaRemoved, VolumeArrived, VolumeRemoved, DevNodesChanged };

    void Queue(EventKind kind, const CString& drive);
    static unsigned __stdcall DeviceChangeThread(void* pParam);
    void HandleQueuedEvents();

    DeviceInfoList m_records;
    bool m_bScanning = false;
    bool m_bListValid = false;
    volatile LONG m_nScans = 0;
    HANDLE m_hScanDone;  // manual reset, set while no scan runs
    CRITICAL_SECTION m_queueLock;
    std::deque<std::pair<EventKind, CString>> m_events;
    HANDLE m_hThread = nullptr;
    HANDLE m_hStop;
    HANDLE m_hWake;
};

// The global device list, built before WinMain.
extern Devices g_Devices;

}  // namespace Cutlane
