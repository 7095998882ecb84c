// Disc tasks, the device search and the task manager of disc tasks.
#pragma once

#include "CutlaneCallbackObject.h"
#include "CutlaneDevices.h"
#include "KorTaskManager.h"

#include <atomic>

namespace Cutlane {

// What a task's library calls obey: the cancel request.
struct OperationOwner
{
    std::atomic<bool> cancelRequested{false};
};

// A task that talks to the disc-recording library; its callback part
// receives the events of its library calls.
class CutlaneTask : public KOR::Task, public CallbackObject
{
public:
    CutlaneTask() = default;

    // Sets the cancel request; S_FALSE while no library call runs to abort.
    HRESULT Cancel() override;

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
