/*
 * Keeps plain pointers to child objects without owning or deleting them, and finds them in list
 * order through the pslist templates with the rules of Matches. The enumerated list works on the
 * same children, narrowed by dynamic_cast, so children of other classes are skipped. Selecting
 * goes through the virtual SetChoice, whose base version answers E_NOTIMPL, so a list that allows
 * choosing has to override it.
 */
#include "PSStaticList.h"

// The name must not be null; FindIndex and SetFlag turn away null names and other modes before
// they call this.
bool pslist::Matches(CPSDOM* item, LPCSTR name, long mode)
{
    if (!item)
        return false;
    if (mode == 0)
        return item->GetClassName() == name;
    // An item without common info never matches by display name, which is why SetFlag can use info
    // unchecked in mode 1.
    CPSCommonPropertyInfo* info = item->GetCommonInfo();
    return info && info->GetName() == name;
}

CPSDOM* CPSStaticListBaseImpl::GetItem(long index)
{
    return index >= 0 && index < GetCount() ? m_vItemList[index] : nullptr;
}

long CPSStaticListBaseImpl::GetCount()
{
    return static_cast<long>(m_vItemList.size());
}

HRESULT CPSStaticListBaseImpl::SetItemVisible(LPCSTR name, bool flag, long mode)
{
    return pslist::SetFlag(
        GetCount(), [this](long i) { return m_vItemList[i]; }, name, flag, mode, pslist::SetVisible);
}

HRESULT CPSStaticListBaseImpl::SetItemChangeable(LPCSTR name, bool flag, long mode)
{
    return pslist::SetFlag(
        GetCount(), [this](long i) { return m_vItemList[i]; }, name, flag, mode, pslist::SetChangeable);
}

CPSDOM* CPSStaticListBaseImpl::FindItem(LPCSTR name, long occurrence, long mode)
{
    const long index = pslist::FindIndex(
        GetCount(), [this](long i) { return m_vItemList[i]; }, name, occurrence, mode);
    return index < 0 ? nullptr : m_vItemList[index];
}

HRESULT CPSStaticListBaseImpl::SelectItem(LPCSTR name, long occurrence, long mode)
{
    if (!name)
        return S_OK;
    const long index = pslist::FindIndex(
        GetCount(), [this](long i) { return m_vItemList[i]; }, name, occurrence, mode);
    return index < 0 ? E_FAIL : SetChoice(index);
}

long CPSStaticEnumertorList::GetSelectedValue(BOOL* usedDefault)
{
    // GetItem answers null for an index outside the list, such as a choice of -1, and dynamic_cast
    // passes null on, so the default entry is tried next.
    PROP_ENUM_ENTRY* entry = dynamic_cast<PROP_ENUM_ENTRY*>(GetItem(GetChoice()));
    BOOL defaultUsed = FALSE;
    if (!entry) {
        entry = dynamic_cast<PROP_ENUM_ENTRY*>(GetItem(GetDefaultIndex()));
        defaultUsed = entry ? TRUE : E_FAIL;
    }
    if (usedDefault)
        *usedDefault = defaultUsed;
    return entry ? entry->lValue : static_cast<long>(0x80000001);
}

HRESULT CPSStaticEnumertorList::SelectValue(long lValue)
{
    for (long i = 0; i < GetCount(); ++i) {
        PROP_ENUM_ENTRY* entry = dynamic_cast<PROP_ENUM_ENTRY*>(GetItem(i));
        if (entry && entry->lValue == lValue) {
            SetChoice(i);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CPSStaticEnumertorList::SetValueVisible(long lValue, bool flag)
{
    PROP_ENUM_ENTRY* entry = FindEntryByValue(lValue);
    if (!entry)
        return E_FAIL;
    entry->SetVisible(flag);
    return S_OK;
}

PROP_ENUM_ENTRY* CPSStaticEnumertorList::FindEntryByValue(long lValue)
{
    for (long i = 0; i < GetCount(); ++i) {
        PROP_ENUM_ENTRY* entry = dynamic_cast<PROP_ENUM_ENTRY*>(GetItem(i));
        if (entry && entry->lValue == lValue)
            return entry;
    }
    return nullptr;
}
