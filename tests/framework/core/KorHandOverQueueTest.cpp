// The queue through which later starts hand their arguments to the running
// instance: each object here stands for another process's view of it.
#include "KorHandOverQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kQueueName[] = "kor_hand_over_queue_test";

std::vector<std::string> TakeAll(CKorHandOverQueue& queue)
{
    std::vector<std::string> taken;
    CString argument;
    while (queue.Pop(argument))
        taken.emplace_back(argument);
    return taken;
}

TEST(KorHandOverQueue, ArgumentsComeOutInTheOrderOtherStartsPutThemIn)
{
    CKorHandOverQueue running(kQueueName);
    ASSERT_TRUE(running.IsOpen());
    {
        CKorHandOverQueue second(kQueueName);
        CKorHandOverQueue third(kQueueName);
        EXPECT_TRUE(second.Push("C:\\Music\\station.pls"));
        EXPECT_TRUE(third.Push("close"));
        EXPECT_TRUE(second.Push(""));
        EXPECT_TRUE(third.Push(CString(std::string(300, 'x').c_str())));
    }
    // What the starts queued stays while the running instance holds the queue.
    const std::vector<std::string> expected = {"C:\\Music\\station.pls", "close", "", std::string(259, 'x')};
    EXPECT_EQ(expected, TakeAll(running));
}

TEST(KorHandOverQueue, AFullQueueRefusesAndKeepsWhatItHolds)
{
    CKorHandOverQueue running(kQueueName);
    CKorHandOverQueue later(kQueueName);
    // Round the ring more than once, so that the slots are reused.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> pushed;
        for (int i = 0; i < CKorHandOverQueue::kCapacity; ++i) {
            pushed.push_back("round " + std::to_string(round) + " start " + std::to_string(i));
            ASSERT_TRUE(later.Push(pushed.back().c_str()));
        }
        EXPECT_FALSE(later.Push("one too many"));
        EXPECT_EQ(pushed, TakeAll(running));
    }
    EXPECT_TRUE(later.Push("room again"));
    EXPECT_EQ(std::vector<std::string>{"room again"}, TakeAll(running));
}

TEST(KorHandOverQueue, StartsAtTheSameMomentNeitherLoseNorRepeatAnArgument)
{
    CKorHandOverQueue running(kQueueName);
    const int kStarts = 4;
    const int kEach = 100;
    std::atomic<int> finished{0};
    std::vector<std::thread> starts;
    for (int start = 0; start < kStarts; ++start) {
        starts.emplace_back([start, &finished] {
            CKorHandOverQueue own(kQueueName);
            for (int i = 0; i < kEach; ++i) {
                const CString argument(("start " + std::to_string(start) + " argument " + std::to_string(i)).c_str());
                // A full queue refuses: the start tries again once the running instance took some.
                while (!own.Push(argument))
                    Sleep(0);
            }
            ++finished;
        });
    }
    std::vector<std::string> taken;
    CString argument;
    for (;;) {
        const bool allFinished = finished == kStarts;
        if (running.Pop(argument))
            taken.emplace_back(argument);
        else if (allFinished)
            break;
    }
    for (std::thread& start : starts)
        start.join();
    EXPECT_EQ(static_cast<size_t>(kStarts * kEach), taken.size());
    EXPECT_EQ(taken.size(), std::set<std::string>(taken.begin(), taken.end()).size());
}

}  // namespace
