// The process-wide list of CD and DVD drives that the disc-recording library
// drives. It follows the system's device changes on a thread of its own and
// keeps the drives that pages and tasks share open.
#pragma once

#include "CutlaneBurnerGrabberEx.h"
#include "CutlaneCallbackObject.h"
#include "CutlaneDeviceInfo.h"
#include "KorDeviceChangeObserver.h"
#include "KorProtectedObj.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Cutlane {

class Devices;

// A page's or task's hold on a shared drive of the device list.
struct GrabberHolder
{
    GrabberHolder() = default;
    ~GrabberHolder() { Release(); }
    GrabberHolder(const GrabberHolder&) = delete;
    GrabberHolder& operator=(const GrabberHolder&) = delete;

    // Gives the drive its owner back, stops the listener and closes the
    // drive when no one holds it any more.
    void Release();

    BurnerGrabberEx* grabber = nullptr;
    OperationOwner* savedOwner = nullptr;
    bool ownerSwapped = false;
    CallbackObject* listener = nullptr;
    Devices* devices = nullptr;
};

// Whether probes step through the drives' write and read speeds.
void SetSpeedProbing(bool writeSpeeds, bool readSpeeds);

class Devices : public CallbackObject, public KOR::ProtectedObj, public DeviceChangeObserver
{
public:
    // Starts the thread "Devices::DeviceChangeThread".
    Devices();
    // Stops the thread (5 s, then by force) and closes the shared drives.
    ~Devices() override;

    // Scans the drives again; a scan that runs on another thread is waited
    // for (serving this thread's messages) instead, so never call it while
    // holding the list's lock. Answers the library's code.
    int Scan();
    // Copies the records of the kind, in list order, after the first scan
    // has been made (on this thread when none has run yet).
    void GetDevices(DeviceInfoList& devices, int kind);
    // The record with the address (scanning first when the list is empty).
    HRESULT FindDevice(const BYTE address[4], DeviceInfo& device);
    // The record with the address as the list holds it now, without a scan.
    bool CopyRecord(const BYTE address[4], DeviceInfo& device);
    // The drive text of the first device with this address or display name; empty when none.
    CString GetDriveOfDevice(const BYTE address[4]);
    CString GetDriveOfDevice(LPCSTR lpszName);
    // The address of the device whose drive text starts the path (cut to its root).
    bool FindAddressOfDrive(LPCSTR path, BYTE address[4]);
    // 1 protected, 0 not or not a CD-ROM drive, -1 unknown.
    int CheckDvdProtection(LPCSTR path);
    // The protection check of Marrowby.dll beside the program; -1 without it.
    int QueryDvdProtection(const BYTE address[4]);
    // 0 when the drive cannot be opened.
    int GetMediaTypeOfDevice(const BYTE address[4]);
    // Holds the shared drive at the address, opening it when no open one is
    // shared; the holder must be empty. The first scan is made before the
    // list's lock is taken.
    bool AcquireGrabber(const BYTE address[4], GrabberHolder& holder, CallbackObject* pListener,
                        OperationOwner* pOwner);
    // Closes a shared drive: false when it is not one of the list's.
    bool CloseGrabber(BurnerGrabber* pDrive);
    // The record added last; false for an empty list.
    bool GetLastDevice(DeviceInfo& device);
    // How many scans have completed.
    LONG GetScanCount() const { return m_nScans; }

    // Identity, drive letter, capabilities and speeds of the drive at the
    // record's address; E_FAIL when it cannot be opened or its owner cancels.
    static HRESULT ProbeDevice(DeviceInfo& device);

    void OnDeviceFound(const BYTE* pRecord) override;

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
    // Scans unless a scan has completed and no other one runs.
    void ScanUnlessValid();
    void HandleQueuedEvents();
    // Media and removed volumes under the locks; true when drives arrived or
    // changed, for one rescan after the locks are left (a scan waiting for
    // another one must not hold the list's lock).
    bool HandleDriveEvents(const std::deque<std::pair<EventKind, CString>>& events);
    BurnerGrabberEx* FindOpenDrive(const BYTE address[4]);

    DeviceInfoList m_records;
    bool m_bScanning = false;
    std::vector<std::unique_ptr<BurnerGrabberEx>> m_openDrives;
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

// The same services on the global list.
int CheckDvdProtection(LPCSTR path);
int QueryDvdProtection(const BYTE address[4]);
bool AcquireGrabber(const BYTE address[4], GrabberHolder& holder, CallbackObject* pListener, OperationOwner* pOwner);

}  // namespace Cutlane
