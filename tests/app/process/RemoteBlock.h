// Memory lent in the process of a window for the time of one message: the
// common controls' messages carry pointers into their own process.
#pragma once

#include <windows.h>

#include <cstddef>

namespace processtests {

// Owns one block in the process that owns the window. Callers check Valid(), Write() their
// structure, send the message with addresses from At(), then Read() the answer back.
class RemoteBlock
{
public:
    RemoteBlock(HWND hWnd, size_t size) : m_size(size)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(hWnd, &processId);
        m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        // When the process can't be opened or the allocation fails, the pointer stays null and
        // Valid() is false.
        if (m_hProcess != nullptr)
            m_pRemote = static_cast<char*>(
                VirtualAllocEx(m_hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~RemoteBlock()
    {
        // Freed before the handle is closed, as freeing needs it; MEM_RELEASE requires a size of
        // 0.
        if (m_pRemote != nullptr)
            VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
        if (m_hProcess != nullptr)
            CloseHandle(m_hProcess);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    bool Valid() const { return m_pRemote != nullptr; }
    // An address in the other process: it may go into messages, but must not be dereferenced here.
    char* At(size_t offset) const { return m_pRemote + offset; }
    bool Write(size_t offset, const void* data, size_t size) const
    {
        // In a block of 16 bytes, 8 bytes at offset 8 fit, while 8 at offset 12 are refused.
        return offset + size <= m_size && WriteProcessMemory(m_hProcess, At(offset), data, size, nullptr);
    }
    bool Read(size_t offset, void* data, size_t size) const
    {
        return offset + size <= m_size && ReadProcessMemory(m_hProcess, At(offset), data, size, nullptr);
    }

private:
    size_t m_size;
    HANDLE m_hProcess = nullptr;
    char* m_pRemote = nullptr;
};

}  // namespace processtests
