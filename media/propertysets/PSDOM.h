// The root of every property set: a settings object that names its class and
// publishes its persisted members in a property map, so that it can be created
// by class name and written to and read from XML text.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CPSDOM;
class CPSDOMWriter;
class CPSDOMReader;
class CPSPropertiesVector;
class CPSStaticListBase;
class CPSCommonPropertyInfo;
class CPSCommonPropertyDependencies;

// Kind codes of GetPropertyKind.
enum : long {
    PS_KIND_OBJECT = -1,
    PS_KIND_VALUE = 0,
    PS_KIND_LONG_LIST = 1,
    PS_KIND_ENUMERATION = 2,
    PS_KIND_ENUM_ENTRY = 3,
    PS_KIND_SETTINGS_GROUP = 4,
    PS_KIND_ENCODER_LIST = 5,
    PS_KIND_PICTURE = 6,
};

// Reads and writes one member of an owner object.
class CPSBaseProperty
{
public:
    virtual ~CPSBaseProperty() = default;
    virtual HRESULT Write(CPSDOM* owner, const std::string& name, CPSDOMWriter* writer) = 0;
    virtual HRESULT Read(CPSDOM* owner, const std::string& name, CPSDOMReader* reader) = 0;
};

// The persisted members of a class by property name, in byte-wise name order.
// The map owns its accessors.
class CPSPropertyMap
{
public:
    // Adds an entry unless the name is taken; false (and the accessor dropped) when it is.
    bool Add(const std::string& name, std::unique_ptr<CPSBaseProperty> accessor);
    // Removes the entry and deletes its accessor; nothing when there is none.
    void Remove(const std::string& name);
    bool Contains(const std::string& name) const;
    size_t GetCount() const { return m_entries.size(); }

    // Calls visit (name, accessor) for every entry in name order. Entries that
    // visit adds behind the current name are visited in the same walk.
    void Walk(const std::function<void(const std::string&, CPSBaseProperty&)>& visit);

private:
    std::map<std::string, std::unique_ptr<CPSBaseProperty>> m_entries;
};

class CPSDOM
{
public:
    CPSDOM() = default;
    CPSDOM(const CPSDOM&) = default;
    CPSDOM& operator=(const CPSDOM&) = default;
    virtual ~CPSDOM() = default;

    virtual std::string GetClassName() const = 0;
    virtual CPSPropertyMap& GetReadPropertyMap() = 0;
    virtual CPSPropertyMap& GetWritePropertyMap() = 0;
    virtual CPSPropertiesVector* GetPropertiesVector() { return nullptr; }
    virtual CPSStaticListBase* GetStaticList() { return nullptr; }
    virtual CPSCommonPropertyInfo* GetCommonInfo() { return nullptr; }
    virtual long GetPropertyKind() { return PS_KIND_OBJECT; }
    virtual CPSCommonPropertyDependencies* GetDependencies() { return nullptr; }
};
