// The application's hidden window for the system's device-change broadcasts:
// it hands them to the registered observers, with drive letters for volume
// arrivals and removals.
#pragma once

#include <afxwin.h>

#include "KorDeviceChangeObserver.h"

#include <vector>

class CKORDeviceChangeHandler : public CWnd
{
    DECLARE_DYNAMIC(CKORDeviceChangeHandler)
public:
    CKORDeviceChangeHandler() = default;

    // The hidden window; it is never shown.
    BOOL Create();
    // E_INVALIDARG when the observer is listed already (add) or not listed (remove).
    HRESULT AddObserver(DeviceChangeObserver* pObserver);
    HRESULT RemoveObserver(DeviceChangeObserver* pObserver);

protected:
    // Always TRUE. Events are ignored while one is handled and while a task progress dialog is open.
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);

    DECLARE_MESSAGE_MAP()

private:
    void Forward(UINT nEventType, DWORD_PTR dwData);

    std::vector<DeviceChangeObserver*> m_observers;
    bool m_bBusy = false;
};
