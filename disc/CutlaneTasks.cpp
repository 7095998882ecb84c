/*
 * Connects disc work to the task system: cancelling a library call, searching for drives and
 * listening to disc tasks. The owner record in CutlaneTask is the shared state, marked around
 * library calls by OwnerGuard and read by Cancel.
 */
#include "CutlaneTasks.h"

#include "CutlaneFileTree.h"
#include "CutlaneModule.h"
#include "KorTrace.h"

namespace Cutlane {

// The text is the identity: whoever registers the same string gets the same message number, so
// both sides must keep it alike.
const UINT s_uiRegMsgStopWriting = RegisterWindowMessageA("s_uiRegMsgStopWriting");
const UINT s_uiRegMsgStopErase = RegisterWindowMessageA("s_uiRegMsgStopErase");
const UINT s_uiRegMsgDeviceChange = RegisterWindowMessageA("NCTWriter::s_uiRegMsgDeviceChange");

HRESULT CutlaneTask::Cancel()
{
    // Set first, so that work between two library calls, where Cancel answers S_FALSE, can still
    // stop at its next look at the flag.
    m_owner.cancelRequested = true;
    if (BurnerGrabber* pGrabber = m_owner.activeGrabber)
        return pGrabber->Abort() ? S_OK : E_FAIL;
    if (FileTree* pTree = m_owner.activeTree) {
        if (pTree->GetHandle() == 0) {
            pTree->SetInvalidInput();
            return E_FAIL;
        }
        pTree->ClearError();
        CutlaneLibrary()->treeAbort(pTree->GetHandle());
        return S_OK;
    }
    return S_FALSE;
}

int TaskFindDevices::Execute()
{
    m_pDevices->AddListener(this);
    // The listener goes again however the scan ends.
    struct ListenerScope
    {
        Devices* pDevices;
        CallbackObject* pListener;
        ~ListenerScope() { pDevices->RemoveListener(pListener); }
    } scope{m_pDevices, this};
    m_pDevices->Scan();
    return S_OK;
}

void TaskFindDevices::OnDeviceFound(const BYTE*)
{
    DeviceInfo device;
    // Reads the list's last record instead of the argument, so it relies on the list adding a
    // device before it notifies.
    if (m_pDevices->GetLastDevice(device))
        KorTrace(KORTRACE_ALL, "Found device '%s' FW:'%s'\n", device.displayName.GetString(),
                 device.revision.GetString());
}

HRESULT CutlaneTaskManager::AddTask(KOR::Task* pTask, int nWeight, LPCSTR lpszName, LPCSTR lpszDescription)
{
    // Null for other kinds of task, which are added without a listener.
    if (auto* pDiscTask = dynamic_cast<CutlaneTask*>(pTask)) {
        HRESULT hr = pDiscTask->AddListener(this);
        if (FAILED(hr))
            return TraceHResult(".\\CutlaneTaskManager", 52, hr);
    }
    return KOR::TaskManager::AddTask(pTask, nWeight, lpszName, lpszDescription);
}

}  // namespace Cutlane
