// Disc tasks, the device search and the task manager of disc tasks.
#pragma once

#include "CutlaneCallbackObject.h"
#include "CutlaneDevices.h"
#include "CutlaneOperationOwner.h"
#include "KorTaskManager.h"

namespace Cutlane {

// The messages on which the recording and erase pages end a running
// operation, and the drive-change message of the recorder windows.
extern const UINT s_uiRegMsgStopWriting;
extern const UINT s_uiRegMsgStopErase;
extern const UINT s_uiRegMsgDeviceChange;

// A task that talks to the disc-recording library; its callback part
// receives the events of its library calls.
class CutlaneTask : public KOR::Task, public CallbackObject
{
public:
    CutlaneTask() = default;

    // Sets the cancel request and aborts the drive or tree that is inside
    // the library: S_OK, E_FAIL when it was not open, S_FALSE when none is.
    HRESULT Cancel() override;

    // Which drive or tree of the task is inside the library now.
    const OperationOwner& GetOperationOwner() const { return m_owner; }

protected:
    OperationOwner m_owner;
};

// Scans the device list while listening to its events.
class TaskFindDevices : public CutlaneTask
{
public:
    explicit TaskFindDevices(Devices* pDevices) : m_pDevices(pDevices) {}

    // Always S_OK: a scan that finds nothing leaves the list empty.
    int Execute() override;
    // Traces the device the list has just added.
    void OnDeviceFound(const BYTE* pRecord) override;

private:
    Devices* m_pDevices;
};

// A task manager whose callback part listens to its disc tasks.
class CutlaneTaskManager : public KOR::TaskManager, public CallbackObject
{
public:
    CutlaneTaskManager(CWnd* pOwner, LPCSTR name) : KOR::TaskManager(pOwner, name) {}

    // Listens to a disc task's events before adding it; a task that is
    // listened to already fails with the listener's HRESULT.
    HRESULT AddTask(KOR::Task* pTask, int nWeight, LPCSTR lpszName, LPCSTR lpszDescription) override;
};

}  // namespace Cutlane
