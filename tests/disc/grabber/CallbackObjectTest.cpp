// The library's events reach one operation each, progress only when its
// ratio changes, and every listener whatever its receiver decided.
#include "CutlaneCallbackObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes each operation as a line of name and two numbers, so that one vector comparison checks
// the operation chosen, its arguments and the order. Operations with fewer arguments fill up with
// 0.
class Recorder : public Cutlane::CallbackObject
{
public:
    using CallbackObject::CallbackObject;

    void OnProgress(int64_t done, int64_t total) override { Log("progress", done, total); }
    void OnTransferProgress(int64_t done, int64_t total) override { Log("transfer", done, total); }
    void OnProgress32(uint32_t done, uint32_t total) override { Log("progress32", done, total); }
    void OnLibraryEvent5(int64_t a, int64_t b) override { Log("event5", a, b); }
    void OnLibraryEvent28(int64_t value) override { Log("event28", value, 0); }
    void OnRateReset() override { Log("rate reset", 0, 0); }
    void OnDeviceFound(const BYTE* record) override { Log("device", record[0], record[3]); }
    void OnUnknownEvent(int code, void* p1, void* p2) override
    {
        // The raw pointers are added as integers, so one number shows that both arrived: 3 and 4
        // give 7.
        Log("unknown", code, static_cast<int64_t>(reinterpret_cast<intptr_t>(p1) + reinterpret_cast<intptr_t>(p2)));
    }

    std::vector<std::string> calls;

private:
    void Log(const char* what, int64_t a, int64_t b)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

// The library passes pointers, the total before the done count, while the operations receive done
// first. The addresses are those of the parameters and hold only during the call.
void Send(Cutlane::CallbackObject& receiver, int code, int64_t total, int64_t done)
{
    Cutlane::LibraryCallback(code, &receiver, &total, &done);
}

// Event 13 carries 32-bit counts, so it needs variables of that width. Passing 64-bit ones would
// not reproduce what the library sends.
void Send32(Cutlane::CallbackObject& receiver, int code, uint32_t total, uint32_t done)
{
    Cutlane::LibraryCallback(code, &receiver, &total, &done);
}

TEST(CallbackObject, ProgressReachesItsOperationOnlyWhenTheRatioChanges)
{
    Recorder receiver;
    // The ratios of event 11 run 0.1, 0.1, 0.1, 0.3, so the first and the fourth call get through.
    // Comparing the counts instead of the ratio would let 20 of 200 pass too.
    Send(receiver, 11, 100, 10);
    Send(receiver, 11, 100, 10);
    Send(receiver, 11, 200, 20);  // the same ratio
    Send(receiver, 11, 100, 30);
    Send(receiver, 12, 100, 30);  // each event keeps its own ratio
    Send32(receiver, 13, 4, 1);
    Send32(receiver, 13, 8, 2);
    // 0 / 0 is not equal even to itself, so both calls are logged.
    Send(receiver, 11, 0, 0);  // not a number: always new
    Send(receiver, 11, 0, 0);
    // 5 / 0 is infinite and differs from the 0.3 kept for event 12, so it is logged. 7 / 0 is
    // infinite as well and therefore suppressed.
    Send(receiver, 12, 0, 5);  // total 0 reaches it when the ratio differs
    Send(receiver, 12, 0, 7);
    const std::vector<std::string> expected = {"progress 10 100", "progress 30 100", "transfer 30 100",
                                               "progress32 1 4",  "progress 0 0",    "progress 0 0",
                                               "transfer 5 0"};
    EXPECT_EQ(expected, receiver.calls);
}

TEST(CallbackObject, EveryEventIsForwardedEvenWhenItsReceiverSuppressedIt)
{
    Recorder manager;
    Recorder dialog;
    Recorder task(&manager);  // a forward target listens from the start
    ASSERT_EQ(S_OK, manager.AddListener(&dialog));
    // Brings all three receivers to the ratio 0.5. Clearing the logs afterwards does not clear the
    // ratios they remember.
    Send(task, 11, 100, 50);
    task.calls.clear();
    manager.calls.clear();
    dialog.calls.clear();

    Send(manager, 11, 100, 70);  // the manager and its listener move on
    // The task still remembers 0.5 and stays silent. The manager and the dialog moved to 0.7 one
    // line earlier, so for them 0.5 is a change. Stopping at the task would lose a report its
    // listeners need.
    Send(task, 11, 100, 50);     // the task suppresses it, its listeners do not
    EXPECT_TRUE(task.calls.empty());
    const std::vector<std::string> expected = {"progress 70 100", "progress 50 100"};
    EXPECT_EQ(expected, manager.calls);
    EXPECT_EQ(expected, dialog.calls);
}

TEST(CallbackObject, EventArgumentsAreDecodedPerCode)
{
    Recorder receiver;
    Recorder listener;
    ASSERT_EQ(S_OK, receiver.AddListener(&listener));
    // A negative value and 2 to the power of 40 would both come out wrong if the arguments were
    // read as unsigned or 32-bit numbers.
    int64_t values[2] = {-5, 1LL << 40};
    Cutlane::LibraryCallback(5, &receiver, &values[0], &values[1]);
    // Event 28 takes its value from the second pointer, so the -5 behind the first must not
    // appear.
    Cutlane::LibraryCallback(28, &receiver, &values[0], &values[1]);
    BYTE record[5] = {5, 1, 0, 3, 0};
    Cutlane::LibraryCallback(10, &receiver, record, nullptr);
    Cutlane::LibraryCallback(25, &receiver, nullptr, nullptr);
    // 3 and 4 are not valid addresses. An unknown code has to hand its pointers on without reading
    // through them.
    Cutlane::LibraryCallback(40, &receiver, reinterpret_cast<void*>(3), reinterpret_cast<void*>(4));
    Cutlane::LibraryCallback(11, nullptr, &values[0], &values[1]);  // no receiver: nothing happens
    const std::vector<std::string> expected = {"event5 -5 1099511627776", "event28 1099511627776 0", "device 5 3",
                                               "rate reset 0 0", "unknown 40 7"};
    EXPECT_EQ(expected, receiver.calls);
    EXPECT_EQ(expected, listener.calls);
}

TEST(CallbackObject, ListenersAreUniqueAndRemovingFromAnEmptyListSucceeds)
{
    Recorder receiver;
    Recorder listener;
    EXPECT_EQ(S_OK, receiver.RemoveListener(&listener));
    EXPECT_EQ(S_OK, receiver.AddListener(&listener));
    EXPECT_EQ(E_INVALIDARG, receiver.AddListener(&listener));
    Recorder other;
    // Removing a stranger fails once the list has an entry, whereas the same call on an empty list
    // above succeeds.
    EXPECT_EQ(E_INVALIDARG, receiver.RemoveListener(&other));
    EXPECT_EQ(S_OK, receiver.RemoveListener(&listener));
}

}  // namespace
