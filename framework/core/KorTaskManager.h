// Runs weighted tasks in order on one worker thread, turns their progress
// into an overall percentage and a remaining time, and reports the start
// and end of each task.
#pragma once

#include "KorHandle.h"
#include "KorTask.h"

#include <afxwin.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace KOR {

class TaskManager : public ReportingObject
{
public:
    // pOwner (may be null) is the parent of the manager's message boxes; the
    // name is also the worker thread's trace name.
    TaskManager(CWnd* pOwner, LPCSTR name);
    // A worker that still runs is cancelled and given a second to end, then
    // ended by force (exit code 42); the tasks are deleted after it is gone.
    virtual ~TaskManager();

    // The manager owns the task from here on. E_POINTER for null,
    // E_UNEXPECTED for a task added before.
    virtual HRESULT AddTask(Task* pTask, int nWeight, LPCSTR lpszName, LPCSTR lpszDescription);
    virtual int MessageBoxFromResource(UINT nID, UINT nType);
    // With an owner window the system's box over it, else the application's message box.
    virtual int MessageBox(LPCSTR lpszText, UINT nType);
    // Overall progress: the current task's percent, the overall percent and
    // the remaining time (100-ns units; INT64_MIN while unknown). Progress
    // dialogs override it.
    virtual void OnProgress(double current, double overall, LONGLONG* pRemaining);

    // E_FAIL unless there are tasks whose weights add up to exactly 100.
    // An earlier run is waited for first; while it still runs nothing starts.
    HRESULT Start();
    // Sets the cancel flag and asks the running task to stop: that task's
    // answer, or S_FALSE when none runs.
    HRESULT Cancel();
    // Waits for the worker while serving the calling thread's messages:
    // S_OK once it ended, S_FALSE after the time-out, E_ABORT when a WM_QUIT
    // arrived first (it is posted again), E_UNEXPECTED without a worker.
    HRESULT WaitForCompletion(DWORD dwMilliseconds);
    // Turns the current task's progress into the overall progress.
    HRESULT OnTaskProgress(double current, double second);

    bool IsCancelRequested() const { return m_bCancel; }
    Task* GetCurrentTask() const;
    FILETIME GetStartTime() const { return m_ftStart; }
    const CString& GetName() const { return m_strName; }
    int GetTaskCount() const { return static_cast<int>(m_tasks.size()); }
    Task* GetTask(int nIndex) const { return m_tasks[static_cast<size_t>(nIndex)]; }

    // The overall percent: the weights of the tasks before the current one,
    // plus its share of the task's progress (by its step when it has several).
    static double OverallPercent(int nWeightsBefore, int nWeight, int nStepCount, int nStepNumber, double current);
    // The time still needed after elapsed time at the overall percent.
    static LONGLONG RemainingTime(LONGLONG elapsed, double overall);

    // The COM apartment of the worker (COINIT_APARTMENTTHREADED unless set; -1 for none).
    int m_nComApartment = COINIT_APARTMENTTHREADED;

private:
    // Receives the current task's progress.
    void OnProgress(double current, double second) override;
    static unsigned __stdcall WorkerThread(void* pParam);
    unsigned RunTasks();
    void SetCurrentTask(Task* pTask);
    CString TaskNameOrDefault(const Task* pTask) const;

    FILETIME m_ftStart = {};
    std::vector<Task*> m_tasks;
    KorHandle m_hWorker;
    bool m_bStarting = false;
    mutable std::mutex m_lock;  // guards the current task and the progress floor
    Task* m_pCurrentTask = nullptr;
    double m_overallFloor = 0;
    std::atomic<bool> m_bCancel{false};
    CString m_strName;
    CWnd* m_pOwner;
};

}  // namespace KOR
