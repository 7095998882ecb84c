// Holds one property set whose class is decided at run time. Its element holds
// the class name as "AATypeName" and the object as a child element tagged with
// that class name, so that reading creates the right class.
#pragma once

#include "PSDOM.h"

#include <memory>
#include <mutex>
#include <string>

class CKOBPSObjectContainer : public CPSDOM
{
public:
    CKOBPSObjectContainer();
    CKOBPSObjectContainer(const CKOBPSObjectContainer&) = delete;
    CKOBPSObjectContainer& operator=(const CKOBPSObjectContainer&) = delete;
    ~CKOBPSObjectContainer() override;

    // Holds a deep copy of object: E_INVALIDARG for an object without class name
    // or one that cannot be cloned, E_POINTER for null.
    HRESULT CloneInto(CPSDOM* object);
    // Holds a deep copy of other's object (nothing when other is empty or the
    // copy fails).
    CKOBPSObjectContainer& CopyFrom(CKOBPSObjectContainer& other);
    // Deletes the held object; a type name without object stays.
    void Clear();

    // The held object (still owned by the container) and its class name.
    CPSDOM* GetHeldObject() const { return m_pObject.get(); }
    const std::string& GetTypeName() const { return m_sTypeName; }

    std::string GetClassName() const override { return "CKOBPSObjectContainer"; }
    CPSPropertyMap& GetReadPropertyMap() override { return m_map; }
    CPSPropertyMap& GetWritePropertyMap() override { return m_map; }

private:
    friend class CKOBPSObjectContainerProperty;

    void UpdateObjectEntry();
    HRESULT WriteEntry(const std::string& name, CPSDOMWriter* writer);
    HRESULT ReadEntry(const std::string& name, CPSDOMReader* reader);

    bool m_bEntryMade = false;
    const std::string m_sPlaceholderKey = "AB";
    std::string m_sTypeName;
    std::unique_ptr<CPSDOM> m_pObject;
    std::recursive_mutex m_lock;
    CPSPropertyMap m_map;
};
