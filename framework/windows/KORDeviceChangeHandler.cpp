/*
 * Turns the system's WM_DEVICECHANGE messages into calls on registered observers. OnDeviceChange
 * is the entry: it drops an event that arrives while another is being handled or a progress dialog
 * is open, optionally traces it, and passes only device-tree changes and volume arrivals or
 * removals to Forward. Forward gives an observer the raw event first and then the more specific
 * call, once per drive letter for volumes. The observer list holds plain pointers, so an observer
 * must be removed before it is destroyed.
 */
#include "KORDeviceChangeHandler.h"

#include "KorOpenProgressDialogs.h"
#include "KorTrace.h"

#include <algorithm>
#include <dbt.h>

IMPLEMENT_DYNAMIC(CKORDeviceChangeHandler, CWnd)

BEGIN_MESSAGE_MAP(CKORDeviceChangeHandler, CWnd)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {

// The drive letters of a unit mask: bit i is 'A' + i.
CString DriveLetters(DWORD unitMask)
{
    // Mask 0x5 has bits 0 and 2 set and gives "A C ", with a space after the last letter too; mask
    // 0 gives an empty string.
    CString letters;
    for (int i = 0; i < 32; ++i) {
        if (unitMask & (1u << i)) {
            letters += static_cast<char>('A' + i);
            letters += ' ';
        }
    }
    return letters;
}

CString VolumeFlagText(WORD flags)
{
    // The value is compared whole, not bit by bit: media and net set together (1 | 2) fall to the
    // default and read "Unknown Flag 3".
    switch (flags) {
    case DBTF_MEDIA:
        return "Media";
    case DBTF_NET:
        return "Net";
    case 0:
        return "";
    default: {
        CString text;
        text.Format("Unknown Flag %x", flags);
        return text;
    }
    }
}

void TraceDetails(LPCSTR event, DWORD_PTR dwData)
{
    // The device broadcast structures cast to below start with the fields of DEV_BROADCAST_HDR, so
    // the type can be read through the header before the pointer is cast to the matching
    // structure.
    auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    if (header == nullptr)
        return;
    switch (header->dbch_devicetype) {
    case DBT_DEVTYP_OEM:
        KorTrace(KORTRACE_ALL, "%s OEM '%x'\n", event,
                 reinterpret_cast<const DEV_BROADCAST_OEM*>(header)->dbco_identifier);
        break;
    case DBT_DEVTYP_VOLUME: {
        auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header);
        // The casts are needed because a CString must not go through a variable argument list as
        // an object. Both temporaries live until the call ends.
        KorTrace(KORTRACE_ALL, "%s VOLUME %s Drive(s): '%s'\n", event,
                 static_cast<LPCSTR>(VolumeFlagText(volume->dbcv_flags)),
                 static_cast<LPCSTR>(DriveLetters(volume->dbcv_unitmask)));
        break;
    }
    case DBT_DEVTYP_PORT:
        KorTrace(KORTRACE_ALL, "%s PORT '%s'\n", event,
                 reinterpret_cast<const DEV_BROADCAST_PORT_A*>(header)->dbcp_name);
        break;
    case DBT_DEVTYP_DEVICEINTERFACE:
        KorTrace(KORTRACE_ALL, "%s DEVICEINTERFACE '%s'\n", event,
                 reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(header)->dbcc_name);
        break;
    case DBT_DEVTYP_HANDLE:
        KorTrace(KORTRACE_ALL, "%s HANDLE '%x'\n", event,
                 static_cast<unsigned>(
                     reinterpret_cast<UINT_PTR>(reinterpret_cast<const DEV_BROADCAST_HANDLE*>(header)->dbch_handle)));
        break;
    default:
        break;
    }
}

void TraceEvent(UINT nEventType, DWORD_PTR dwData)
{
    // The first four events are traced by name alone; the device events go to TraceDetails, which
    // copes with a null dwData. Codes not listed leave no trace.
    switch (nEventType) {
    case DBT_DEVNODES_CHANGED:
        KorTrace(KORTRACE_ALL, "OnDeviceChanged: DBT_DEVNODES_CHANGED\n");
        break;
    case DBT_QUERYCHANGECONFIG:
        KorTrace(KORTRACE_ALL, "OnDeviceChanged: DBT_QUERYCHANGECONFIG\n");
        break;
    case DBT_CONFIGCHANGED:
        KorTrace(KORTRACE_ALL, "OnDeviceChanged: DBT_CONFIGCHANGED\n");
        break;
    case DBT_CONFIGCHANGECANCELED:
        KorTrace(KORTRACE_ALL, "OnDeviceChanged: DBT_CONFIGCHANGECANCELED\n");
        break;
    case DBT_DEVICEARRIVAL:
        TraceDetails("OnDeviceChanged: DBT_DEVICEARRIVAL:", dwData);
        break;
    case DBT_DEVICEQUERYREMOVEFAILED:
        TraceDetails("OnDeviceChanged: DBT_DEVICEQUERYREMOVEFAILED:", dwData);
        break;
    case DBT_DEVICEREMOVEPENDING:
        TraceDetails("OnDeviceChanged: DBT_DEVICEREMOVEPENDING:", dwData);
        break;
    case DBT_DEVICEREMOVECOMPLETE:
        TraceDetails("OnDeviceChanged: DBT_DEVICEREMOVECOMPLETE:", dwData);
        break;
    case DBT_DEVICETYPESPECIFIC:
        TraceDetails("OnDeviceChanged: DBT_DEVICETYPESPECIFIC:", dwData);
        break;
    case DBT_CUSTOMEVENT:
        TraceDetails("OnDeviceChanged: DBT_CUSTOMEVENT:", dwData);
        break;
    case DBT_USERDEFINED: {
        // This event has its own structure with a name behind the header, so it bypasses
        // TraceDetails and needs its own null check.
        auto* user = reinterpret_cast<const _DEV_BROADCAST_USERDEFINED*>(dwData);
        KorTrace(KORTRACE_ALL, "OnDeviceChanged: DBT_USERDEFINED '%s'\n", user != nullptr ? user->dbud_szName : "");
        break;
    }
    default:
        break;
    }
}

