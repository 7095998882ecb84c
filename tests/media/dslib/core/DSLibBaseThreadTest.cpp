/*
 * Checks how CDSLibBaseThread starts, ends and restarts its worker, and which COM apartment the
 * worker gets. TestWorker overrides the hooks and counts their calls; its body reports that it
 * runs and then waits for Release, so a test can look at a worker that is certainly alive. The
 * usual order is StartThread, WaitForRuns, Release, JoinThread.
 */
#include "DSLibBaseThread.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A worker whose body waits until it is released, recording what ran.
class TestWorker : public CDSLibBaseThread
{
public:
    // A negative startResult makes the start hook fail, and resumeFails keeps the new thread from
    // being resumed.
    explicit TestWorker(HRESULT startResult = 1, bool resumeFails = false)
        : m_startResult(startResult), m_resumeFails(resumeFails)
    {
    }
    // The body waits on this class's mutex and condition, so the thread has to end before they are
    // destroyed. Without the release first, the join would wait for a body that never returns.
    ~TestWorker() override
    {
        Release();
        JoinThread();
    }

    HRESULT Run() override
    {
        // The worker's own apartment: a multithreaded initialisation fails
        // in an apartment-threaded worker.
        const HRESULT probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // S_FALSE is a success too and needs its own CoUninitialize; RPC_E_CHANGED_MODE added
        // nothing to balance.
        if (SUCCEEDED(probe))
            CoUninitialize();
        workerProbe = probe;
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counted under the mutex, so WaitForRuns cannot miss the change between its check and its
        // wait.
        ++runs;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_release; });
        return 7;
    }
    HRESULT OnThreadEnd(HRESULT result) override
    {
        endResult = result;
        ++ends;
        return CDSLibBaseThread::OnThreadEnd(result);
    }
    HRESULT OnThreadStart() override
    {
        ++starts;
        return m_startResult;
    }
    HRESULT Resume() override { return m_resumeFails ? E_FAIL : CDSLibBaseThread::Resume(); }

    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Never set back, so a later run of the same worker passes its wait at once.
        m_release = true;
        m_changed.notify_all();
    }
    // Whether the body ran that often within five seconds.
    bool WaitForRuns(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return runs >= count; });
    }

    // Atomic because the worker writes them while the test reads them without the mutex.
    std::atomic<int> starts{0}, runs{0}, ends{0};
    std::atomic<HRESULT> endResult{0}, workerProbe{0};

private:
    HRESULT m_startResult;
    bool m_resumeFails;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_release = false;
};

// The threads of this process.
int ThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    // The snapshot lists the threads of the whole system, hence the comparison with this process.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    CloseHandle(snapshot);
    return count;
}

HRESULT NoCallback(void*, LONG_PTR)
{
    return S_OK;
}

}  // namespace

TEST(DSLibBaseThread, StartsOneWorkerAtATimeAndRestartsAFinishedOne)
{
    TestWorker worker;
    EXPECT_EQ(E_FAIL, worker.Resume()) << "no thread yet";
    ASSERT_EQ(1, worker.StartThread());
    ASSERT_TRUE(worker.WaitForRuns(1));
    EXPECT_EQ(1, worker.IsThreadRunning());
    EXPECT_EQ(0, worker.StartThread()) << "one runs already";
    worker.Release();
    // Polls instead of joining, because the restart below has to work without a JoinThread before
    // it.
    while (worker.IsThreadRunning())
        Sleep(1);
    EXPECT_EQ(1, worker.runs);
    EXPECT_EQ(1, worker.ends);
    // The value that Run returned reaches the end hook.
    EXPECT_EQ(7, worker.endResult);

    ASSERT_EQ(1, worker.StartThread()) << "a finished worker starts again";
    ASSERT_TRUE(worker.WaitForRuns(2));
    // No second Release is needed, as the first one still holds.
    worker.JoinThread();
    EXPECT_EQ(2, worker.ends);
    EXPECT_EQ(0, worker.IsThreadRunning());
}

