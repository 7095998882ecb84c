// CObject with run-time class information, dynamic creation and the class
// registry through which serialised objects are found by name.
#pragma once

#include "afxbase.h"

// Gives a class derived from CObject a static CRuntimeClass record with its name, size, schema,
// factory and base, so that objects can be type-tested and created at run time. A DECLARE_ macro
// in the class body declares the record, and the matching IMPLEMENT_ macro defines it in one
// source file. The virtual GetRuntimeClass leads from an object to its record, and the base links
// lead on up the hierarchy. Of these macros only IMPLEMENT_SERIAL also registers the record, which
// is what makes a class reachable by name.
class CObject;
class CArchive;

// Has no constructor, because AFX_IMPLEMENT_RUNTIMECLASS fills it with a brace list in field
// order; moving or inserting a field means changing that macro too.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that cannot be serialised
    // Null for classes made with IMPLEMENT_DYNAMIC. The factories that the macros write return an
    // object made with new, so whoever asks for one owns it.
    CObject*(PASCAL* m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    // Starts null in the macro's initialiser; a record that no AFX_CLASSINIT has seen stays
    // outside the registry.
    CRuntimeClass* m_pNextClass;  // link of the class registry

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registry of classes (those registered with AFX_CLASSINIT).
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);

    // Class tags of the archive format.
    void Store(CArchive& ar) const;
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the registry during static initialisation.
struct AFX_CLASSINIT
{
    // IMPLEMENT_SERIAL makes one static object of this type per class, so the constructor runs for
    // its side effect on the registry.
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
    // Answers the record of the most derived class that uses a DECLARE_ macro; a class without one
    // passes for its base.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);

    // Follows the class##class_name pattern, so RUNTIME_CLASS(CObject) works as the base of other
    // records. DECLARE_DYNAMIC cannot serve here, since its override needs a base method.
    static CRuntimeClass classCObject;
    static CRuntimeClass* PASCAL _GetBaseClass() { return nullptr; }

protected:
    // Protected construction and copying keep CObject a pure base, while derived classes can still
    // be copied by value.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Pastes the name, so RUNTIME_CLASS(CEdit) becomes &CEdit::classCEdit; a name qualified with a
// namespace does not work.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access at public, so members that follow need their own access specifier.
#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

// The base class is taken on trust: naming a wrong one that has a record still compiles, but
// misleads walks along m_pBaseClass.
#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                       \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),       wSchema,               \
                                                   pfnNew,      RUNTIME_CLASS(base_class_name), nullptr};              \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// Needs a default constructor. Creation goes through the record, not the name, as nothing is
// registered.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* PASCAL class_name::CreateObject()                                                                         \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The static_cast checks nothing at run time, so the type of pOb rests on the record handed to
// ReadObject.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    CObject* PASCAL class_name::CreateObject()                                                                         \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                         \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                                          \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb)                                                        \
    {                                                                                                                  \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                                      \
        return ar;                                                                                                     \
    }

// Schema flag of classes whose objects read their own version numbers.
#define VERSIONABLE_SCHEMA (0x80000000)
