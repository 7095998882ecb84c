// The process-wide class registry: property sets created by class name, and
// deep copies through XML text.
#pragma once

#include "PSDOM.h"

#include <new>
#include <string>

// Creates a default-constructed object of one class; null when memory runs out.
typedef CPSDOM* (*PSClassFactory)();

template <class Class>
CPSDOM* PSCreateInstance()
{
    try {
        return new Class();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Adds the class unless its name is registered already (the first factory stays).
void PSRegisterClass(const std::string& name, PSClassFactory factory);
bool PSIsRegisteredClass(const std::string& name);
// A new object of the class of exactly that name, owned by the caller; null for
// an unknown name.
CPSDOM* PSCreateObject(const std::string& name);
// A deep copy through XML text into *out (owned by the caller): E_POINTER for a
// null argument, E_INVALIDARG when the object cannot be written or read back.
HRESULT PSCloneObject(CPSDOM** out, CPSDOM* object);
// Registers the property-set framework's own classes; only the first call works.
void PSRegisterFrameworkClasses();
