// Questions of worker threads answered on the asking side's user-interface
// thread, and never left waiting once the dialog is gone.
#include "DSGQuestionRelay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

TEST(QuestionRelay, AWorkersQuestionIsShownOnTheServingThread)
{
    std::atomic<int> wakes{0};
    // Ask calls this to wake the serving side, and true means the wake got through. The counter is
    // atomic because the worker raises it while this thread reads it.
    CDSGQuestionRelay relay([&] {
        ++wakes;
        return true;
    });
    // Ask blocks until it is answered, so it needs a real thread; a deferred task would run it
    // here inside get() and never reach Serve.
    auto answer = std::async(std::launch::async, [&] { return relay.Ask("Proceed?", MB_OKCANCEL); });
    while (wakes == 0)
        Sleep(5);
    DWORD shownOn = 0;
    std::string shownText;
    relay.Serve([&](LPCSTR text, UINT type) {
        shownOn = GetCurrentThreadId();
        shownText = text;
        // IDCANCEL comes back only if the type passed to Ask arrives unchanged.
        return type == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(IDCANCEL, answer.get());
    EXPECT_EQ(GetCurrentThreadId(), shownOn);
    EXPECT_EQ("Proceed?", shownText);
}

TEST(QuestionRelay, NothingWaitsForADialogThatIsGoneOrUnreachable)
{
    struct Case
    {
        const char* what;
        bool reachable;
        bool closeWhileWaiting;
        bool abandon;
    };
    // Each case ends in IDCANCEL by another way: Close during the wait, a wake that returns false,
    // and an abandon callback that returns true.
    const Case cases[] = {
        {"closed while waiting", true, true, false},
        {"cannot be reached", false, false, false},
        {"abandoned before shown", true, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::atomic<bool> asked{false};
        CDSGQuestionRelay relay([&] {
            asked = true;
            return test.reachable;
        });
        auto answer = std::async(std::launch::async,
                                 [&] { return relay.Ask("Proceed?", MB_OK, [&] { return test.abandon; }); });
        while (!asked)
            Sleep(5);
        if (test.closeWhileWaiting)
            relay.Close();
        // Serve has not been called yet, so the answer must come from the relay itself within five
        // seconds.
        ASSERT_EQ(std::future_status::ready, answer.wait_for(std::chrono::seconds(5)));
        EXPECT_EQ(IDCANCEL, answer.get());
        bool shown = false;
        // A question that has already ended must not be shown by a later Serve.
        relay.Serve([&](LPCSTR, UINT) {
            shown = true;
            return IDOK;
        });
        EXPECT_FALSE(shown);
    }
    CDSGQuestionRelay closed([] { return true; });
    closed.Close();
    // After Close the question is cancelled at once, although the wake would succeed; that is why
    // it can be asked on this thread.
    EXPECT_EQ(IDCANCEL, closed.Ask("Later?", MB_OK));
}
