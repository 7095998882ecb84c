// The kit of a filter module: a module lists its classes, and the kit gives
// it the class factory and the two exports (DllGetClassObject,
// DllCanUnloadNow), so that hosts create its filters without registration.
#pragma once

#include "DShowUnknown.h"

#include <new>

struct FilterModuleClass
{
    const CLSID* clsid;
    // A new object without references, or null when it cannot be made.
    CUnknown* (*create)(IUnknown* outer);
};

// Each module defines its class list.
extern const FilterModuleClass g_FilterModuleClasses[];
extern const int g_FilterModuleClassCount;

template <class T>
CUnknown* CreateModuleObject(IUnknown* outer)
{
    return new (std::nothrow) T(outer);
}
