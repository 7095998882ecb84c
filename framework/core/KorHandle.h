// Owners of Windows handles and C runtime files: each closes or frees what it
// holds when it goes and can be moved but not copied.
#pragma once

#include <afx.h>
#include <wininet.h>

#include <cstdio>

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

// Registry keys that were opened or created.
struct KorRegKeyTraits
{
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
using KorRegKey = KorUniqueHandle<KorRegKeyTraits>;

// WinINet sessions, connections and requests.
struct KorInternetHandleTraits
{
    using Handle = HINTERNET;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::InternetCloseHandle(h); }
};
using KorInternetHandle = KorUniqueHandle<KorInternetHandleTraits>;

// The screen's device context, from GetDC(nullptr).
struct KorScreenDcTraits
{
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::ReleaseDC(nullptr, h); }
};
using KorScreenDc = KorUniqueHandle<KorScreenDcTraits>;

// Device contexts that were created, such as memory device contexts.
struct KorCreatedDcTraits
{
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
using KorCreatedDc = KorUniqueHandle<KorCreatedDcTraits>;

// Bitmaps that were created; not selected into a device context when they go.
struct KorBitmapTraits
{
    using Handle = HBITMAP;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
using KorBitmap = KorUniqueHandle<KorBitmapTraits>;

// Wide texts that COM handed over in memory of CoTaskMemAlloc.
struct KorCoTaskStringTraits
{
    using Handle = LPWSTR;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::CoTaskMemFree(h); }
};
using KorCoTaskString = KorUniqueHandle<KorCoTaskStringTraits>;

// Global memory blocks, such as those of the clipboard and of drag and drop.
struct KorGlobalMemoryTraits
{
    using Handle = HGLOBAL;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::GlobalFree(h); }
};
using KorGlobalMemory = KorUniqueHandle<KorGlobalMemoryTraits>;

// Files of the C runtime.
struct KorStdFileTraits
{
    using Handle = FILE*;
    static Handle Empty() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { std::fclose(h); }
};
using KorStdFile = KorUniqueHandle<KorStdFileTraits>;
