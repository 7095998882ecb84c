/*
 * Keeps one owned object of a run-time class and changes its own property map to match. The map
 * starts with the type name and a placeholder; cloning an object in replaces the placeholder with
 * an entry under the object's class name. On loading, the type name is read first, then the
 * placeholder adds the class entry, and that entry creates and reads the object. The lock is
 * recursive because the copying methods call Clear while holding it.
 */
#include "PSObjectContainer.h"

#include "PSClassRegistry.h"
#include "PSPropertyImpl.h"

// The accessor of the placeholder and of the held object's entry.
class CKOBPSObjectContainerProperty : public CPSBaseProperty
{
public:
    HRESULT Write(CPSDOM* owner, const std::string& name, CPSDOMWriter* writer) override
    {
        return static_cast<CKOBPSObjectContainer*>(owner)->WriteEntry(name, writer);
    }

    HRESULT Read(CPSDOM* owner, const std::string& name, CPSDOMReader* reader) override
    {
        return static_cast<CKOBPSObjectContainer*>(owner)->ReadEntry(name, reader);
    }
};

namespace {
typedef std::lock_guard<std::recursive_mutex> Lock;
}

CKOBPSObjectContainer::CKOBPSObjectContainer()
{
    // Registered by every construction (the first one counts), without a
    // one-time guard that a factory running under the registry lock could wait on.
    PSRegisterClass("CKOBPSObjectContainer", &PSCreateInstance<CKOBPSObjectContainer>);
    PSMapBuilder<CKOBPSObjectContainer>(m_map).Add("AATypeName", &CKOBPSObjectContainer::m_sTypeName);
    m_map.Add(m_sPlaceholderKey, std::make_unique<CKOBPSObjectContainerProperty>());
}

CKOBPSObjectContainer::~CKOBPSObjectContainer() = default;

void CKOBPSObjectContainer::UpdateObjectEntry()
{
    // Needed only for loading: a container that holds an object already has its real entry.
    // Removing it again on a later copy is expected.
    m_map.Remove(m_sPlaceholderKey);
    if (!m_sTypeName.empty())
        m_map.Add(m_sTypeName, std::make_unique<CKOBPSObjectContainerProperty>());
}

void CKOBPSObjectContainer::Clear()
{
    Lock lock(m_lock);
    if (!m_pObject)
        return;
    m_pObject.reset();
    // The type name is the key of the object's entry, so the entry goes before the name is
    // cleared.
    m_map.Remove(m_sTypeName);
    m_sTypeName.clear();
}

HRESULT CKOBPSObjectContainer::CloneInto(CPSDOM* object)
{
    Lock lock(m_lock);
    // Runs before the checks, so a null or nameless argument also empties the container.
    Clear();
    if (!object)
        return E_POINTER;
    m_sTypeName = object->GetClassName();
    if (m_sTypeName.empty())
        return E_INVALIDARG;
    CPSDOM* copy = nullptr;
    const HRESULT hr = PSCloneObject(&copy, object);
    if (FAILED(hr))
        return hr;
    if (!copy)
        return E_OUTOFMEMORY;
    m_pObject.reset(copy);
    UpdateObjectEntry();
    return S_OK;
}

CKOBPSObjectContainer& CKOBPSObjectContainer::CopyFrom(CKOBPSObjectContainer& other)
{
    if (&other == this)
        return *this;
    Lock lock(m_lock);
    Clear();
    CPSDOM* object = other.GetHeldObject();
    if (!object)
        return *this;
    m_sTypeName = object->GetClassName();
    CPSDOM* copy = nullptr;
    // A failed clone leaves the type name set but no object and no entry for it.
    if (!m_sTypeName.empty() && SUCCEEDED(PSCloneObject(&copy, object))) {
        m_pObject.reset(copy);
        UpdateObjectEntry();
    }
    return *this;
}

HRESULT CKOBPSObjectContainer::WriteEntry(const std::string& name, CPSDOMWriter* writer)
{
    if (name == m_sPlaceholderKey)
        return S_OK;
    if (!m_pObject)
        return S_FALSE;
    return PSWriteObject(m_pObject.get(), m_pObject->GetClassName(), writer);
}

HRESULT CKOBPSObjectContainer::ReadEntry(const std::string& name, CPSDOMReader* reader)
{
    if (name == m_sPlaceholderKey) {
        // Every class name sorts after the placeholder, so this walk reads the
        // object's entry next.
        if (!m_bEntryMade && !m_sTypeName.empty())
            m_map.Add(m_sTypeName, std::make_unique<CKOBPSObjectContainerProperty>());
        // Set even when there was no type name, so a second read of the placeholder adds nothing.
        m_bEntryMade = true;
        return S_OK;
    }
    // The entry's key is the class name itself, which is enough to create the object.
    std::unique_ptr<CPSDOM> object(PSCreateObject(name));
    if (!object || PSReadObject(object.get(), name, reader) != S_OK)
        return S_FALSE;
    // Replaced only after a complete read; a failed one deletes the new object and keeps the old.
    m_pObject = std::move(object);
    return S_OK;
}
