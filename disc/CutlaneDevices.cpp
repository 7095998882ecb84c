/*
 * Keeps the list of drives and the open drives that several users share. Scan fills the list
 * through OnDeviceFound. AcquireGrabber hands out an open drive by address and counts its holders;
 * GrabberHolder::Release gives it back and closes it with the last one. Device notices are only
 * queued by their callers; a separate thread works them off by probing again, marking a drive
 * closed or scanning. m_lock guards records and open drives and must be re-entrant, since methods
 * call each other while holding it; the event queue has its own lock.
 */
#include "CutlaneDevices.h"

#include "CutlaneBurnerGrabberEx.h"
#include "CutlaneModule.h"
#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <objbase.h>
#include <process.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Cutlane {

namespace {

// Waits for the event while serving the calling thread's messages; a quit
// message is left for the thread's own loop and the wait goes on without serving.
void WaitServingMessages(HANDLE hEvent)
{
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(1, &hEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (result != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        // The wait reports only input that is new since the last look, so the whole queue is
        // emptied before waiting again.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Once put back, the quit message would be found again at once by this loop, hence
                // the plain wait.
                PostQuitMessage(static_cast<int>(msg.wParam));
                WaitForSingleObject(hEvent, INFINITE);
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool SameAddress(const BYTE* a, const BYTE* b)
{
    return memcmp(a, b, 4) == 0;
}

// "E:\" for a path on drive E; a one-character path stays as it is.
CString RootOf(LPCSTR path)
{
    CString root = path != nullptr ? path : "";
    if (root.GetLength() > 1) {
        char buffer[MAX_PATH] = {};
        lstrcpynA(buffer, root, MAX_PATH);
        PathStripToRootA(buffer);
        root = buffer;
    }
    return root;
}

}  // namespace

void GrabberHolder::Release()
{
    if (grabber == nullptr)
        return;
    KorScopedLock lock(devices->GetLock());
    // The owner goes back even when it was none: the holder's owner may end with it.
    if (ownerSwapped)
        grabber->SetOwner(savedOwner);
    if (listener != nullptr)
        grabber->RemoveListener(listener);
    // The owner and listener must be taken off before this, because closing destroys the drive.
    if (--grabber->m_nReferences <= 0)
        devices->CloseGrabber(grabber);
    grabber = nullptr;
    savedOwner = nullptr;
    ownerSwapped = false;
    listener = nullptr;
    devices = nullptr;
}

// The scan event is reset by hand, so it frees every waiting thread, and starts set because no
// scan runs. The queue lock is made before the thread that uses it.
Devices::Devices()
    : m_hScanDone(CreateEventA(nullptr, TRUE, TRUE, nullptr)),
      m_hStop(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_hWake(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
    InitializeCriticalSection(&m_queueLock);
    m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, DeviceChangeThread, this, 0, nullptr));
}

Devices::~Devices()
{
    if (m_hThread != nullptr) {
        SetEvent(m_hStop);
        if (WaitForSingleObject(m_hThread, 5000) == WAIT_TIMEOUT) {
            KorTrace(KORTRACE_ALL, "Devices::~Devices(): Timeout\n");
            TerminateThread(m_hThread, 42);
            WaitForSingleObject(m_hThread, INFINITE);
        }
        CloseHandle(m_hThread);
    }
    CloseHandle(m_hStop);
    CloseHandle(m_hWake);
    CloseHandle(m_hScanDone);
    DeleteCriticalSection(&m_queueLock);
    m_openDrives.clear();
}

// A caller that finds another scan running waits for it and gets 0, whatever that scan's own
// result is.
int Devices::Scan()
{
    bool otherScanRuns;
    {
        KorScopedLock lock(&m_lock);
        otherScanRuns = m_bScanning;
        if (!otherScanRuns) {
            m_bScanning = true;
            m_bListValid = false;
            m_records.clear();
            // Reset under the same lock as m_bScanning, so a thread that sees the scan running
            // cannot find the event still set from the one before.
            ResetEvent(m_hScanDone);
        }
    }
    if (otherScanRuns) {
        // Never two scans at once: the running one fills the list for us too.
        WaitServingMessages(m_hScanDone);
        return 0;
    }

    // Each drive arrives as a device-found event (OnDeviceFound); without
    // the library no drive is found and the list stays empty.
    int result = CutlaneLib::EN_NOT_FOUND;
    if (const CutlaneFunctions* lib = CutlaneLibrary())
        result = lib->scan(5, 0, LibraryCallback, static_cast<CallbackObject*>(this));

    {
        KorScopedLock lock(&m_lock);
        // The list counts as valid even after a failed scan; otherwise GetDevices and
        // AcquireGrabber would start another one each time.
        m_bListValid = true;
        m_bScanning = false;
    }
    // Counted before the event is set, so threads freed by it see the new number.
    InterlockedIncrement(&m_nScans);
    SetEvent(m_hScanDone);
    return result;
}

// Other threads can read the list during the probe, as the lock is taken only to add the record. A
// drive whose probe fails is left out.
void Devices::OnDeviceFound(const BYTE* pRecord)
{
    if (pRecord == nullptr)
        return;
    DeviceInfo device;
    memcpy(device.address, pRecord + 1, sizeof(device.address));
    if (FAILED(ProbeDevice(device)))
        return;
    KorScopedLock lock(&m_lock);
    m_records.push_back(device);
}

// The lock is dropped before Scan: a running scan needs it in OnDeviceFound, so waiting with it
// held could block both threads. While a scan runs the list is not valid, so the caller waits
// there.
void Devices::ScanUnlessValid()
{
    bool valid;
    {
        KorScopedLock lock(&m_lock);
        valid = m_bListValid;
    }
    if (!valid)
        Scan();
}

void Devices::GetDevices(DeviceInfoList& devices, int kind)
{
    ScanUnlessValid();
    KorScopedLock lock(&m_lock);
    devices.clear();
    for (const DeviceInfo& device : m_records) {
        if (IsDeviceOfKind(device, kind))
            devices.push_back(device);
    }
}

// Scans whenever the list is empty, even when it is valid, so without any drive each call scans.
HRESULT Devices::FindDevice(const BYTE address[4], DeviceInfo& device)
{
    bool empty;
    {
        KorScopedLock lock(&m_lock);
        empty = m_records.empty();
    }
    if (empty)
        Scan();
    return CopyRecord(address, device) ? S_OK : E_FAIL;
}

bool Devices::CopyRecord(const BYTE address[4], DeviceInfo& device)
{
    KorScopedLock lock(&m_lock);
    for (const DeviceInfo& record : m_records) {
        if (SameAddress(record.address, address)) {
            device = record;
            return true;
        }
    }
    return false;
}

CString Devices::GetDriveOfDevice(const BYTE address[4])
{
    KorScopedLock lock(&m_lock);
    for (const DeviceInfo& device : m_records) {
        if (SameAddress(device.address, address))
            return device.drive;
    }
    return CString();
}

CString Devices::GetDriveOfDevice(LPCSTR lpszName)
{
    KorScopedLock lock(&m_lock);
    for (const DeviceInfo& device : m_records) {
        if (device.displayName == lpszName)
            return device.drive;
    }
    return CString();
}

bool Devices::FindAddressOfDrive(LPCSTR path, BYTE address[4])
{
    KorScopedLock lock(&m_lock);
    const CString root = RootOf(path);
    for (const DeviceInfo& device : m_records) {
        const int length = device.drive.GetLength();
        // The path "e:\video" has become "e:\", whose first character matches drive "E" without
        // regard to case. Records without a drive are passed over, as an empty name would match
        // any path.
        if (length > 0 && root.GetLength() >= length && _strnicmp(root, device.drive, length) == 0) {
            memcpy(address, device.address, sizeof(device.address));
            return true;
        }
    }
    return false;
}

// Gives 0 for a path that is not on a CD-ROM drive and -1 when the list has no record of it;
// otherwise the answer is that of QueryDvdProtection.
int Devices::CheckDvdProtection(LPCSTR path)
{
    KorScopedLock lock(&m_lock);
    const CString root = RootOf(path);
    if (GetDriveTypeA(root) != DRIVE_CDROM)
        return 0;
    BYTE address[4];
    if (!FindAddressOfDrive(root, address))
        return -1;
    return QueryDvdProtection(address);
}

// The library is loaded for this one call and freed again; a missing library or function gives -1.
int Devices::QueryDvdProtection(const BYTE address[4])
{
    KorScopedLock lock(&m_lock);
    HMODULE module = LoadLibraryA(GetExeFolder() + "Marrowby.dll");
    if (module == nullptr)
        return -1;
    int result = -1;
    const auto check = reinterpret_cast<CutlaneLib::CheckForDvdProtectionFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "CheckForDVDProtection")));
    if (check != nullptr)
        result = check(address[0], address[1], address[2], address[3]);
    FreeLibrary(module);
    return result;
}

