/*
 * Appends entries to a caller's list and looks them up by position or by id.
 */
#include "DSLibEncoderEntry.h"

#include <cstring>

void DSLibAddEncoderEntry(DSLibEncoderEntryList& list, const GUID* clsid, LONG id, LPCSTR name, LONG value)
{
    DSLibEncoderEntry entry;
    entry.id = id;
    if (clsid)
        entry.clsid = *clsid;
    // At most 79 characters are copied into the zero-filled array, so the last byte stays as the
    // terminator even when a longer name is cut.
    if (name)
        std::strncpy(entry.name, name, sizeof(entry.name) - 1);
    entry.value = value;
    list.push_back(entry);
}

HRESULT DSLibGetEncoderEntry(const DSLibEncoderEntryList& list, int index, DSLibEncoderEntry* entry)
{
    if (!entry)
        return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return E_FAIL;
    *entry = list[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT DSLibHasEncoderEntry(const DSLibEncoderEntryList& list, LONG id)
{
    // -1 marks an empty entry, so a negative id must not match one.
    if (id < 0)
        return E_FAIL;
    for (const DSLibEncoderEntry& entry : list)
        if (entry.id == id)
            return S_OK;
    return E_FAIL;
}
