// Answers the message boxes that the code under test shows on this process's
// windows, from a thread of its own, and keeps their texts.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxWatcher
{
public:
    // answer: the button id pressed in every box (IDOK, IDYES, IDNO ...).
    explicit MessageBoxWatcher(int answer = IDOK);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<std::string> Texts() const;

private:
    void Watch();

    int m_answer;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<HWND> m_answered;
    std::thread m_thread;
};