int Devices::GetMediaTypeOfDevice(const BYTE address[4])
{
    GrabberHolder holder;
    if (!AcquireGrabber(address, holder, nullptr, nullptr))
        return 0;
    const int mediaType = holder.grabber->GetMediaType();
    holder.Release();
    return mediaType;
}

// The caller must hold m_lock, and the pointer stays good only while the drive is in m_openDrives.
// Drives that are not open are passed over, so AcquireGrabber then makes a new one.
BurnerGrabberEx* Devices::FindOpenDrive(const BYTE address[4])
{
    for (const auto& drive : m_openDrives) {
        if (drive->IsOpen() && SameAddress(drive->GetAddress(), address))
            return drive.get();
    }
    return nullptr;
}

bool Devices::AcquireGrabber(const BYTE address[4], GrabberHolder& holder, CallbackObject* pListener,
                             OperationOwner* pOwner)
{
    // A new drive is identified from the list under its lock: a scan running
    // on another thread needs that lock, so it is never waited for there.
    ScanUnlessValid();
    KorScopedLock lock(&m_lock);
    // Filling a holder that is in use would lose the reference it stands for.
    if (holder.grabber != nullptr)
        return false;
    BurnerGrabberEx* drive = FindOpenDrive(address);
    if (drive == nullptr) {
        m_openDrives.push_back(std::make_unique<BurnerGrabberEx>(*this));
        drive = m_openDrives.back().get();
        if (!drive->Open(address, 0, true))
            return false;
    }
    holder.grabber = drive;
    holder.devices = this;
    // Release takes this reference off again. A changed owner is noted in a flag of its own,
    // because the saved owner may be null.
    ++drive->m_nReferences;
    if (pOwner != nullptr) {
        holder.savedOwner = drive->GetOwner();
        holder.ownerSwapped = true;
        drive->SetOwner(pOwner);
    }
    holder.listener = pListener;
    if (pListener != nullptr)
        drive->AddListener(pListener);
    return true;
}

