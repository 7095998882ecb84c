/*
 * Start creates one worker thread that executes the tasks in list order, while the owning thread
 * may wait, cancel or destroy the manager. A task's progress arrives in the two-argument
 * OnProgress, passes through OnTaskProgress and leaves as overall values through the
 * three-argument overload. The lock guards the current task and the progress floor, and the cancel
 * flag and task states are atomic. The task list has no lock, so tasks must be added while no
 * worker runs.
 */
#include "KorTaskManager.h"

#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <algorithm>
#include <limits>
#include <objbase.h>
#include <process.h>

namespace KOR {

namespace {

const char kSource[] = ".\\KORTaskManager";

LONGLONG NowUtc()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32.
    return static_cast<LONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// The LPCSTR parameters turn CString arguments into plain pointers before they reach the variadic
// Format.
CString FormatResource(UINT nID, LPCSTR first, LPCSTR second = nullptr)
{
    CString text;
    text.Format(LoadModuleString(nID), first, second);
    return text;
}

bool WorkerRunning(const KorHandle& worker)
{
    // A zero time-out only polls: a thread handle is signalled once its thread has ended.
    return worker && WaitForSingleObject(worker.Get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

TaskManager::TaskManager(CWnd* pOwner, LPCSTR name) : m_strName(name), m_pOwner(pOwner)
{
}

TaskManager::~TaskManager()
{
    if (WorkerRunning(m_hWorker)) {
        Cancel();
        // Both a time-out (S_FALSE) and a WM_QUIT (E_ABORT) lead to the forced end.
        if (WaitForCompletion(1000) != S_OK && m_hWorker) {
            TerminateThread(m_hWorker.Get(), 42);
            // The tasks go only once the worker is really gone.
            WaitForSingleObject(m_hWorker.Get(), INFINITE);
        }
    }
    m_hWorker.Reset();
    for (Task* pTask : m_tasks)
        delete pTask;
}

HRESULT TaskManager::AddTask(Task* pTask, int nWeight, LPCSTR lpszName, LPCSTR lpszDescription)
{
    if (pTask == nullptr)
        return TraceHResult(kSource, 120, E_POINTER);
    // A task listed twice would be deleted twice by the destructor. A rejected call changes
    // nothing and leaves ownership with the caller.
    if (std::find(m_tasks.begin(), m_tasks.end(), pTask) != m_tasks.end())
        return TraceHResult(kSource, 130, E_UNEXPECTED);
    pTask->AddObserver(this);
    pTask->m_pManager = this;
    pTask->m_nWeight = nWeight;
    pTask->m_strName = lpszName;
    pTask->m_strDescription = lpszDescription;
    pTask->m_nState = TaskQueued;
    m_tasks.push_back(pTask);
    return S_OK;
}

HRESULT TaskManager::Start()
{
    int sum = 0;
    for (const Task* pTask : m_tasks)
        sum += pTask->m_nWeight;
    // Weights 30 and 70 pass, 30 and 60 do not. The exact sum lets the overall percent end at 100.
    if (m_tasks.empty() || sum != 100)
        return TraceHResult(kSource, 160, E_FAIL);
    // A Start from a message served while an earlier Start waits would race it.
    if (m_bStarting)
        return TraceHResult(kSource, 165, E_UNEXPECTED);

    // The handle outlives its thread until a wait resets it, so after a finished run this returns
    // at once.
    if (m_hWorker) {
        m_bStarting = true;
        HRESULT hr = WaitForCompletion(INFINITE);
        m_bStarting = false;
        if (hr != S_OK)
            return TraceHResult(kSource, 170, E_UNEXPECTED);
    }

    for (Task* pTask : m_tasks)
        pTask->m_nState = TaskQueued;
    m_bCancel = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A failed or cancelled run leaves its last task here; only a complete run clears it.
        m_pCurrentTask = nullptr;
        m_overallFloor = 0;
    }
    // Set before the thread exists, because the worker reads it without the lock.
    GetSystemTimeAsFileTime(&m_ftStart);

    uintptr_t handle = _beginthreadex(nullptr, 0, WorkerThread, this, 0, nullptr);
    if (handle == 0)
        return TraceHResult(kSource, 177, E_UNEXPECTED);
    m_hWorker.Reset(reinterpret_cast<HANDLE>(handle));
    return S_OK;
}

HRESULT TaskManager::Cancel()
{
    // Set before the task is asked, so RunTasks stops after the current Execute even if the task
    // ignores its Cancel.
    m_bCancel = true;
    // Tasks are deleted only by the destructor on this thread, so the task
    // stays valid while it is asked.
    Task* pTask = GetCurrentTask();
    if (pTask != nullptr && pTask->GetState() == TaskRunning)
        return pTask->Cancel();
    return S_FALSE;
}

HRESULT TaskManager::WaitForCompletion(DWORD dwMilliseconds)
{
    if (!m_hWorker)
        return TraceHResult(kSource, 287, E_UNEXPECTED);
    for (;;) {
        HANDLE hWorker = m_hWorker.Get();
        // MWMO_INPUTAVAILABLE also wakes for messages that were seen earlier but are still queued;
        // without it the wait could sleep on them.
        DWORD result = MsgWaitForMultipleObjectsEx(1, &hWorker, dwMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0) {
            m_hWorker.Reset();
            return S_OK;
        }
        if (result == WAIT_OBJECT_0 + 1) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // The quit belongs to the thread's message loop; the
                    // worker has not ended, so this is no success.
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    if (WorkerRunning(m_hWorker))
                        return TraceHResult(kSource, 318, E_ABORT);
                    m_hWorker.Reset();
                    return S_OK;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // A message served here may have waited for the worker itself.
            if (!m_hWorker)
                return S_OK;
            continue;
        }
        if (result == WAIT_TIMEOUT) {
            KorTrace(KORTRACE_STARTUP, "TaskManager::WaitForCompletion(): Timeout in TaskManager '%s'\n",
                     static_cast<LPCSTR>(m_strName));
            return S_FALSE;
        }
        return TraceHResult(kSource, 327, E_UNEXPECTED);
    }
}

double TaskManager::OverallPercent(int nWeightsBefore, int nWeight, int nStepCount, int nStepNumber, double current)
{
    // With 30 before, weight 40 and current 50, a single step gives 30 + 20 = 50. Step 1 of 4 at
    // 100 gives 30 + 0.25 * 0.4 * 100 = 40, and step 2 at 0 gives 30 again, which the floor in
    // OnTaskProgress holds at 40.
    double share = nStepCount > 1 ? (static_cast<double>(nStepNumber) / nStepCount) *
                                        (static_cast<double>(nWeight) / 100) * current
                                  : nWeight * current / 100;
    return nWeightsBefore + share;
}

LONGLONG TaskManager::RemainingTime(LONGLONG elapsed, double overall)
{
    if (overall == 0)
        return std::numeric_limits<LONGLONG>::min();
    // 20 seconds at 25 percent give 20 * (4 - 1) = 60 seconds; at 100 percent nothing remains.
    return static_cast<LONGLONG>(static_cast<double>(elapsed) * (100 / overall - 1));
}

void TaskManager::OnProgress(double current, double second)
{
    OnTaskProgress(current, second);
}

HRESULT TaskManager::OnTaskProgress(double current, double second)
{
    double overall = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pCurrentTask == nullptr)
            return TraceHResult(kSource, 339, E_POINTER);
        int before = 0;
        auto it = m_tasks.begin();
        for (; it != m_tasks.end() && *it != m_pCurrentTask; ++it)
            before += (*it)->m_nWeight;
        int weight = m_pCurrentTask->m_nWeight;
        if (it == m_tasks.end() || weight < 0 || weight > 100)
            return TraceHResult(kSource, 359, E_UNEXPECTED);
        overall = OverallPercent(before, weight, m_pCurrentTask->m_nStepCount, m_pCurrentTask->m_nStepNumber, current);
        // A task with several steps would otherwise drop back at each new step.
        overall = std::max(overall, m_overallFloor);
        m_overallFloor = overall;
    }
    LONGLONG start = static_cast<LONGLONG>(m_ftStart.dwHighDateTime) << 32 | m_ftStart.dwLowDateTime;
    LONGLONG remaining = RemainingTime(NowUtc() - start, overall);
    // Called after the lock is released, so an override may call GetCurrentTask without a
    // deadlock. The task's second value becomes the current percent here; its first only feeds the
    // overall one.
    OnProgress(second, overall, &remaining);
    return S_OK;
}