bool IsVolumeEvent(UINT nEventType, DWORD_PTR dwData)
{
    auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    // Forward relies on this test: a volume event that passes has a non-null dwData pointing to a
    // DEV_BROADCAST_VOLUME. The null check must stay ahead of the type check, which reads through
    // the pointer.
    return (nEventType == DBT_DEVICEARRIVAL || nEventType == DBT_DEVICEREMOVECOMPLETE) && header != nullptr &&
           header->dbch_devicetype == DBT_DEVTYP_VOLUME;
}

// Clears the busy flag on every way out.
class BusyScope
{
public:
    // The flag must outlive the scope. Scopes on one flag must not nest, since the destructor sets
    // false instead of restoring the earlier value; OnDeviceChange therefore tests the flag before
    // it opens one.
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

BOOL CKORDeviceChangeHandler::Create()
{
    // Without WS_CHILD this is a top-level window, which it has to be: the system broadcasts
    // WM_DEVICECHANGE to top-level windows, and a message-only window would not get it. WS_VISIBLE
    // is left out, so it stays hidden.
    return CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, ::GetDesktopWindow(), nullptr);
}

HRESULT CKORDeviceChangeHandler::AddObserver(DeviceChangeObserver* pObserver)
{
    // Keeping the list free of duplicates means one event reaches an observer once and one
    // RemoveObserver is enough. The list does not own the pointer.
    if (std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
        return E_INVALIDARG;
    m_observers.push_back(pObserver);
    return S_OK;
}

HRESULT CKORDeviceChangeHandler::RemoveObserver(DeviceChangeObserver* pObserver)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it == m_observers.end())
        return E_INVALIDARG;
    m_observers.erase(it);
    return S_OK;
}

BOOL CKORDeviceChangeHandler::OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
{
    // Events met here are dropped, not queued. The busy test matters when an observer runs a
    // message loop, for example in a message box, and the next broadcast arrives inside it.
    if (m_bBusy || !KorOpenProgressDialogs.IsEmpty())
        return TRUE;
    BusyScope busy(m_bBusy);
    if (KorTraceEnabled(g_KorTraceSettings, KORTRACE_STARTUP))
        TraceEvent(nEventType, dwData);
    // Other events end here after the optional trace. TRUE is returned for them as well, which for
    // query events means consent.
    if (nEventType == DBT_DEVNODES_CHANGED || IsVolumeEvent(nEventType, dwData))
        Forward(nEventType, dwData);
    return TRUE;
}

void CKORDeviceChangeHandler::Forward(UINT nEventType, DWORD_PTR dwData)
{
    // An observer may add or remove observers while it is called.
    std::vector<DeviceChangeObserver*> observers = m_observers;
    for (DeviceChangeObserver* pObserver : observers) {
        // The loop runs over the copy but checks the live list: an observer removed by an earlier
        // one is skipped without being dereferenced, and one added meanwhile waits for the next
        // event. The check comes once per observer, so one that removes itself in OnDeviceChange
        // must stay alive through the calls that follow for this event.
        if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
            continue;
        if (pObserver == nullptr || IsBadReadPtr(pObserver, 4))
            continue;
        pObserver->OnDeviceChange(nEventType, static_cast<LPARAM>(dwData));
        // A device-tree change carries no volume data, so it must leave the loop body before
        // dwData is read as a volume.
        if (nEventType == DBT_DEVNODES_CHANGED) {
            pObserver->OnDevNodesChanged();
            continue;
        }
        auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(dwData);
        const bool arrival = nEventType == DBT_DEVICEARRIVAL;
        // One message can cover several drives: mask 0x18 on arrival with flags 0 calls
        // OnVolumeArrived with "D" and then with "E". Flags other than media, net or 0 bring no
        // call beyond OnDeviceChange.
        for (int i = 0; i < 32; ++i) {
            if (!(volume->dbcv_unitmask & (1u << i)))
                continue;
            CString drive(static_cast<char>('A' + i));
            switch (volume->dbcv_flags) {
            case DBTF_MEDIA:
                arrival ? pObserver->OnMediaArrived(drive) : pObserver->OnMediaRemoved(drive);
                break;
            case DBTF_NET:
                arrival ? pObserver->OnNetVolumeArrived(drive) : pObserver->OnNetVolumeRemoved(drive);
                break;
            case 0:
                arrival ? pObserver->OnVolumeArrived(drive) : pObserver->OnVolumeRemoved(drive);
                break;
            default:
                break;
            }
        }
    }
}
