// Questions that worker threads put to the user: each is shown on the
// user-interface thread, and the asking thread waits for the answer. Once
// closed, every waiting and later question is answered IDCANCEL at once, so
// a dialog that goes away never leaves a worker hanging.
#pragma once

#include <afx.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CDSGQuestionRelay
{
public:
    // wake asks the user-interface thread to serve the queue (posts a
    // message); false when it cannot be reached.
    explicit CDSGQuestionRelay(std::function<bool()> wake);

    // From any thread but the user-interface one: waits for the answer;
    // IDCANCEL as soon as abandon (checked now and then) says so.
    int Ask(LPCSTR text, UINT type, const std::function<bool()>& abandon = {});
    // On the user-interface thread: shows every waiting question through show.
    void Serve(const std::function<int(LPCSTR text, UINT type)>& show);
    // Answers IDCANCEL to what waits and to what comes later.
    void Close();

private:
    struct Question;

    std::function<bool()> m_wake;
    std::mutex m_lock;
    std::condition_variable m_answered;
    std::deque<std::shared_ptr<Question>> m_pending;
    bool m_bClosed = false;
};
