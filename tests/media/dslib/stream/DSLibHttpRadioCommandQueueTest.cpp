/*
 * Runs scripts of calls against the queue that holds the radio driver's pending commands, and
 * checks each answer. The queue has two slots for a run: taking or dropping a command does not
 * free its slot, and only Reset does.
 */
#include "DSLibHttpRadioCommandQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Queue = CDSLibHttpRadioCommandQueue;
using Queued = Queue::Queued;
const Queue::Command P = Queue::kPlay, R = Queue::kRecord, None = Queue::kNoCommand;

// One call on the queue: what an add answers, or which command a take gives.
struct Step
{
    enum { kAdd, kTake, kDrop, kReset } call;
    // For an add or a drop this is the argument, for a take the command that must come out. A
    // reset ignores it.
    Queue::Command command;
    // Compared for adds only; the other helpers fill in a value that nothing reads.
    Queued answer;
};

Step Add(Queue::Command command, Queued answer)
{
    return {Step::kAdd, command, answer};
}
Step Take(Queue::Command expected)
{
    return {Step::kTake, expected, Queued::kQueued};
}
Step Drop(Queue::Command command)
{
    return {Step::kDrop, command, Queued::kQueued};
}
Step Reset()
{
    return {Step::kReset, None, Queued::kQueued};
}

}  // namespace

TEST(HttpRadioCommandQueue, EachSlotServesOncePerRun)
{
    const Queued kQueued = Queued::kQueued, kAlready = Queued::kAlready, kFull = Queued::kFull;
    // In the overflow case two adds use both slots, so a third is refused although one command was
    // already taken. From then on even a command that still waits answers kFull instead of
    // kAlready, yet it can still be taken.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a command added twice waits once", {Add(P, kQueued), Add(P, kAlready), Take(P), Take(None)}},
        {"commands come out in the order they came", {Add(R, kQueued), Add(P, kQueued), Take(R), Take(P), Take(None)}},
        {"a slot that served stays used",
         {Add(P, kQueued), Take(P), Add(P, kQueued), Take(P), Add(P, kFull), Take(None)}},
        {"after an overflow every command is refused until the reset",
         {Add(P, kQueued), Add(R, kQueued), Take(P), Add(P, kFull), Add(R, kFull), Take(R), Take(None), Reset(),
          Add(R, kQueued), Add(P, kQueued), Take(R), Take(P)}},
        {"a dropped command has used its slot", {Add(P, kQueued), Drop(P), Take(None), Add(R, kQueued), Add(P, kFull)}},
        {"a drop leaves the other command", {Add(P, kQueued), Add(R, kQueued), Drop(R), Take(P), Take(None)}},
        {"a command that does not wait cannot be dropped", {Add(P, kQueued), Drop(R), Take(P), Take(None)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Queue queue;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.call) {
            case Step::kAdd:
                EXPECT_EQ(step.answer, queue.Add(step.command)) << "step " << i;
                break;
            case Step::kTake:
                EXPECT_EQ(step.command, queue.Take()) << "step " << i;
                break;
            case Step::kDrop:
                // Drop and Reset are not checked here; their effect shows in the adds and takes
                // that follow.
                queue.Drop(step.command);
                break;
            case Step::kReset:
                queue.Reset();
                break;
            }
        }
    }
}
