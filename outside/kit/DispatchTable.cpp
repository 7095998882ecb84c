/*
 * Implements the name lookup and the calls of IDispatch from a table of members. A caller first
 * turns a name into an id, then invokes that id with flags that choose between a method, a
 * property get and a property put. Several members may share an id when they differ in kind, so
 * the id alone does not identify one.
 */
#include "DispatchTable.h"

#include <cstring>
#include <cwchar>

DISPID DispatchTable::NextId(const wchar_t* name) const
{
    // A name already in the table keeps its id, which lets a property's get and put share one.
    // Otherwise the id is one above the highest: ids 1, 2 and -3 give 3, and an empty table gives
    // 1, so negative ids never affect the count.
    const DISPID known = IdOf(name);
    if (known != DISPID_UNKNOWN)
        return known;
    DISPID highest = 0;
    for (const DispatchMember& member : m_members)
        highest = member.id > highest ? member.id : highest;
    return highest + 1;
}

DISPID DispatchTable::IdOf(const wchar_t* name) const
{
    for (const DispatchMember& member : m_members) {
        if (_wcsicmp(member.name.c_str(), name) == 0)
            return member.id;
    }
    return DISPID_UNKNOWN;
}

const DispatchMember* DispatchTable::Find(DISPID id, WORD flags) const
{
    // Either put flag selects a put member and rules out the other kinds. When both method and get
    // are asked for, the method is tried first.
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // A caller that may mean either a method or a property get names both.
    for (WORD kind : {WORD(DISPATCH_METHOD), WORD(DISPATCH_PROPERTYGET), WORD(DISPATCH_PROPERTYPUT)}) {
        const bool wanted = kind == DISPATCH_PROPERTYPUT ? put : !put && (flags & kind) != 0;
        if (!wanted)
            continue;
        for (const DispatchMember& member : m_members) {
            if (member.id == id && member.kind == kind)
                return &member;
        }
    }
    return nullptr;
}

HRESULT DispatchGetIDsOfNames(const DispatchTable& table, LPOLESTR* names, UINT count, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return S_OK;
    ids[0] = table.IdOf(names[0]);
    // The members have no named parameters.
    for (UINT i = 1; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // With more than one name the call fails even if the first is known, but its id is still
    // filled in.
    return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchInvoke(const DispatchTable& table, IDispatch* self, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argErr)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!params)
        return E_INVALIDARG;
    const DispatchMember* member = table.Find(id, flags);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    const bool put = member->kind == DISPATCH_PROPERTYPUT;
    // A put must carry its new value as the single argument named DISPID_PROPERTYPUT; other calls
    // take no named arguments. The count is tested first, so the name array is read only when it
    // has an entry.
    if (put ? params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT : params->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    if (result)
        VariantInit(result);
    const HRESULT hr = member->call(self, params, result, argErr);
    // A failure of the method itself reaches the caller as an exception.
    if (FAILED(hr) && exception && hr != DISP_E_BADPARAMCOUNT && hr != DISP_E_TYPEMISMATCH && hr != DISP_E_OVERFLOW) {
        std::memset(exception, 0, sizeof(*exception));
        exception->scode = hr;
        return DISP_E_EXCEPTION;
    }
    return hr;
}
