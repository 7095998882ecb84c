// A byte block that ends where an inaccessible page begins: reading one byte
// past it crashes the test.
#pragma once

#include <windows.h>

#include <cstring>

class GuardedBlock
{
public:
    GuardedBlock(const void* bytes, size_t size)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        m_pageSize = info.dwPageSize;
        m_base = static_cast<BYTE*>(VirtualAlloc(nullptr, 2 * m_pageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(m_base + m_pageSize, m_pageSize, PAGE_NOACCESS, &old);
        m_data = m_base + m_pageSize - size;
        std::memcpy(m_data, bytes, size);
    }
    ~GuardedBlock() { VirtualFree(m_base, 0, MEM_RELEASE); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    BYTE* Data() const { return m_data; }

private:
    size_t m_pageSize;
    BYTE* m_base;
    BYTE* m_data;
};
