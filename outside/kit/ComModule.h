// The kit of an in-process COM server: a module lists its classes, and the
// kit gives it the class factory and the four exports (DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer, DllUnregisterServer). Registration
// writes CLSID\{id} with the class's name, InprocServer32 (the module's full
// path, ThreadingModel Apartment) and, for a control, the "Control" key.
#pragma once

#include "ClassFactory.h"

#include <windows.h>

#include <new>

struct ComModuleClass
{
    const CLSID* clsid;
    const wchar_t* name;
    bool control;
    // A new object without references, or null when it cannot be made.
    ModuleObjectCreator create;
};

// Each module defines its class list.
extern const ComModuleClass g_ComModuleClasses[];
extern const int g_ComModuleClassCount;

template <class T>
CUnknown* CreateComObject(IUnknown* outer)
{
    return new (std::nothrow) T(outer);
}

// The module that holds this code.
HMODULE ComModuleHandle();
