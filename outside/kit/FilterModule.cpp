/*
 * Answers a host's class request by searching the module's own class list for the CLSID, and
 * passes the unload question to the module code.
 */
#include "FilterModule.h"

#include "ClassFactory.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (int i = 0; i < g_FilterModuleClassCount; ++i) {
        if (*g_FilterModuleClasses[i].clsid == clsid)
            return GetModuleClassFactory(g_FilterModuleClasses[i].create, riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return ModuleCanUnloadNow();
}
