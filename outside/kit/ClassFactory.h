// The class factory of the stand-in modules: it makes objects of one class
// through the class's create function, and counts the module's server locks.
#pragma once

#include "DShowUnknown.h"

using ModuleObjectCreator = CUnknown* (*)(IUnknown* outer);

// A new factory for create, queried for riid into *ppv.
HRESULT GetModuleClassFactory(ModuleObjectCreator create, REFIID riid, void** ppv);

// S_OK when no object of the module lives and no server lock is held.
HRESULT ModuleCanUnloadNow();
