// A function that a client registers with the value handed back to it. The
// pair is set and taken whole under its own lock, so that a worker never
// calls one function with another's value.
#pragma once

#include <windows.h>

#include <mutex>

template <class Function>
class CDSLibCallback
{
public:
    struct Call
    {
        Function function = nullptr;
        LONG_PTR user = 0;
    };

    void Set(Function function, LONG_PTR user)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_call = {function, user};
    }

    Call Get()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_call;
    }

private:
    std::mutex m_lock;
    Call m_call;
};
