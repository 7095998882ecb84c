// The accessor of one member of a property-set class, and the builder of a
// class's property map.
#pragma once

#include "PSClassRegistry.h"
#include "PSDOM.h"
#include "PSValueText.h"
#include "PSXml.h"

#include <memory>
#include <type_traits>

// A member of a plain type is an attribute; a member that is a property set is
// a child element named by the property.
template <class T>
HRESULT PSWriteMember(T& member, const std::string& name, CPSDOMWriter* writer)
{
    if constexpr (std::is_base_of_v<CPSDOM, T>)
        return PSWriteObject(&member, name, writer);
    else
        return writer->WriteProperty(name, PSValueToText(member));
}

template <class T>
HRESULT PSReadMember(T& member, const std::string& name, CPSDOMReader* reader)
{
    if constexpr (std::is_base_of_v<CPSDOM, T>) {
        return PSReadObject(&member, name, reader);
    } else {
        PSValueFromText(reader->ReadProperty(name), member);
        return S_OK;
    }
}

template <class Owner, class T>
class CPSPropertyImpl : public CPSBaseProperty
{
public:
    explicit CPSPropertyImpl(T Owner::*member) : m_member(member) {}

    HRESULT Write(CPSDOM* owner, const std::string& name, CPSDOMWriter* writer) override
    {
        return PSWriteMember(static_cast<Owner*>(owner)->*m_member, name, writer);
    }

    HRESULT Read(CPSDOM* owner, const std::string& name, CPSDOMReader* reader) override
    {
        return PSReadMember(static_cast<Owner*>(owner)->*m_member, name, reader);
    }

private:
    T Owner::*m_member;
};

// Adds the accessors of Owner's members to a map; members of Owner's bases are
// accepted too.
template <class Owner>
class PSMapBuilder
{
public:
    explicit PSMapBuilder(CPSPropertyMap& map) : m_map(map) {}

    template <class T, class Base>
    PSMapBuilder& Add(const char* name, T Base::*member)
    {
        T Owner::*ownerMember = member;
        m_map.Add(name, std::make_unique<CPSPropertyImpl<Owner, T>>(ownerMember));
        return *this;
    }

    // An accessor of the class's own making, for members that are not reached
    // through a member pointer.
    PSMapBuilder& AddAccessor(const char* name, std::unique_ptr<CPSBaseProperty> accessor)
    {
        m_map.Add(name, std::move(accessor));
        return *this;
    }

private:
    CPSPropertyMap& m_map;
};

// A class's shared map, built on the first call of its map accessor: the class
// is registered by name first, then fill (PSMapBuilder<Class>&) adds its members.
template <class Class, class Fill>
CPSPropertyMap PSBuildClassMap(const char* className, Fill fill)
{
    PSRegisterClass(className, &PSCreateInstance<Class>);
    CPSPropertyMap map;
    PSMapBuilder<Class> builder(map);
    fill(builder);
    return map;
}
