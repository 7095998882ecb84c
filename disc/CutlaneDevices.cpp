#include "CutlaneDevices.h"

#include "KorTrace.h"

#include <objbase.h>
#include <process.h>

#include <iterator>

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

// Waits for the event while serving the calling thread's messages; a quit
// message is left for the thread's own loop and the wait goes on without serving.
void WaitServingMessages(HANDLE hEvent)
{
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(1, &hEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (result != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                WaitForSingleObject(hEvent, INFINITE);
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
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
}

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
            ResetEvent(m_hScanDone);
        }
    }
    if (otherScanRuns) {
        // Never two scans at once: the running one fills the list for us too.
        WaitServingMessages(m_hScanDone);
        return 0;
    }

    // The disc-recording library reports each drive it finds (OnDeviceFound);
    // without the library no drive is found and the list stays empty.

    {
        KorScopedLock lock(&m_lock);
        m_bListValid = true;
        m_bScanning = false;
    }
    InterlockedIncrement(&m_nScans);
    SetEvent(m_hScanDone);
    return 0;
}

void Devices::GetDevices(DeviceInfoList& devices, int kind)
{
    bool valid;
    {
        KorScopedLock lock(&m_lock);
        valid = m_bListValid;
    }
    if (!valid)
        Scan();
    KorScopedLock lock(&m_lock);
    devices.clear();
    for (const DeviceInfo& device : m_records) {
        if (IsDeviceOfKind(device, kind))
            devices.push_back(device);
    }
}

CString Devices::GetDriveOfDevice(const BYTE address[4])
{
    KorScopedLock lock(&m_lock);
    for (const DeviceInfo& device : m_records) {
        if (memcmp(device.address, address, sizeof(device.address)) == 0)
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
    std::deque<std::pair<EventKind, CString>> events;
    EnterCriticalSection(&m_queueLock);
    events.swap(m_events);
    LeaveCriticalSection(&m_queueLock);

    // Drives that arrive or change make one rescan per wake. Media changes
    // and removed volumes concern drives that the library has open; none are.
    bool rescan = false;
    for (const auto& event : events)
        rescan = rescan || event.first == VolumeArrived || event.first == DevNodesChanged;
    if (rescan)
        Scan();
}

Devices g_Devices;

}  // namespace Cutlane
