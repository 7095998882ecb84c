/*
 * Wraps kernel synchronization objects and critical sections behind Lock and Unlock, with two
 * holder classes whose destructors release what they have locked. Semaphores, mutexes and events
 * create their handle in the constructor and the CSyncObject destructor closes it; if creation
 * throws, m_hObject is still null and nothing is closed. CSingleLock works through the object's
 * own Lock, while CMultiLock waits on the raw handles and turns to the objects just for Unlock.
 * Both keep plain pointers, so the objects must outlive them.
 */
#include "afxmt.h"

namespace {

// Throws when a kernel object could not be made; keeps the last error of a
// successful creation (ERROR_ALREADY_EXISTS for named objects) intact.
HANDLE CheckCreated(HANDLE h)
{
    if (h == nullptr)
        AfxThrowResourceException();
    return h;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) : m_hObject(nullptr)
{
}

CSyncObject::~CSyncObject()
{
    if (m_hObject != nullptr) {
        CloseHandle(m_hObject);
        m_hObject = nullptr;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    return WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0;
}

BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
    m_hObject = CheckCreated(CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName));
}

BOOL CSemaphore::Unlock()
{
    return Unlock(1, nullptr);
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lpPrevCount)
{
    return ReleaseSemaphore(m_hObject, lCount, lpPrevCount);
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName)
{
    m_hObject = CheckCreated(CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName));
}

BOOL CMutex::Unlock()
{
    return ReleaseMutex(m_hObject);
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
    // CreateEventA takes the manual-reset flag before the initial state, the reverse of this
    // constructor's order. A TRUE bInitiallyOwn means that the event starts signalled, not that a
    // thread owns it.
    m_hObject = CheckCreated(CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName));
}

BOOL CEvent::SetEvent()
{
    return ::SetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
    return ::PulseEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
    return ::ResetEvent(m_hObject);
}

BOOL CEvent::Unlock()
{
    // An event has no owner to release, so its state stays as it is; a successful wait has already
    // reset an auto-reset event.
    return TRUE;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr)
{
    // m_hObject stays null for a critical section, so the base destructor closes nothing and
    // CMultiLock refuses such an object.
    InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD)
{
    // EnterCriticalSection has no timeout, so the argument is ignored and the call waits until the
    // section is free.
    return Lock();
}

BOOL CCriticalSection::Unlock()
{
    LeaveCriticalSection(&m_sect);
    return TRUE;
}

// The initialiser runs before the null check in the body, so it must itself cope with a null
// pObject.
CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr), m_bAcquired(FALSE)
{
    if (pObject == nullptr)
        AfxThrowInvalidArgException();
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // Holding nothing counts as success, which lets the destructor call this after an explicit
    // Unlock. A failed release leaves m_bAcquired TRUE and returns FALSE.
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
{
    if (ppObjects == nullptr || dwCount == 0 || dwCount > MAXIMUM_WAIT_OBJECTS)
        AfxThrowInvalidArgException();
    for (DWORD i = 0; i < dwCount; ++i) {
        if (ppObjects[i] == nullptr || ppObjects[i]->m_hObject == nullptr)
            AfxThrowInvalidArgException();
        m_ppObjectArray.push_back(ppObjects[i]);
        m_pHandleArray.push_back(ppObjects[i]->m_hObject);
    }
    // The flags must exist before Lock, which writes to them by index.
    m_bLockedArray.assign(dwCount, FALSE);
    if (bInitialLock)
        Lock();
}

CMultiLock::~CMultiLock()
{
    Unlock();
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask)
{
    const DWORD count = static_cast<DWORD>(m_pHandleArray.size());
    DWORD result = dwWakeMask == 0
                       ? WaitForMultipleObjects(count, m_pHandleArray.data(), bWaitForAll, dwTimeOut)
                       : MsgWaitForMultipleObjects(count, m_pHandleArray.data(), bWaitForAll, dwTimeOut, dwWakeMask);

    // When waiting for any of 3 objects, a result of WAIT_OBJECT_0 + 1 marks entry 1 alone.
    // WAIT_TIMEOUT, WAIT_FAILED and the WAIT_OBJECT_0 + count that reports input matching
    // dwWakeMask mark nothing.
    if (result < WAIT_OBJECT_0 + count) {
        if (bWaitForAll)
            m_bLockedArray.assign(count, TRUE);
        else
            m_bLockedArray[result - WAIT_OBJECT_0] = TRUE;
    } else if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count) {
        m_bLockedArray[result - WAIT_ABANDONED_0] = TRUE;
    }
    return result;
}

BOOL CMultiLock::Unlock()
{
    for (size_t i = 0; i < m_ppObjectArray.size(); ++i)
        if (m_bLockedArray[i])
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
    return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    BOOL ok = TRUE;
    for (size_t i = 0; i < m_ppObjectArray.size(); ++i) {
        if (!m_bLockedArray[i])
            continue;
        m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
        if (m_bLockedArray[i])
            ok = FALSE;
    }
    return ok;
}

BOOL CMultiLock::IsLocked(DWORD dwItem)
{
    return dwItem < m_bLockedArray.size() && m_bLockedArray[dwItem];
}
