// Owner of one Windows handle or C runtime file: it closes what it holds when
// it goes and can be moved but not copied. Close frees a held value; IsHeld
// tells held values from empty ones (null by default).
#pragma once

#include <windows.h>

#include <cstdio>

template <class H>
bool IsNonNullHandle(H h)
{
    return h != nullptr;
}

template <class H, auto Close, bool (*IsHeld)(H) = &IsNonNullHandle<H>>
class UniqueHandle
{
public:
    using Handle = H;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : m_h(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_h; }
    explicit operator bool() const { return IsHeld(m_h); }
    // Gives the handle up without closing it.
    Handle Release()
    {
        Handle h = m_h;
        m_h = nullptr;
        return h;
    }
    // Closes the held handle and takes h.
    void Reset(Handle h = nullptr)
    {
        if (IsHeld(m_h))
            Close(m_h);
        m_h = h;
    }

private:
    Handle m_h = nullptr;
};

// Kernel objects: events, mutexes, threads, processes, files, mappings. A
// failed CreateFile's INVALID_HANDLE_VALUE counts as empty.
inline bool IsOpenKernelHandle(HANDLE h)
{
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}
using UniqueKernelHandle = UniqueHandle<HANDLE, &::CloseHandle, &IsOpenKernelHandle>;

// Files of the C runtime.
using UniqueStdFile = UniqueHandle<FILE*, &std::fclose>;
