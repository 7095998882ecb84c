#include "CutlaneTasks.h"

#include "KorTrace.h"

namespace Cutlane {

HRESULT CutlaneTask::Cancel()
{
    m_owner.cancelRequested = true;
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

HRESULT CutlaneTaskManager::AddTask(KOR::Task* pTask, int nWeight, LPCSTR lpszName, LPCSTR lpszDescription)
{
    if (auto* pDiscTask = dynamic_cast<CutlaneTask*>(pTask)) {
        HRESULT hr = pDiscTask->AddListener(this);
        if (FAILED(hr))
            return TraceHResult(".\\CutlaneTaskManager", 52, hr);
    }
    return KOR::TaskManager::AddTask(pTask, nWeight, lpszName, lpszDescription);
}

}  // namespace Cutlane
