// A unit of long work with a weight, run in order with others on the worker
// thread of a KOR::TaskManager.
#pragma once

#include "KorReportingObject.h"

#include <atomic>

namespace KOR {

class TaskManager;

// Task states; Execute answers one of them, or a failed HRESULT.
enum TaskState : int {
    TaskCompleted = 0,
    TaskCompletedWithErrors = 1,
    TaskRunning = 0x41301,
    TaskQueued = 0x41303,
    TaskCancelled = 0x41306,
};

class Task : public ReportingObject
{
public:
    Task() = default;
    virtual ~Task() = default;

    // The work, on the manager's worker thread; answers the task's end state.
    virtual int Execute() = 0;
    // Asks a running task to stop (from another thread); S_OK here.
    virtual HRESULT Cancel();
    // The manager's message boxes; IDCANCEL without a manager.
    virtual int MessageBoxFromResource(UINT nID, UINT nType);
    virtual int MessageBox(LPCSTR lpszText, UINT nType);

    // The manager's cancel flag; true without a manager. Tasks ask between units of work.
    bool IsCancelRequested() const;

    TaskManager* GetManager() const { return m_pManager; }
    int GetWeight() const { return m_nWeight; }
    const CString& GetName() const { return m_strName; }
    const CString& GetDescription() const { return m_strDescription; }
    int GetState() const { return m_nState; }
    // A task that works through several items reports which one it is at (1-based).
    void SetStepCount(int nCount) { m_nStepCount = nCount; }
    void SetStepNumber(int nNumber) { m_nStepNumber = nNumber; }
    int GetStepCount() const { return m_nStepCount; }
    int GetStepNumber() const { return m_nStepNumber; }

private:
    friend class TaskManager;

    TaskManager* m_pManager = nullptr;
    int m_nWeight = 0;
    std::atomic<int> m_nStepCount{1};
    std::atomic<int> m_nStepNumber{1};
    CString m_strName;
    CString m_strDescription;
    std::atomic<int> m_nState{TaskQueued};
};

}  // namespace KOR