bool Devices::CloseGrabber(BurnerGrabber* pDrive)
{
    KorScopedLock lock(&m_lock);
    auto it = std::find_if(m_openDrives.begin(), m_openDrives.end(),
                           [pDrive](const std::unique_ptr<BurnerGrabberEx>& drive) { return drive.get() == pDrive; });
    if (it == m_openDrives.end())
        return false;
    m_openDrives.erase(it);
    return true;
}

bool Devices::GetLastDevice(DeviceInfo& device)
{
    KorScopedLock lock(&m_lock);
    if (m_records.empty())
        return false;
    device = m_records.back();
    return true;
}

// Uses the queue's own lock, so a notice does not wait for event handling that holds m_lock during
// a probe.
void Devices::Queue(EventKind kind, const CString& drive)
{
    EnterCriticalSection(&m_queueLock);
    m_events.emplace_back(kind, drive);
    LeaveCriticalSection(&m_queueLock);
    SetEvent(m_hWake);
}

void Devices::OnMediaArrived(const CString& drive)
{
    Queue(MediaArrived, drive);
}

void Devices::OnMediaRemoved(const CString& drive)
{
    Queue(MediaRemoved, drive);
}

void Devices::OnVolumeArrived(const CString& drive)
{
    Queue(VolumeArrived, drive);
}

