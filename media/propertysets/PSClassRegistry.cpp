#include "PSClassRegistry.h"

#include "PSXml.h"

#include <map>
#include <mutex>

namespace {

typedef std::map<std::string, PSClassFactory> PSClassRegistry;

PSClassRegistry& Registry()
{
    static PSClassRegistry registry;
    return registry;
}

// The registry lock, re-entrant on one thread (a factory may register the
// class it creates). Never destroyed: classes may register from static objects
// of any lifetime.
std::recursive_mutex& RegistryLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

}  // namespace

void PSRegisterClass(const std::string& name, PSClassFactory factory)
{
    std::lock_guard<std::recursive_mutex> lock(RegistryLock());
    Registry().emplace(name, factory);
}

bool PSIsRegisteredClass(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(RegistryLock());
    return Registry().count(name) != 0;
}

CPSDOM* PSCreateObject(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(RegistryLock());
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
