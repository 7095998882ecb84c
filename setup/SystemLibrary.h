// A system DLL loaded by its full path in the system folder, never from the
// search path (setup's own folder may hold anything), freed at the end.
#pragma once

#include <windows.h>

class SystemLibrary
{
public:
    explicit SystemLibrary(LPCSTR name);
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE Module() const { return m_module; }
    // The export as a function pointer of type T; null when missing.
    template <class T>
    T Proc(LPCSTR exportName) const
    {
        return m_module ? reinterpret_cast<T>(GetProcAddress(m_module, exportName)) : nullptr;
    }

private:
    HMODULE m_module = nullptr;
};
