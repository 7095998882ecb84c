// Owners of Windows handles: each closes or destroys its handle when it goes
// and can be moved but not copied.
#pragma once

#include <afx.h>

template <typename Traits>
class KorUniqueHandle
{
public:
    using Handle = typename Traits::Handle;

    KorUniqueHandle() = default;
    explicit KorUniqueHandle(Handle h) : m_h(h) {}
    KorUniqueHandle(KorUniqueHandle&& other) noexcept : m_h(other.Release()) {}
    KorUniqueHandle& operator=(KorUniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    KorUniqueHandle(const KorUniqueHandle&) = delete;
    KorUniqueHandle& operator=(const KorUniqueHandle&) = delete;
    ~KorUniqueHandle() { Reset(); }

    Handle Get() const { return m_h; }
    explicit operator bool() const { return Traits::IsValid(m_h); }
    // Gives the handle up without closing it.
    Handle Release()
    {
        Handle h = m_h;
        m_h = Traits::Empty();
        return h;
    }
    // Closes the held handle and takes h.
    void Reset(Handle h = Traits::Empty())
    {
        if (Traits::IsValid(m_h))
            Traits::Close(m_h);
        m_h = h;
    }

private:
    Handle m_h = Traits::Empty();
};

// Kernel objects: events, mutexes, threads, processes, files, mappings.
struct KorKernelHandleTraits
{
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
using KorHandle = KorUniqueHandle<KorKernelHandleTraits>;

// Icons that were extracted, loaded without LR_SHARED or created.
struct KorIconTraits
{
    using Handle = HICON;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};
using KorIcon = KorUniqueHandle<KorIconTraits>;
