/*
 * Passes questions from asking threads to the thread that runs Serve, through a queue guarded by
 * one mutex. Ask queues a Question, calls the wake function and sleeps until the question is
 * marked answered. Serve takes questions from the front, shows them and stores the results, while
 * Close answers those still queued. Shared ownership keeps a Question alive for both sides.
 */
#include "DSGQuestionRelay.h"

#include <chrono>

namespace {

// How often a waiting thread looks at its abandon test.
constexpr std::chrono::milliseconds kCheckPeriod(50);

}  // namespace

struct CDSGQuestionRelay::Question
{
    CString text;
    UINT type = 0;
    bool answered = false;
    int answer = IDCANCEL;
};

CDSGQuestionRelay::CDSGQuestionRelay(std::function<bool()> wake) : m_wake(std::move(wake))
{
}

int CDSGQuestionRelay::Ask(LPCSTR text, UINT type, const std::function<bool()>& abandon)
{
    auto question = std::make_shared<Question>();
    question->text = text;
    question->type = type;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_bClosed)
            return IDCANCEL;
        m_pending.push_back(question);
    }
    auto withdraw = [&] {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (*it == question) {
                m_pending.erase(it);
                break;
            }
    };
    // The question is queued before the wake call, so a Serve that starts at once finds it.
    if (!m_wake || !m_wake()) {
        withdraw();
        return IDCANCEL;
    }
    std::unique_lock<std::mutex> hold(m_lock);
    while (!question->answered) {
        m_answered.wait_for(hold, kCheckPeriod);
        if (question->answered)
            break;
        // A question on screen is answered by the user; one still waiting
        // to be shown may be withdrawn.
        hold.unlock();
        const bool give_up = abandon && abandon();
        hold.lock();
        // Serve may have taken the question while the lock was released for abandon. The search
        // then finds nothing and the wait goes on until the answer is stored.
        if (give_up && !question->answered) {
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (*it == question) {
                    m_pending.erase(it);
                    return IDCANCEL;
                }
        }
    }
    return question->answer;
}

void CDSGQuestionRelay::Serve(const std::function<int(LPCSTR text, UINT type)>& show)
{
    for (;;) {
        std::shared_ptr<Question> question;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_pending.empty() || m_bClosed)
                return;
            question = m_pending.front();
            m_pending.pop_front();
        }
        // Shown without the lock, so other threads can queue questions or call Close while the
        // user decides.
        const int answer = show(question->text, question->type);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            question->answer = answer;
            question->answered = true;
        }
        m_answered.notify_all();
    }
}

void CDSGQuestionRelay::Close()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bClosed = true;
        for (auto& question : m_pending) {
            question->answer = IDCANCEL;
            question->answered = true;
        }
        m_pending.clear();
    }
    m_answered.notify_all();
}
