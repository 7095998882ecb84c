// Objects that guard their calls with a critical section of their own.
#pragma once

#include <afx.h>

// Holds a critical section for the life of the lock object.
class KorScopedLock
{
public:
    explicit KorScopedLock(CRITICAL_SECTION* pSection) : m_pSection(pSection) { EnterCriticalSection(m_pSection); }
    ~KorScopedLock() { LeaveCriticalSection(m_pSection); }
    KorScopedLock(const KorScopedLock&) = delete;
    KorScopedLock& operator=(const KorScopedLock&) = delete;

private:
    CRITICAL_SECTION* m_pSection;
};

namespace KOR {

class ProtectedObj
{
public:
    ProtectedObj() { InitializeCriticalSection(&m_lock); }
    ~ProtectedObj() { DeleteCriticalSection(&m_lock); }
    ProtectedObj(const ProtectedObj&) = delete;
    ProtectedObj& operator=(const ProtectedObj&) = delete;

    CRITICAL_SECTION* GetLock() { return &m_lock; }

protected:
    CRITICAL_SECTION m_lock;
};

}  // namespace KOR
