// Fixed lists of child objects (an owner's own members) to show or choose
// from, and enumerated choices whose children are PROP_ENUM_ENTRY objects.
// mode 0 finds children by class name, mode 1 by display name; occurrences
// count from 0.
#pragma once

#include "PSEnumEntry.h"

#include <vector>

class CPSStaticListBase
{
public:
    virtual CPSDOM* GetItem(long index) = 0;
    virtual long GetCount() = 0;
    virtual long GetDefaultIndex() = 0;
    virtual long GetChoice() = 0;
    virtual HRESULT SetChoice(long index) = 0;
    virtual HRESULT SetItemVisible(LPCSTR name, bool flag, long mode) = 0;
    virtual HRESULT SetItemChangeable(LPCSTR name, bool flag, long mode) = 0;
    virtual CPSDOM* FindItem(LPCSTR name, long occurrence, long mode) = 0;
    virtual HRESULT SelectItem(LPCSTR name, long occurrence, long mode) = 0;

protected:
    ~CPSStaticListBase() = default;
};

class CPSStaticListBaseImpl : public CPSStaticListBase
{
public:
    CPSStaticListBaseImpl() = default;
    // The children are the owner's own members: a copy fills its own list.
    CPSStaticListBaseImpl(const CPSStaticListBaseImpl&) {}
    CPSStaticListBaseImpl& operator=(const CPSStaticListBaseImpl&) { return *this; }
    virtual ~CPSStaticListBaseImpl() = default;

    CPSDOM* GetItem(long index) override;
    long GetCount() override;
    long GetDefaultIndex() override { return 0; }
    long GetChoice() override { return 0; }
    HRESULT SetChoice(long index) override { return E_NOTIMPL; }
    HRESULT SetItemVisible(LPCSTR name, bool flag, long mode) override;
    HRESULT SetItemChangeable(LPCSTR name, bool flag, long mode) override;
    CPSDOM* FindItem(LPCSTR name, long occurrence, long mode) override;
    HRESULT SelectItem(LPCSTR name, long occurrence, long mode) override;

    // Appends the offered members in display order and sets the default and
    // choice indexes to their initial values; the class's constructor calls it.
    virtual void FillItemList() = 0;

protected:
    std::vector<CPSDOM*> m_vItemList;
};

class CPSStaticEnumertorList : public CPSStaticListBaseImpl
{
public:
    // lValue of the chosen entry (*usedDefault FALSE), else of the default entry
    // (TRUE); with neither, *usedDefault E_FAIL and 0x80000001.
    virtual long GetSelectedValue(BOOL* usedDefault);
    // Chooses the first entry of that value; E_FAIL when none has it.
    virtual HRESULT SelectValue(long lValue);
    virtual HRESULT SetValueVisible(long lValue, bool flag);
    virtual PROP_ENUM_ENTRY* FindEntryByValue(long lValue);
};

// The matching rules shared by the fixed lists and the owning vectors, over
// items reached by index.
namespace pslist {

// Whether the item matches name in mode 0 (class name) or 1 (display name).
bool Matches(CPSDOM* item, LPCSTR name, long mode);

template <class GetItem>
long FindIndex(long count, GetItem getItem, LPCSTR name, long occurrence, long mode)
{
    if (!name || (mode != 0 && mode != 1))
        return -1;
    for (long i = 0; i < count; ++i) {
        if (Matches(getItem(i), name, mode) && occurrence-- == 0)
            return i;
    }
    return -1;
}

// SetVisible or SetChangeable (setter) on the matching items: every match in
// mode 0, the first in mode 1 (its answer returned).
template <class GetItem, class Setter>
HRESULT SetFlag(long count, GetItem getItem, LPCSTR name, bool flag, long mode, Setter setter)
{
    if (!name)
        return E_POINTER;
    if (mode != 0 && mode != 1)
        return S_OK;
    for (long i = 0; i < count; ++i) {
        CPSDOM* item = getItem(i);
        if (!Matches(item, name, mode))
            continue;
        CPSCommonPropertyInfo* info = item->GetCommonInfo();
        if (mode == 1)
            return setter(info, flag);
        if (info)
            setter(info, flag);
    }
    return S_OK;
}

inline HRESULT SetVisible(CPSCommonPropertyInfo* info, bool flag)
{
    return info->SetVisible(flag);
}

inline HRESULT SetChangeable(CPSCommonPropertyInfo* info, bool flag)
{
    return info->SetChangeable(flag);
}

}  // namespace pslist