TEST(DSLibBaseThread, ANegativeStartHookSkipsTheBody)
{
    TestWorker worker(E_FAIL);
    // The thread itself does start, so StartThread reports 1; the failed hook then skips both Run
    // and OnThreadEnd.
    ASSERT_EQ(1, worker.StartThread());
    worker.JoinThread();
    EXPECT_EQ(1, worker.starts);
    EXPECT_EQ(0, worker.runs);
    EXPECT_EQ(0, worker.ends);
    EXPECT_EQ(0, worker.IsThreadRunning());
}

TEST(DSLibBaseThread, AFailedResumeLeavesNoThreadBehind)
{
    auto worker = std::make_unique<TestWorker>(1, true);
    const int threadsBefore = ThreadCount();
    EXPECT_EQ(0, worker->StartThread());
    EXPECT_EQ(0, worker->IsThreadRunning());
    EXPECT_EQ(threadsBefore, ThreadCount()) << "a suspended thread was left holding the object";
    worker.reset();  // must neither hang nor leave a thread that could run the deleted object
    Sleep(50);
}

TEST(DSLibBaseThread, TheWorkerTakesTheStartersApartmentAndLeavesTheStarterAsItWas)
{
    struct Case
    {
        // -1 stands for a starter that has not initialised COM; its worker becomes
        // apartment-threaded.
        int starterModel;
        int workerModel;
    } cases[] = {{-1, COINIT_APARTMENTTHREADED},
                 {COINIT_APARTMENTTHREADED, COINIT_APARTMENTTHREADED},
                 {COINIT_MULTITHREADED, COINIT_MULTITHREADED}};
    // An apartment belongs to a thread, so a new starter thread for each case keeps one case's COM
    // state out of the next.
    for (const Case& c : cases)
        std::thread([&c] {
            if (c.starterModel != -1)
                CoInitializeEx(nullptr, static_cast<DWORD>(c.starterModel));
            TestWorker worker;
            ASSERT_EQ(1, worker.StartThread());
            ASSERT_TRUE(worker.WaitForRuns(1));
            EXPECT_EQ(c.workerModel, worker.GetComModel()) << c.starterModel;
            worker.Release();
            worker.JoinThread();
            // The probe asks for the multithreaded model: an apartment-threaded worker refuses the
            // change, and a multithreaded one answers S_FALSE because it is initialised already.
            EXPECT_EQ(c.workerModel == COINIT_APARTMENTTHREADED ? RPC_E_CHANGED_MODE : S_FALSE, worker.workerProbe)
                << c.starterModel;
            if (c.starterModel == -1) {
                // S_OK means a first initialisation on this thread; S_FALSE or RPC_E_CHANGED_MODE
                // would show that StartThread left COM initialised here.
                EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED))
                    << "the starter's COM state must be as before";
                CoUninitialize();
            } else {
                CoUninitialize();
            }
        }).join();
}

TEST(DSLibBaseThread, ModelSetByTheOwnerIsKept)
{
    TestWorker worker;
    worker.SetComModel(COINIT_MULTITHREADED);
    ASSERT_EQ(1, worker.StartThread());
    ASSERT_TRUE(worker.WaitForRuns(1));
    worker.Release();
    worker.JoinThread();
    EXPECT_EQ(COINIT_MULTITHREADED, worker.GetComModel());
    // The probe confirms that the worker really entered the multithreaded apartment, beyond the
    // stored model.
    EXPECT_EQ(S_FALSE, worker.workerProbe);
}

TEST(DSLibBaseThread, CallbackAndWait)
{
    TestWorker worker;
    EXPECT_EQ(E_POINTER, worker.SetThreadCallback(nullptr, 5));
    EXPECT_EQ(S_OK, worker.SetThreadCallback(&NoCallback, 5));
    // No thread was started, so there is nothing to wait for even with INFINITE, and the callback
    // stays uncalled.
    EXPECT_EQ(S_FALSE, worker.WaitThread(INFINITE)) << "returns at once";
}
