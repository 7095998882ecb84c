// Receivers of the disc-recording library's events. Each receiver passes
// what it receives on to its listeners, so an event of a task also reaches
// the task's manager.
#pragma once

#include <afx.h>

#include <cstdint>
#include <vector>

namespace Cutlane {

class CallbackObject
{
public:
    // A forward target, when given, listens from the start.
    explicit CallbackObject(CallbackObject* pForwardTarget = nullptr);
    virtual ~CallbackObject();
    CallbackObject(const CallbackObject&) = delete;
    CallbackObject& operator=(const CallbackObject&) = delete;

    // One operation per event code of the library; each does nothing here.
    virtual void OnLibraryEvent0(void* p1);
    virtual void OnLibraryEvent1(void* p1);
    virtual void OnLibraryEvent2(void* p1);
    virtual void OnLibraryEvent3(void* p1, void* p2);
    virtual void OnLibraryEvent4();
    virtual void OnLibraryEvent5(int64_t value1, int64_t value2);
    virtual void OnLibraryEvent6(uint32_t value);
    virtual void OnLibraryEvent7();
    virtual void OnLibraryEvent8();
    virtual void OnLibraryEvent9();
    // The record: a kind byte, then the SCSI address (port, path, target, LUN).
    virtual void OnDeviceFound(const BYTE* pRecord);
    virtual void OnProgress(int64_t done, int64_t total);
    virtual void OnTransferProgress(int64_t done, int64_t total);
    virtual void OnProgress32(uint32_t done, uint32_t total);
    virtual void OnLibraryEvent14();
    virtual void OnLibraryEvent15();
    virtual void OnLibraryEvent16();
    virtual void OnLibraryEvent17();
    virtual void OnLibraryEvent18(uint32_t value1, uint32_t value2);
    virtual void OnLibraryEvent19(uint32_t value1, uint32_t value2);
    virtual void OnLibraryEvent20(uint32_t value);
    virtual void OnLibraryEvent21();
    virtual void OnLibraryEvent22();
    virtual void OnLibraryEvent23();
    virtual void OnLibraryEvent24();
    virtual void OnRateReset();
    virtual void OnLibraryEvent26(uint32_t value1, uint32_t value2);
    virtual void OnLibraryEvent27(uint32_t value, void* p2);
    virtual void OnLibraryEvent28(int64_t value);
    virtual void OnUnknownEvent(int code, void* p1, void* p2);

    // E_INVALIDARG when the receiver listens already.
    HRESULT AddListener(CallbackObject* pListener);
    // S_OK at once for an empty list; E_INVALIDARG when it is not listening.
    HRESULT RemoveListener(CallbackObject* pListener);

    // Calls the event's operation (a progress event only when its ratio
    // changed), then hands the event to every listener.
    void Dispatch(int code, void* p1, void* p2);

private:
    void Deliver(int code, void* p1, void* p2);
    // Whether a progress event of this code with this ratio is new.
    bool ProgressChanged(int code, double ratio);

    bool m_bSuppressRepeats = true;
    double m_lastRatio[3] = {-1.0, -1.0, -1.0};  // events 11, 12 and 13
    CallbackObject* m_pForwardTarget;
    std::vector<CallbackObject*> m_listeners;
};

// The callback handed to the library with a receiver as user data.
void __cdecl LibraryCallback(int32_t code, void* pUser, void* p1, void* p2);

}  // namespace Cutlane
