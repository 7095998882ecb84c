// A message-only window of the thread that makes it: a value posted to it
// from any thread reaches the handler on that thread, at its message loop.
#pragma once

#include <windows.h>

#include <functional>

class DSLibThreadWindow
{
public:
    explicit DSLibThreadWindow(std::function<void(WPARAM)> handler);
    // Destroys the window when run on the thread that made it.
    ~DSLibThreadWindow();
    DSLibThreadWindow(const DSLibThreadWindow&) = delete;
    DSLibThreadWindow& operator=(const DSLibThreadWindow&) = delete;

    // False when there is no window or its queue refuses the message.
    bool Post(WPARAM value) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void(WPARAM)> m_handler;
    HWND m_window = nullptr;
};
