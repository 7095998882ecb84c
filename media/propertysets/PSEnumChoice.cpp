/*
 * Turns a constant description into a live choice: the entries are built from its rows, and the
 * offered ones are listed by pointer with the initial index as default and choice. The list points
 * into this object's own entry vector, so copying has to rebuild it instead of copying the
 * pointers. The description is kept by pointer and read again later, so it must outlive the
 * object.
 */
#include "PSEnumChoice.h"

CPSEnumChoice::CPSEnumChoice(const PSChoiceDescription& description) : m_description(&description)
{
    PSSetPropertyInfo(*this, description.sName, description.dwNameSID, description.sDescr, description.dwDescrSID,
                      description.hrVisible, description.hrChangeable);
    m_entries.reserve(description.entryCount);
    for (size_t row = 0; row < description.entryCount; ++row)
        m_entries.emplace_back(description.entries[row].entry);
    FillItemList();
}

CPSEnumChoice::CPSEnumChoice(const CPSEnumChoice& other)
    : CPSDOM(other),
      CPSStaticEnumertorList(),
      CPSCommonPropertyHeader(),
      CPSCommonPropertyDependencies(),
      m_description(other.m_description)
{
    *this = other;
}

CPSEnumChoice& CPSEnumChoice::operator=(const CPSEnumChoice& other)
{
    if (&other == this)
        return *this;
    CPSCommonPropertyHeader::operator=(other);
    m_entries = other.m_entries;
    // The old pointers may dangle once the entries are assigned, so the list is rebuilt.
    // FillItemList also resets both indexes, hence they are copied after it.
    m_vItemList.clear();
    FillItemList();
    dwDefPropIndex = other.dwDefPropIndex;
    dwUserChoice = other.dwUserChoice;
    return *this;
}

void CPSEnumChoice::FillItemList()
{
    // List indexes count offered rows only: if rows 0 and 2 are offered and row 1 is not, list
    // index 1 means row 2.
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (m_description->entries[row].offered)
            m_vItemList.push_back(&m_entries[row]);
    }
    dwDefPropIndex = m_description->initialIndex;
    dwUserChoice = m_description->initialIndex;
}

HRESULT CPSEnumChoice::SetChoice(long index)
{
    if (index < 0 || index >= GetCount())
        return E_FAIL;
    if (!m_description->hasDependencies) {
        dwUserChoice = static_cast<DWORD>(index);
    } else if (static_cast<DWORD>(index) != dwUserChoice) {
        // Stored before the announcement, so that a handler asking for the choice gets the new
        // index.
        dwUserChoice = static_cast<DWORD>(index);
        OnChanged(this);
    }
    return S_OK;
}

CPSCommonPropertyDependencies* CPSEnumChoice::GetDependencies()
{
    return m_description->hasDependencies ? this : nullptr;
}

HRESULT CPSEnumChoice::OnSelfChanged()
{
    return m_description->announcesSelf ? OnChanged(this) : S_FALSE;
}