void Devices::OnVolumeRemoved(const CString& drive)
{
    Queue(VolumeRemoved, drive);
}

void Devices::OnDevNodesChanged()
{
    Queue(DevNodesChanged, CString());
}

unsigned __stdcall Devices::DeviceChangeThread(void* pParam)
{
    auto* pDevices = static_cast<Devices*>(pParam);
    bool comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    KorSetThreadName("Devices::DeviceChangeThread");
    // Stop stands first because the wait reports the lowest signalled index, so it wins over
    // events still queued.
    HANDLE handles[2] = {pDevices->m_hStop, pDevices->m_hWake};
    unsigned exitCode = 0;
    for (;;) {
        DWORD result = WaitForMultipleObjects(std::size(handles), handles, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0)
            break;
        if (result != WAIT_OBJECT_0 + 1) {
            exitCode = 42;
            break;
        }
        pDevices->HandleQueuedEvents();
    }
    if (comInitialised)
        CoUninitialize();
    return exitCode;
}

void Devices::HandleQueuedEvents()
{
    // The wake event resets itself, so several notices may cause one wake; taking the whole queue
    // loses none. A notice added between wake and swap leaves a later wake with an empty queue,
    // which changes nothing.
    std::deque<std::pair<EventKind, CString>> events;
    EnterCriticalSection(&m_queueLock);
    events.swap(m_events);
    LeaveCriticalSection(&m_queueLock);

    // One scan serves the whole batch, and it starts only after the locks are left, because a scan
    // on another thread may need them.
    if (HandleDriveEvents(events))
        Scan();
}

bool Devices::HandleDriveEvents(const std::deque<std::pair<EventKind, CString>>& events)
{
    // No drive operation overlaps the handling: the list's lock, then every shared drive's.
    KorScopedLock lock(&m_lock);
    // Declared after the list's lock, so the drives' locks are left first. Code that takes both
    // must keep this order, or two threads could block each other.
    std::vector<std::unique_ptr<KorScopedLock>> driveLocks;
    for (const auto& drive : m_openDrives)
        driveLocks.push_back(std::make_unique<KorScopedLock>(drive->GetLock()));

    bool rescan = false;
    for (const auto& event : events) {
        switch (event.first) {
        case MediaArrived:
        case MediaRemoved:
            for (DeviceInfo& device : m_records) {
                if (device.drive != event.second)
                    continue;
                // The record is probed in place first, because Identify copies it into the shared
                // drive.
                ProbeDevice(device);
                const BYTE none[4] = {255, 255, 255, 255};
                if (!SameAddress(device.address, none)) {
                    if (BurnerGrabber* drive = FindOpenDrive(device.address))
                        drive->Identify(device.address);
                }
                break;
            }
            break;
        case VolumeArrived:
        case DevNodesChanged:
            rescan = true;
            break;
        case VolumeRemoved: {
            BYTE address[4];
            if (FindAddressOfDrive(event.second, address)) {
                // Only the open drive is marked; its record stays in the list, and the object
                // lives until its last holder releases it.
                if (BurnerGrabber* drive = FindOpenDrive(address))
                    drive->MarkClosed();
            }
            break;
        }
        }
    }
    return rescan;
}

// Built during static initialisation, which also starts the device-change thread; the functions
// below work on this list.
Devices g_Devices;

int CheckDvdProtection(LPCSTR path)
{
    return g_Devices.CheckDvdProtection(path);
}

int QueryDvdProtection(const BYTE address[4])
{
    return g_Devices.QueryDvdProtection(address);
}

bool AcquireGrabber(const BYTE address[4], GrabberHolder& holder, CallbackObject* pListener, OperationOwner* pOwner)
{
    return g_Devices.AcquireGrabber(address, holder, pListener, pOwner);
}

}  // namespace Cutlane
