/*
 * Exercises the MFC synchronisation objects alone and through CSingleLock and CMultiLock. Zero
 * time-outs probe a state without waiting, and short ones show that a wait is refused. Mutex
 * ownership belongs to a thread, so those checks run on a second thread through a helper that
 * waits for its answer. Long time-outs only bound a failing test and are not reached when the
 * signals arrive.
 */
#include <afxmt.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <iterator>
#include <thread>

namespace {

// Runs f on another thread and answers its result.
template <typename F>
auto OnOtherThread(F f)
{
    // get() blocks until f has finished, so a lambda may capture the caller's locals by reference.
    return std::async(std::launch::async, f).get();
}

}  // namespace

TEST(CEvent, AutoResetReleasesOneWaitPerSetEvent)
{
    CEvent event;
    CSingleLock lock(&event);
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_FALSE(lock.IsLocked());

    event.SetEvent();
    // An auto-reset event returns to unsignalled when a wait succeeds; Unlock does not signal it
    // again, so the next Lock fails.
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.Lock(0)) << "the first wait must have reset the event";
}

TEST(CEvent, ManualResetStaysSignalledUntilReset)
{
    CEvent event(FALSE, TRUE);
    event.SetEvent();
    EXPECT_TRUE(event.Lock(0));
    EXPECT_TRUE(event.Lock(0));
    event.ResetEvent();
    EXPECT_FALSE(event.Lock(0));

    CEvent initiallySet(TRUE, TRUE);
    EXPECT_TRUE(initiallySet.Lock(0));
}

TEST(CSingleLock, LockTimesOutAfterTheGivenTime)
{
    const DWORD kTimeoutMs = 500;
    CEvent event;
    CSingleLock lock(&event);
    DWORD start = GetTickCount();
    EXPECT_FALSE(lock.Lock(kTimeoutMs));
    // Unsigned subtraction stays right even if the tick count wraps between the two readings.
    DWORD elapsed = GetTickCount() - start;
    // The margin allows for the coarse steps of GetTickCount.
    EXPECT_GE(elapsed, kTimeoutMs - 50);
    // Four times the time-out, for a loaded machine.
    EXPECT_LT(elapsed, 4 * kTimeoutMs);
    EXPECT_FALSE(lock.IsLocked());
}

TEST(CEvent, SignalFromAnotherThreadWakesTheWaiter)
{
    CEvent request;
    CEvent reply;
    std::atomic<bool> replied{false};
    std::thread worker([&] {
        CSingleLock lock(&request);
        if (lock.Lock(5000)) {
            // Set before the reply is signalled, so the main thread sees it once its wait returns.
            replied = true;
            reply.SetEvent();
        }
    });
    // Gives the worker time to reach its wait; replied must still be false, as nothing has been
    // signalled.
    Sleep(50);
    EXPECT_FALSE(replied);
    request.SetEvent();
    CSingleLock wait(&reply);
    EXPECT_TRUE(wait.Lock(5000));
    EXPECT_TRUE(replied);
    worker.join();
}

TEST(CMutex, SingleLockReleasesOnDestruction)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // Has to run on another thread, because a Windows mutex lets its owner lock it again.
        EXPECT_FALSE(OnOtherThread([&] { return CSingleLock(&mutex).Lock(50); }));
    }
    EXPECT_TRUE(OnOtherThread([&] {
        CSingleLock lock(&mutex);
        return lock.Lock(1000);
    }));
}

TEST(CMutex, InitiallyOwnedMutexBlocksOtherThreads)
{
    CMutex mutex(TRUE);
    EXPECT_FALSE(OnOtherThread([&] { return mutex.Lock(50); }));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(OnOtherThread([&] {
        BOOL ok = mutex.Lock(1000);
        // The thread must give the mutex back itself, since only the owner can release it.
        mutex.Unlock();
        return ok;
    }));
}

TEST(CMutex, NamedMutexReportsThatItExistsAlready)
{
    CString name;
    // The process id keeps test runs at the same time from sharing the mutex.
    name.Format("BravikSyncTest-%lu", GetCurrentProcessId());
    CMutex first(FALSE, name);
    // GetLastError is read straight after construction, before another call can change it.
    EXPECT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    CMutex second(FALSE, name);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());

    CSingleLock lock(&first, TRUE);
    EXPECT_FALSE(OnOtherThread([&] { return second.Lock(50); })) << "both objects must be the same mutex";
}

TEST(CSemaphore, CountsItsReleases)
{
    // Starts at 2 with a maximum of 3. Two locks bring it to 0, and Unlock(2) to 2 with 0 as the
    // previous count. The lock object takes one and returns it, the next Unlock reaches 3, and the
    // last is refused.
    CSemaphore semaphore(2, 3);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));

    CSingleLock lock(&semaphore);
    LONG previous = -1;
    EXPECT_TRUE(semaphore.Unlock(2, &previous));
    EXPECT_EQ(0, previous);
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_TRUE(semaphore.Unlock());
    EXPECT_FALSE(semaphore.Unlock()) << "the maximum count is 3";
}

TEST(CCriticalSection, SingleLockSerialisesThreads)
{
    CCriticalSection section;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CSingleLock lock(&section, TRUE);
            int value = counter;
            // Yielding between the read and the write invites lost updates; without the lock the
            // total could fall short of 60000.
            if (i % 1000 == 0)
                Sleep(0);
            counter = value + 1;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(60000, counter);
    EXPECT_TRUE(TryEnterCriticalSection(section));
    LeaveCriticalSection(section);
}

TEST(CMultiLock, WaitsForAnyOrAllObjects)
{
    // Manual-reset events stay signalled after a successful wait, so second still counts in the
    // later wait for both.
    CEvent first(FALSE, TRUE);
    CEvent second(FALSE, TRUE);
    CSyncObject* objects[] = {&first, &second};
    CMultiLock lock(objects, std::size(objects));

    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), lock.Lock(50, FALSE));
    second.SetEvent();
    EXPECT_EQ(WAIT_OBJECT_0 + 1, lock.Lock(1000, FALSE));
    EXPECT_FALSE(lock.IsLocked(0));
    EXPECT_TRUE(lock.IsLocked(1));

    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), lock.Lock(50, TRUE));
    std::thread setter([&] {
        Sleep(50);
        first.SetEvent();
    });
    // A successful wait for all returns WAIT_OBJECT_0 or WAIT_OBJECT_0 + 1 here, so the bound
    // rules out WAIT_TIMEOUT.
    EXPECT_LT(lock.Lock(5000, TRUE), WAIT_OBJECT_0 + 2);
    EXPECT_TRUE(lock.IsLocked(0));
    EXPECT_TRUE(lock.IsLocked(1));
    setter.join();
}
