#include "KorHandOverQueue.h"

namespace {

const int kSlotSize = 260;
// A start that cannot take the lock in this time gives up its hand-over.
const DWORD kLockWaitMs = 5000;

// The shared bytes: two running numbers (a slot is its number modulo the
// capacity) and the slots.
struct HandOverRing
{
    DWORD nextRead;
    DWORD nextWrite;
    char arguments[CKorHandOverQueue::kCapacity][kSlotSize];
};

// Holds the queue's mutex; one that its last owner left without releasing counts as taken.
class RingLock
{
public:
    explicit RingLock(HANDLE hMutex) : m_hMutex(hMutex)
    {
        const DWORD result = WaitForSingleObject(hMutex, kLockWaitMs);
        m_bTaken = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~RingLock()
    {
        if (m_bTaken)
            ReleaseMutex(m_hMutex);
    }
    RingLock(const RingLock&) = delete;
    RingLock& operator=(const RingLock&) = delete;
    bool Taken() const { return m_bTaken; }

private:
    HANDLE m_hMutex;
    bool m_bTaken = false;
};

char* SlotOf(HandOverRing& ring, DWORD number)
{
    return ring.arguments[number % CKorHandOverQueue::kCapacity];
}

}  // namespace

CString CKorHandOverQueue::NameOfProgram(const CString& exePath)
{
    CString name = exePath.Mid(exePath.ReverseFind('\\') + 1);
    return name.MakeLower() + "_KOR_MMF_HANDOVERS";
}

CKorHandOverQueue::CKorHandOverQueue(const CString& name)
{
    m_strName = name;
    m_nSize = sizeof(HandOverRing);
    if (FAILED(Map()))
        return;
    m_hMutex.Reset(CreateMutexA(nullptr, FALSE, name + "_MUTEX"));
}

bool CKorHandOverQueue::Push(const CString& argument)
{
    if (!IsOpen())
        return false;
    RingLock lock(m_hMutex.Get());
    auto& ring = *static_cast<HandOverRing*>(m_pView);
    if (!lock.Taken() || ring.nextWrite - ring.nextRead >= kCapacity)
        return false;
    lstrcpynA(SlotOf(ring, ring.nextWrite), argument, kSlotSize);
    ++ring.nextWrite;
    return true;
}

bool CKorHandOverQueue::Pop(CString& argument)
{
    if (!IsOpen())
        return false;
    RingLock lock(m_hMutex.Get());
    auto& ring = *static_cast<HandOverRing*>(m_pView);
    if (!lock.Taken() || ring.nextRead == ring.nextWrite)
        return false;
    char* slot = SlotOf(ring, ring.nextRead);
    slot[kSlotSize - 1] = 0;
    argument = slot;
    ++ring.nextRead;
    return true;
}