void TaskManager::OnProgress(double, double, LONGLONG*)
{
}

Task* TaskManager::GetCurrentTask() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pCurrentTask;
}

void TaskManager::SetCurrentTask(Task* pTask)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pCurrentTask = pTask;
}

CString TaskManager::TaskNameOrDefault(const Task* pTask) const
{
    return pTask->m_strName.IsEmpty() ? LoadModuleString(30233) : pTask->m_strName;
}

unsigned __stdcall TaskManager::WorkerThread(void* pParam)
{
    auto* pManager = static_cast<TaskManager*>(pParam);
    bool comInitialised = false;
    // Only a successful initialisation is balanced below.
    if (pManager->m_nComApartment != -1)
        comInitialised = SUCCEEDED(CoInitializeEx(nullptr, static_cast<DWORD>(pManager->m_nComApartment)));
    KorSetThreadName(pManager->m_strName);
    unsigned exitCode = pManager->RunTasks();
    if (comInitialised)
        CoUninitialize();
    return exitCode;
}

// The result is the thread's exit code: 0 after a complete run, else the 1-based number of the
// task that failed or was cancelled.
unsigned TaskManager::RunTasks()
{
    unsigned n = 1;
    for (Task* pTask : m_tasks) {
        SetCurrentTask(pTask);
        pTask->m_nState = TaskRunning;
        if (!pTask->m_strName.IsEmpty())
            AddReport(FormatResource(30228, pTask->m_strName, pTask->m_strDescription), ReportInformation);

        int state = pTask->Execute();
        pTask->m_nState = state;

        // Failed HRESULTs are negative, while the TaskState values, TaskCancelled included, are
        // not.
        if (state < 0) {
            AddReport(FormatResource(30232, TaskNameOrDefault(pTask)), ReportError);
            OnFailed(static_cast<int>(n), state);
            return n;
        }
        // The flag counts even if the task itself answered completed; it is then reported as
        // cancelled and no later task starts.
        if (state == TaskCancelled || m_bCancel) {
            AddReport(FormatResource(30249, TaskNameOrDefault(pTask)), ReportError);
            OnCancelled(static_cast<int>(n));
            return n;
        }
        if (!pTask->m_strName.IsEmpty()) {
            if (state == TaskCompletedWithErrors)
                AddReport(FormatResource(30230, pTask->m_strName), ReportCompletedWithErrors);
            else
                AddReport(FormatResource(30229, pTask->m_strName), ReportCompleted);
        }
        // Brings a single-step task to its full weight, for example 30 after a first task of
        // weight 30, and sets the current percent back to 0.
        pTask->BroadcastProgress(100, 0);
        ++n;
    }
    LONGLONG remaining = 0;
    OnProgress(100, 100, &remaining);
    OnCompleted();
    // Cleared last, so OnProgress and OnCompleted can still ask for the final task.
    SetCurrentTask(nullptr);
    return 0;
}

int TaskManager::MessageBoxFromResource(UINT nID, UINT nType)
{
    return MessageBox(LoadModuleString(nID), nType);
}

int TaskManager::MessageBox(LPCSTR lpszText, UINT nType)
{
    if (m_pOwner != nullptr)
        return ::MessageBoxA(m_pOwner->GetSafeHwnd(), lpszText, AfxGetAppName(), nType);
    return AfxMessageBox(lpszText, nType);
}

}  // namespace KOR
