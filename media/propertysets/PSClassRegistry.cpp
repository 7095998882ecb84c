#include "PSClassRegistry.h"

#include "PSXml.h"

#include <map>
#include <memory>

namespace {

typedef std::map<std::string, PSClassFactory> PSClassRegistry;

PSClassRegistry& Registry()
{
    static PSClassRegistry registry;
    return registry;
}

}  // namespace

std::recursive_mutex& PSRegistryLock()
{
    // Never destroyed: classes may register from static objects of any lifetime.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

void PSRegisterClass(const std::string& name, PSClassFactory factory)
{
    std::lock_guard<std::recursive_mutex> lock(PSRegistryLock());
    Registry().emplace(name, factory);
}

CPSDOM* PSCreateObject(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(PSRegistryLock());
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second();
}

HRESULT PSCloneObject(CPSDOM** out, CPSDOM* object)
{
    if (!out || !object)
        return E_POINTER;
    *out = nullptr;
    const std::string text = PSSaveToXml(object);
    if (text.empty())
        return E_INVALIDARG;
    CPSDOM* copy = PSLoadFromXml(text);
    if (!copy)
        return E_INVALIDARG;
    *out = copy;
    return S_OK;
}
