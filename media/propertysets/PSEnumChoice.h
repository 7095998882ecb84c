// The enumerated choices of the settings classes: a fixed table of entries,
// each persisted under its property name, the entries that the list offers,
// a default index and the user's choice. A class is described by one
// constant PSChoiceDescription and derives from CPSEnumChoiceOf.
#pragma once

#include "PSEnumEntry.h"
#include "PSStaticList.h"

#include <stdexcept>
#include <vector>

// One entry: its property name (null for an entry that is offered but not
// persisted), its texts and value, and whether the list offers it.
struct PSChoiceEntryRow
{
    LPCSTR property;
    PSEnumEntryInit entry;
    bool offered;
};

struct PSChoiceDescription
{
    // Describes a choice over a table of entries. The initial index must lie
    // among the offered entries: a constant description that breaks this
    // does not compile.
    template <size_t N>
    constexpr PSChoiceDescription(LPCSTR className, LPCSTR sName, DWORD dwNameSID, LPCSTR sDescr, DWORD dwDescrSID,
                                  long hrVisible, long hrChangeable, const PSChoiceEntryRow (&entries)[N],
                                  LPCSTR defaultIndexProperty, DWORD initialIndex, bool hasDependencies,
                                  bool announcesSelf)
        : className(className),
          sName(sName),
          dwNameSID(dwNameSID),
          sDescr(sDescr),
          dwDescrSID(dwDescrSID),
          hrVisible(hrVisible),
          hrChangeable(hrChangeable),
          entries(entries),
          entryCount(N),
          defaultIndexProperty(defaultIndexProperty),
          initialIndex(initialIndex),
          hasDependencies(hasDependencies),
          announcesSelf(announcesSelf)
    {
        size_t offered = 0;
        for (const PSChoiceEntryRow& row : entries)
            offered += row.offered ? 1 : 0;
        if (initialIndex >= offered)
            throw std::out_of_range("the initial index lies beyond the offered entries");
    }

    LPCSTR className;
    LPCSTR sName;
    DWORD dwNameSID;
    LPCSTR sDescr;
    DWORD dwDescrSID;
    long hrVisible;
    long hrChangeable;
    // The entries; the offered ones in list order.
    const PSChoiceEntryRow* entries;
    size_t entryCount;
    // The property name of the default index ("dwDefPropIndex" in most classes).
    LPCSTR defaultIndexProperty;
    // Default and choice after FillItemList.
    DWORD initialIndex;
    // With a dependencies part: a new choice is announced to the handler.
    bool hasDependencies;
    // OnSelfChanged announces the object itself (else S_FALSE, nothing done).
    bool announcesSelf;
};

class CPSEnumChoice : public CPSDOM,
                      public CPSStaticEnumertorList,
                      public CPSCommonPropertyHeader,
                      public CPSCommonPropertyDependencies
{
public:
    explicit CPSEnumChoice(const PSChoiceDescription& description);
    CPSEnumChoice(const CPSEnumChoice& other);
    // Copies the header, the entries and both indexes; handler and dependents
    // stay, nobody is told.
    CPSEnumChoice& operator=(const CPSEnumChoice& other);

    DWORD dwDefPropIndex = 0;
    DWORD dwUserChoice = 0;

    // An entry by its row in the description, offered or not.
    PROP_ENUM_ENTRY& Entry(size_t row) { return m_entries[row]; }
    size_t GetEntryCount() const { return m_entries.size(); }

    void FillItemList() override;
    long GetDefaultIndex() override { return static_cast<long>(dwDefPropIndex); }
    long GetChoice() override { return static_cast<long>(dwUserChoice); }
    // E_FAIL beyond the offered entries. A choice with dependencies stores and
    // announces only a new index; one without stores any valid index.
    HRESULT SetChoice(long index) override;

    CPSStaticListBase* GetStaticList() override { return this; }
    CPSCommonPropertyInfo* GetCommonInfo() override { return this; }
    long GetPropertyKind() override { return PS_KIND_ENUMERATION; }
    CPSCommonPropertyDependencies* GetDependencies() override;
    HRESULT OnSelfChanged() override;

protected:
    template <class Class>
    static void AddProperties(PSMapBuilder<Class>& map, const PSChoiceDescription& description);

private:
    class EntryProperty;

    const PSChoiceDescription* m_description;
    std::vector<PROP_ENUM_ENTRY> m_entries;
};

// The accessor of one entry of a choice, by its row.
class CPSEnumChoice::EntryProperty : public CPSBaseProperty
{
public:
    explicit EntryProperty(size_t row) : m_row(row) {}
    HRESULT Write(CPSDOM* owner, const std::string& name, CPSDOMWriter* writer) override
    {
        return PSWriteObject(&static_cast<CPSEnumChoice*>(owner)->Entry(m_row), name, writer);
    }
    HRESULT Read(CPSDOM* owner, const std::string& name, CPSDOMReader* reader) override
    {
        return PSReadObject(&static_cast<CPSEnumChoice*>(owner)->Entry(m_row), name, reader);
    }

private:
    size_t m_row;
};

template <class Class>
void CPSEnumChoice::AddProperties(PSMapBuilder<Class>& map, const PSChoiceDescription& description)
{
    PSAddHeaderProperties(map);
    for (size_t row = 0; row < description.entryCount; ++row) {
        if (description.entries[row].property)
            map.AddAccessor(description.entries[row].property, std::make_unique<EntryProperty>(row));
    }
    map.Add(description.defaultIndexProperty, &Class::dwDefPropIndex).Add("dwUserChoice", &Class::dwUserChoice);
}

// The class-wide part of a choice class: its name and its map, built on first
// use, which registers the class.
template <class Class>
class CPSEnumChoiceOf : public CPSEnumChoice
{
public:
    CPSEnumChoiceOf() : CPSEnumChoice(Class::Description()) {}

    std::string GetClassName() const override { return Class::Description().className; }
    CPSPropertyMap& GetReadPropertyMap() override { return ClassPropertyMap(); }
    CPSPropertyMap& GetWritePropertyMap() override { return ClassPropertyMap(); }

    static CPSPropertyMap& ClassPropertyMap()
    {
        static CPSPropertyMap map = PSBuildClassMap<Class>(
            Class::Description().className, [](PSMapBuilder<Class>& map) { AddProperties(map, Class::Description()); });
        return map;
    }
};
