// The arguments that later starts hand over to the running instance, kept in
// the order they came: a ring in named shared memory, changed only under a
// named mutex, so that starts close together neither overwrite nor lose one
// another's argument.
#pragma once

#include "KorHandle.h"
#include "KorSharedMem.h"

class CKorHandOverQueue : public CKORSharedMemBase
{
public:
    static constexpr int kCapacity = 16;

    // The queue of the program file's instances ("<file name>_KOR_MMF_HANDOVERS",
    // beside the shared command block and in the same namespace).
    static CString NameOfProgram(const CString& exePath);

    // Opens the queue of the name, empty when no process has it open yet.
    explicit CKorHandOverQueue(const CString& name);

    bool IsOpen() const { return m_pView != nullptr && static_cast<bool>(m_hMutex); }
    // Appends the argument, cut to 259 characters. False when the queue is
    // full (nothing is overwritten) or cannot be reached.
    bool Push(const CString& argument);
    // Takes the oldest argument; false when there is none.
    bool Pop(CString& argument);

private:
    KorHandle m_hMutex;
};
