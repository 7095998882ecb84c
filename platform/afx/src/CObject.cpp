/*
 * Gives objects run-time class information and creation by name. A CRuntimeClass points to its
 * base, which IsDerivedFrom follows, and to the next registered class, which FromName follows.
 * AFX_CLASSINIT adds a class to that list, and one mutex guards both adding and searching.
 */
#include "afxobj.h"

#include <mutex>

namespace {

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

// A function-local static is set up no later than its first use, so the list works even while
// other statics are being initialized. The reference lets AFX_CLASSINIT replace the head.
CRuntimeClass*& RegistryHead()
{
    static CRuntimeClass* head = nullptr;
    return head;
}

}  // namespace

// Schema 0xFFFF is what IsSerializable tests for, and the null base ends the walk in
// IsDerivedFrom.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&)
{
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(RegistryLock());
    for (CRuntimeClass* p = RegistryHead(); p != nullptr; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    // FromName has released the lock by now, so the creation function may use the registry without
    // deadlocking.
    return p != nullptr ? p->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    // Linking the same node twice could make the list circular and a search endless.
    for (CRuntimeClass* p = RegistryHead(); p != nullptr; p = p->m_pNextClass)
        if (p == pNewClass)
            return;
    pNewClass->m_pNextClass = RegistryHead();
    RegistryHead() = pNewClass;
}
